// vxsearch: searches the local network for devices and prints each one found.
// Usage: see usage() below (vxsearch --help).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "tool_usage.h"
#include "vxudps.h"

static const char Tool[] = "vxsearch";

static void usage(FILE *to) {
    fprintf(to, "usage: vxsearch [--no-names] [--timeout SECONDS]\n"
                "Searches the local network for devices (a UDP broadcast to port 9999) and\n"
                "prints each device that answers: MAC, address, HTTP port, model, firmware, name.\n"
                "\n"
                "  --no-names         do not read each device's name from its values.xml over\n"
                "                     HTTP after the search (default: read them)\n"
                "  --timeout SECONDS  how long to wait for the search to end: the answers (the\n"
                "                     search ends one second after the last new one) and the\n"
                "                     names; a search still running then is a failure\n"
                "                     (whole seconds, 1 to 86400; default 30)\n"
                "  -h, --help         this text\n"
                "\n"
                "Settings: VXUDPS_SEARCH_KEY the search check key, w0,w1,w2,w3 in hexadecimal.\n"
                "Exit status: 0 the search ended (when it found nothing, the UDP library's last\n"
                "message is printed); 1 the library refused the search, or it did not end in\n"
                "time; 2 bad usage.\n");
}

int main(int argc, char **argv) {
    int names = 1;
    int timeout = 30;
    for (int i = 1; i < argc; i++) {
        if (IsHelpOption(argv[i])) {
            usage(stdout);
            return 0;
        } else if (strcmp(argv[i], "--no-names") == 0) {
            names = 0;
        } else if (strcmp(argv[i], "--timeout") == 0) {
            if (i + 1 >= argc) return BadUsage(Tool, usage, "a value is missing: %s", argv[i]);
            long n;
            if (!ParseBounded(argv[++i], 1, 86400, &n))
                return BadUsage(Tool, usage, "not a number of seconds from 1 to 86400: %s",
                                argv[i]);
            timeout = (int)n;
        } else {
            return BadUsage(Tool, usage, "unknown option: %s", argv[i]);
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
