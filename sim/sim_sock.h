/* Socket helpers of the simulator's threads. Every wait also watches the
   simulator's stop pipe, so stop() ends any of them at once. */
#ifndef VXSIM_SIM_SOCK_H
#define VXSIM_SIM_SOCK_H

#include <cstddef>
#include <string>

namespace vxsim {
namespace sock {

/* Moves the calling thread (only it) into the network namespace of ns_fd. */
bool enter_netns(int ns_fd, std::string *error);

/* Non-blocking UDP socket bound to any address, port 9999. */
int udp_open(std::string *error);

/* Non-blocking TCP listener on ip:port; it may bind an address the
   namespace does not hold (then nothing reaches it). */
int tcp_listen(const std::string &ip, int port, std::string *error);

/* 1 when fd has the events, 0 after timeout_ms (-1: no limit), -1 when the
   stop pipe became readable or the wait failed. */
int wait_fd(int fd, short events, int timeout_ms, int stop_fd);

/* Sleeps ms (-1: until stopped); false when stopped. */
bool pause(int ms, int stop_fd);

/* Sends all bytes; false on an error, at stop or after idle_ms without progress. */
bool send_all(int fd, const char *data, size_t len, int stop_fd, int idle_ms);

/* Waits up to ms until the kernel has sent everything queued on fd. */
void wait_sent(int fd, int ms, int stop_fd);

/* Closes with a reset (RST) instead of the orderly end. */
void close_reset(int fd);

/* Keeps fd open up to ms (-1: no limit), dropping what the peer sends;
   returns early when the peer closes or at stop. */
void hold(int fd, int ms, int stop_fd);

/* Ends the connection in order: no more sending, then waits up to ms for
   the peer to close (reading and dropping what it still sends), closes. */
void close_orderly(int fd, int ms, int stop_fd);

} // namespace sock
} // namespace vxsim

#endif
