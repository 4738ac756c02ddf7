// vxsearch: searches the local network for devices and prints each one found.
// Usage: vxsearch [--no-names] [--timeout SECONDS]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "vxudps.h"

static void usage(void) {
    fprintf(stderr, "usage: vxsearch [--no-names] [--timeout SECONDS]\n");
}

int main(int argc, char **argv) {
    int names = 1;
    int timeout = 30;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--no-names") == 0) {
            names = 0;
        } else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeout = atoi(argv[++i]);
            if (timeout <= 0) {
                usage();
                return 2;
            }
        } else {
            usage();
            return 2;
        }
    }
    if (vxudps_init() != 0) {
        vxudps_error_print();
        return 1;
    }
    // A request right after start may meet a worker that is not idle yet.
    int rc = -1;
    for (int tries = 0; tries < 50 && rc != 0; tries++) {
        rc = vxudps_search(names, nullptr);
        if (rc != 0) usleep(20000);
    }
    if (rc != 0) {
        vxudps_error_print();
        return 1;
    }
    time_t limit = time(nullptr) + timeout;
    while (vxudps_search_finish() != 0) {
        if (time(nullptr) > limit) {
            fprintf(stderr, "vxsearch: search did not finish within %d s\n", timeout);
            return 1;
        }
        usleep(10000);
    }
    vx_error_t err;
    vxudps_error(&err);
    int count = vxudps_count();
    printf("%d device(s) found\n", count);
    printf("%-17s  %-15s  %5s  %-24s  %-9s  %s\n", "MAC", "address", "port", "model", "firmware",
           "name");
    vxudps_record_t rec;
    vxudps_rewind();
    while (vxudps_record_copy(&rec) == 0) {
        printf("%-17s  %-15s  %5u  %-24s  %-9s  %s\n", rec.mac, rec.ip, (unsigned)rec.port,
               rec.model, rec.firmware, rec.name);
    }
    if (count == 0 && err.sdk_desc[0]) printf("last message: %s\n", err.sdk_desc);
    vxudps_uninit();
    return 0;
}
