/* A host program built only from what `cmake --install` put in place: the
   public headers (compiled as C) and a deliverable found by pkg-config. */
#include <stdio.h>
#include <string.h>

#include "vxudps.h"
#include "vxudps_messages.h"
#ifdef WITH_XML
#include "vxxml.h"
#endif

int main(void) {
    vx_error_t e;
    memset(&e, 0, sizeof e);
    if (vxudps_error(&e) != 0) return 1;
    vx_thread_mutex_t m;
    if (vx_thread_mutex_init(&m) != 0 || vx_thread_mutex_lock(&m) != 0) return 1;
    vx_thread_mutex_unlock(&m);
    vx_thread_mutex_destroy(&m);
#ifdef WITH_XML
    char text[104];
    if (!vx_error_i2s(45, text) || strcmp(text, "XML file not valid") != 0) return 1;
#endif
    printf("%s\n", VXUDPS_MSG_INIT_ALREADY_RUN);
    return 0;
}
