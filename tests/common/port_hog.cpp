/*
 * Takes UDP ports out of use by binding one socket to each on the wildcard address and keeping it
 * open until destruction. Ports that cannot be bound are skipped, so Fds may hold fewer sockets
 * than the range has ports.
 */
#include "port_hog.h"

#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vxtest {

PortHog::PortHog(int lo, int hi) {
    for (int port = lo; port <= hi; ++port) {
        int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (s < 0) continue;
        struct sockaddr_in a;
        memset(&a, 0, sizeof a);
        a.sin_family = AF_INET;
        a.sin_port = htons((uint16_t)port);
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(s, (struct sockaddr *)&a, sizeof a) == 0)
            Fds.push_back(s);
        else
            close(s);
    }
}

PortHog::~PortHog() {
    for (int s : Fds) close(s);
}

} // namespace vxtest
