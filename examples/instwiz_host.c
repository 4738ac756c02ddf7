/* A C host of the installation wizard (the InstWiz_* functions of the
   wizard library).

   Shows the wizard modally; when the user ends it with Finish, prints the
   devices handed over (address and port), as a program that enrols devices
   reads them back.

     instwiz_host

   The wizard searches the network (a broadcast to 255.255.255.255 port
   9999): run it only on a network meant for device searches. Without a
   display, or with VX_HEADLESS=1, it runs without windows and a UI script
   named by VX_UI_SCRIPT plays the user's part (vxwizard.ui beside this
   file). */
#include <stdio.h>

#include "VelKorInstWizAx.h"

int main(void) {
    /* All InstWiz_* calls on this thread: the one that loaded the library
       runs the wizard's windows. InstWiz_Show returns when the wizard
       closes, with the number of devices this run handed over (0 unless the
       user ended with Finish). */
    int added = InstWiz_Show();
    printf("%d device(s) handed over\n", added);

    /* The list keeps the devices of every run until InstWiz_Clear or
       InstWiz_Destroy. */
    int count = InstWiz_GetCount();
    for (int i = 0; i < count; i++) {
        char ip[20]; /* at least 20 bytes */
        int port = 0;
        if (InstWiz_GetDevice(i, ip, &port) == 0) printf("%s port %d\n", ip, port);
    }

    /* Frees the wizard's window and empties the list. */
    InstWiz_Destroy();
    return 0;
}
