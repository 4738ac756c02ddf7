// Sleep in milliseconds.
#include <errno.h>
#include <time.h>

#include "win/win_msg.h"

void Sleep(DWORD milliseconds) {
    struct timespec left;
    left.tv_sec = (time_t)(milliseconds / 1000u);
    left.tv_nsec = (long)(milliseconds % 1000u) * 1000000L;
    // A signal interrupts nanosleep; sleep on for what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
