/* Fetches one device's values.xml with the XML library (vxxml_*), in C,
   and prints what it holds: the device, its sensors and binary inputs.

     xml_values HOST [PORT]          (PORT: the device's HTTP port, default 80)

   The connection's worker thread does the HTTP exchange and the parse; this
   host waits for the job with vxxml_wait_finish and then copies the parsed
   document out of the library. */
#include <stdio.h>
#include <stdlib.h>

#include "vxxml.h"

/* Prints the error record of a connection (or, with id 0, the library's). */
static int fail(int id, const char *what) {
    vx_error_t e;
    vxxml_error(id, &e);
    fprintf(stderr, "xml_values: %s: %s (code %d)\n", what, e.sdk_desc, (int)e.sdk_code);
    return 1;
}

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: xml_values HOST [PORT]\n");
        return 2;
    }
    int port = argc == 3 ? atoi(argv[2]) : 80;
    if (vxxml_init() != 0) return fail(0, "init");

    /* No credentials and no callbacks: this host waits instead. */
    int id = vxxml_open(argv[1], port, NULL, NULL);
    if (id < 0) return fail(0, "open");
    /* Requests are taken once the connection's worker runs. */
    if (vxxml_wait_finish(id, VXXML_FINISH_OPEN, 5) != 0) return fail(0, "open");

    if (vxxml_get_values(id) != 0) return fail(id, "request");
    /* A job ends successfully or not: connecting takes at most 5 s and a
       reply ends 10 s after its last byte at the latest. */
    if (vxxml_wait_finish(id, VXXML_FINISH_VALUES, 30) != 0) return fail(0, "wait");

    /* After a failed job the accessors refuse and the record keeps why. */
    vxxml_values_t *v = malloc(sizeof *v);
    vxxml_values_count_t n;
    if (v == NULL) return 1;
    if (vxxml_get_values_cache_copy(id, v, &n) != 0) {
        free(v);
        return fail(id, "values");
    }
    printf("device %s, model %s, MAC %s, firmware %s\n", v->Root_Agent_DeviceName,
           v->Root_Agent_Model, v->Root_Agent_MAC, v->Root_Agent_Version);
    for (int i = 0; i < n.SenSet; i++)
        printf("sensor %s: %s %s\n", v->Root_SenSet_Entry_Name[i], v->Root_SenSet_Entry_Value[i],
               v->Root_SenSet_Entry_Units[i]);
    for (int i = 0; i < n.BinaryInSet; i++)
        printf("input %s: %s\n", v->Root_BinaryInSet_Entry_Name[i],
               v->Root_BinaryInSet_Entry_Value[i]);
    free(v);

    vxxml_close(id);
    vxxml_uninit();
    return 0;
}
