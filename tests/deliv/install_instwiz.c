/* A C host of the wizard library's InstWiz_* functions, built only from
   the installed VelKorInstWizAx.h and the pkg-config file: it edits the
   host's device list without showing the wizard. */
#include <stdio.h>
#include <string.h>

#include "VelKorInstWizAx.h"

int main(void) {
    char ip[20];
    int port = 0;
    if (InstWiz_GetCount() != 0) return 1;
    if (InstWiz_AddDevice("10.200.1.9", 8080) != 0) return 2;
    if (InstWiz_AddDevice("10.200.1.9", 8080) != -1) return 3; /* already listed */
    if (InstWiz_AddDevice("10.200.1.10", 80) != 0) return 4;
    if (InstWiz_GetDevice(2, ip, &port) != -1) return 5;
    if (InstWiz_RemoveDevice(1) != 0 || InstWiz_GetCount() != 1) return 6;
    memset(ip, 0x7F, sizeof ip);
    if (InstWiz_GetDevice(0, ip, &port) != 0) return 7;
    printf("%d %s:%d\n", InstWiz_GetCount(), ip, port);
    InstWiz_Clear();
    if (InstWiz_GetCount() != 0) return 8;
    InstWiz_Destroy();
    return 0;
}
