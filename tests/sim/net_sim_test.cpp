// The simulator in the test network, seen from the client's side as the
// libraries see it: UDP search and setup on port 9999, HTTP on each
// device's address, and every fault switch.
#include "sim_http.h"
#include "sim_wire.h"
#include "vxsim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vxsim {
namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

int ms_since(Clock::time_point t) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// parse_address writes the four parts in the order they are read, which is already network order,
// so s_addr needs no conversion; the port does, by htons.
sockaddr_in address(const std::string &ip, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    wire::parse_address(ip, reinterpret_cast<uint8_t *>(&a.sin_addr.s_addr));
    a.sin_port = htons(uint16_t(port));
    return a;
}

struct Received {
    std::string from;
    Bytes bytes;
    int at_ms; // after the send
};

// The client's UDP socket, as a searcher opens it.
class Client {
public:
    // Port 0 lets the kernel pick a free one. Without SO_BROADCAST the kernel refuses to send to
    // the broadcast address. A constructor cannot use ASSERT, so a failed bind is kept for
    // bound().
    explicit Client(int port = 0) {
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        sockaddr_in a = address("0.0.0.0", port);
        bound_ = bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ~Client() { close(fd_); }
    bool bound() const { return bound_; }

    void broadcast(const Bytes &b) {
        sockaddr_in to = address("255.255.255.255", kUdpPort);
        // Taken before the send, so at_ms cannot come out shorter than the delay the device kept.
        sent_ = Clock::now();
        ASSERT_EQ(sendto(fd_, b.data(), b.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to),
                  ssize_t(b.size()));
    }

    // Datagrams until quiet_ms pass without one; the client's own broadcast
    // (it receives it too) is left out.
    std::vector<Received> collect(int quiet_ms) {
        // The wait starts again with each datagram: quiet_ms limits the gap between two, not the
        // whole time. It therefore has to exceed the longest delay a test expects.
        std::vector<Received> out;
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, quiet_ms) != 1) return out;
            uint8_t buf[2048];
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &fl);
            if (n < 0) return out;
            Received r{inet_ntoa(from.sin_addr), Bytes(buf, buf + n), ms_since(sent_)};
            // Both conditions must hold: a search request from another address and other datagrams
            // from this host are collected.
            if (r.from == client_address() && wire::is_search_request(buf, size_t(n))) continue;
            out.push_back(r);
        }
    }

private:
    int fd_ = -1;
    bool bound_ = false;
    Clock::time_point sent_;
};

// Six bytes of FF, 26 of text and 16 of marker make 48, with the marker at offsets 32 to 47.
// OtherDatagramsAreNotAnswered spoils its last byte.
Bytes search_request() {
    Bytes r(6, 0xFF);
    r.insert(r.end(), wire::kSearchText, wire::kSearchText + 26);
    const char *marker = "vx-search-marker";
    r.insert(r.end(), marker, marker + 16);
    return r;
}

// Fills a 48 byte setup: the target's MAC at 0, then address, mask and two zero addresses from 6,
// the gateway at 24, options at 28 and the port at 30. Bytes not written here stay 0.
Bytes setup_packet(const DeviceState &d, const std::string &ip, int port, uint8_t options,
                   const Key &key) {
    Bytes p(48, 0);
    std::memcpy(p.data(), d.config.mac.data(), 6);
    wire::parse_address(ip, &p[6]);
    wire::parse_address("255.255.0.0", &p[10]);
    wire::parse_address("0.0.0.0", &p[14]);
    wire::parse_address("0.0.0.0", &p[18]);
    wire::parse_address("10.200.0.254", &p[24]);
    p[28] = options;
    // High byte first: 8080 is 0x1F90 and goes out as 1F 90.
    p[30] = uint8_t(port >> 8);
    p[31] = uint8_t(port);
    // Comes last, as the value is computed from the bytes filled in above.
    wire::check_value(p.data(), key, &p[40]);
    return p;
}

struct HttpResult {
    bool connected = false;
    std::string bytes;
    bool reset = false;  // the device reset the connection
    bool closed = false; // the device closed it (else: silent until the limit)
    int ms = 0;          // from connect to the end
};

// Sends one request and reads until the device closes, resets or the limit passes. If the limit
// ends the loop, both closed and reset stay false, which is how a silent device shows. A refused
// connection returns at once with connected false.
HttpResult fetch(const std::string &ip, int port, const std::string &request, int limit_ms = 3000) {
    HttpResult r;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = address(ip, port);
    Clock::time_point t0 = Clock::now();
    if (connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return r;
    }
    r.connected = true;
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test program.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    for (;;) {
        // The limit is counted from before connect, so each poll gets what is left and a device
        // that sends slowly cannot stretch it.
        int left = limit_ms - ms_since(t0);
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) != 1) break;
        char buf[8192];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            r.bytes.append(buf, size_t(n));
            continue;
        }
        // recv returns 0 for an orderly close and fails with ECONNRESET for a reset; the fault
        // tests need to tell these apart.
        if (n == 0) r.closed = true;
        if (n < 0 && errno == ECONNRESET) r.reset = true;
        break;
    }
    r.ms = ms_since(t0);
    close(fd);
    return r;
}

// Skips the four characters that end the head; a reply without them has an empty body.
std::string body_of(const std::string &reply) {
    size_t p = reply.find("\r\n\r\n");
    return p == std::string::npos ? std::string() : reply.substr(p + 4);
}

const std::string kGetValues = "GET /values.xml HTTP/1.0\r\n\r\n";

class SimNet : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no simulator of these tests is
    // started outside the test network.
    void SetUp() override { ASSERT_TRUE(in_test_network()) << kNotInTestNetwork; }

    // Every test adds its devices before this call. A failed ASSERT leaves this helper alone, so
    // the test itself goes on.
    void start() {
        std::string err;
        ASSERT_TRUE(sim.start(&err)) << err;
    }

    Simulator sim;
};

TEST_F(SimNet, EveryDeviceAnswersTheSearchToTheSearchersPort) {
    DeviceConfig ext;
    ext.type_code = 31;
    ext.ext_flags = 0x06;
    ext.model = "Velmora model 5210";
    ext.type_number = 14;
    ext.name = "Extended";
    DeviceConfig plain20;
    plain20.type_code = 20;
    sim.add_device();
    sim.add_device(plain20);
    sim.add_device(ext);
    start();

    Client c(9990); // a searcher that could not have 9999
    ASSERT_TRUE(c.bound());
    c.broadcast(search_request());
    std::vector<Received> got = c.collect(300);
    // Three datagrams and, below, an answer from each of three addresses: together they mean
    // exactly one answer per device.
    ASSERT_EQ(got.size(), 3u);
    std::map<std::string, Bytes> by_source;
    for (const Received &r : got) by_source[r.from] = r.bytes;
    for (int i = 0; i < 3; ++i) {
        DeviceState d = sim.device(i);
        ASSERT_TRUE(by_source.count(d.config.ip)) << "no answer from " << d.config.ip;
        const Bytes &a = by_source[d.config.ip];
        EXPECT_EQ(a, wire::build_answer(d.config));
        EXPECT_TRUE(wire::check_ok(a.data(), a.size(), kSearchKey));
        EXPECT_EQ(d.searches, 1);
        EXPECT_EQ(d.answers, 1);
    }
    EXPECT_GT(by_source[sim.device(2).config.ip].size(), 48u); // the option list

    std::vector<Datagram> log = sim.datagrams();
    // One broadcast makes one log entry, although three devices counted it as a search.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].from, client_address());
    EXPECT_EQ(log[0].from_port, 9990);
    EXPECT_EQ(log[0].bytes, search_request());
}

TEST_F(SimNet, OnlyTheSimulatorsThreadsAreInTheDevicesNamespace) {
    sim.add_device();
    start();
    // The device address exists only on the devices' side...
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Port 0 cannot be taken already, so a failed bind is down to the address.
    sockaddr_in a = address(sim.device(0).config.ip, 0);
    EXPECT_NE(bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    EXPECT_EQ(errno, EADDRNOTAVAIL);
    close(fd);
    // ...and is reached across the link from this thread.
    HttpResult r = fetch(sim.device(0).config.ip, 80, kGetValues);
    EXPECT_TRUE(r.connected);
    EXPECT_EQ(r.bytes.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
}

TEST_F(SimNet, TwoSimulatorsShareTheNetwork) {
    sim.add_device();
    start();
    Simulator second;
    DeviceConfig other;
    // Needs its own MAC and address: the first device of each simulator gets the same defaults
    // from index 0.
    other.mac = {{0x02, 0, 0, 0, 0x10, 0x01}};
    other.ip = "10.200.1.100";
    second.add_device(other);
    std::string err;
    ASSERT_TRUE(second.start(&err)) << err;
    Client c;
    c.broadcast(search_request());
    std::set<std::string> from;
    for (const Received &r : c.collect(300)) from.insert(r.from);
    EXPECT_EQ(from, (std::set<std::string>{sim.device(0).config.ip, "10.200.1.100"}));
}

TEST_F(SimNet, OtherDatagramsAreNotAnswered) {
    sim.add_device();
    start();
    Client c;
    // The three datagrams fail differently: the last marker byte is wrong, the length is 47 and
    // not 48, and the third is just three bytes long. None counts as a search, but all three are
    // logged.
    Bytes wrong_marker = search_request();
    wrong_marker[47] = 0x01;
    Bytes short_request = search_request();
    short_request.pop_back();
    for (const Bytes &b : {wrong_marker, short_request, Bytes{1, 2, 3}}) c.broadcast(b);
    EXPECT_TRUE(c.collect(300).empty());
    EXPECT_EQ(sim.device(0).searches, 0);
    EXPECT_EQ(sim.datagrams().size(), 3u);
}

TEST_F(SimNet, AnswerFaults) {
    struct Case {
        const char *what;
        Faults f;
    };
    std::vector<Case> cases(8);
    cases[0].what = "well-behaved";
    cases[1].what = "no answer";
    cases[1].f.no_answer = true;
    cases[2].what = "bad check value";
    cases[2].f.bad_check = true;
    cases[3].what = "short";
    cases[3].f.short_len = 47;
    cases[4].what = "over-long";
    cases[4].f.long_len = 600;
    cases[5].what = "duplicates";
    cases[5].f.duplicates = 2;
    cases[6].what = "slow";
    cases[6].f.delay_ms = 400;
    cases[7].what = "flood";
    cases[7].f.flood = 9;
    // Devices are added in the order of the cases, so device i has fault i and of(i) below reads
    // its answers.
    for (size_t i = 0; i < cases.size(); ++i) sim.set_fault(sim.add_device(), cases[i].f);
    start();

    Client c;
    c.broadcast(search_request());
    std::map<std::string, std::vector<Received>> by_source;
    // 700 ms without a datagram has to pass, longer than the slow device's 400, or its answer
    // would be missed.
    for (const Received &r : c.collect(700)) by_source[r.from].push_back(r);

    // operator[] makes an empty list for an address that sent nothing, which is what the silent
    // device needs.
    auto of = [&](int i) { return by_source[sim.device(i).config.ip]; };
    auto valid = [](const Received &r) {
        return wire::check_ok(r.bytes.data(), r.bytes.size(), kSearchKey);
    };
    ASSERT_EQ(of(0).size(), 1u);
    EXPECT_TRUE(valid(of(0)[0]));
    EXPECT_TRUE(of(1).empty());
    // The search reached the device; the answer alone is held back.
    EXPECT_EQ(sim.device(1).searches, 1);
    ASSERT_EQ(of(2).size(), 1u);
    EXPECT_EQ(of(2)[0].bytes.size(), 48u);
    EXPECT_FALSE(valid(of(2)[0]));
    ASSERT_EQ(of(3).size(), 1u);
    EXPECT_EQ(of(3)[0].bytes.size(), 47u);
    ASSERT_EQ(of(4).size(), 1u);
    EXPECT_EQ(of(4)[0].bytes.size(), 600u);
    // The check still holds with 600 bytes, so the length is the one thing unusual about this
    // answer.
    EXPECT_TRUE(valid(of(4)[0]));

    std::vector<Received> dup = of(5);
    // Two duplicates plus the answer itself. The copies share their first 32 bytes and differ at
    // byte 32, with E0, E1 and E2, and each has a valid check value of its own.
    ASSERT_EQ(dup.size(), 3u);
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_TRUE(valid(dup[n]));
        EXPECT_EQ(dup[n].bytes[32], uint8_t(0xE0 + n)) << "duplicate " << n;
        EXPECT_EQ(Bytes(dup[n].bytes.begin(), dup[n].bytes.begin() + 32),
                  Bytes(dup[0].bytes.begin(), dup[0].bytes.begin() + 32));
    }
    EXPECT_EQ(sim.device(5).answers, 3);

    ASSERT_EQ(of(6).size(), 1u);
    EXPECT_GE(of(6)[0].at_ms, 400);

    std::vector<Received> flood = of(7);
    // Nine flood datagrams and the one real answer make ten, of which one passes the check.
    ASSERT_EQ(flood.size(), 10u);
    int good = 0;
    for (const Received &r : flood) good += valid(r);
    EXPECT_EQ(good, 1);
    EXPECT_TRUE(valid(flood.back())); // the answer comes after the flood
}

TEST_F(SimNet, SetupMovesTheDeviceAndItsHttpListener) {
    sim.add_device();
    sim.add_device();
    start();
    Client c;
    DeviceState before = sim.device(0);

    // Wrong check value, then another device's MAC: nothing changes.
    Bytes bad = setup_packet(before, "10.200.1.200", 8080, kOptDhcp, kSearchKey);
    // Flips one bit of the check value, which starts at byte 40.
    bad[41] ^= 0x10;
    c.broadcast(bad);
    // The packet is handled on the simulator's threads, so the counter is polled instead of read
    // once.
    ASSERT_TRUE(wait_until([&] { return sim.device(0).bad_setups == 1; }, 2000));
    EXPECT_EQ(sim.device(0).setups, 0);
    EXPECT_EQ(sim.device(0).config.ip, before.config.ip);

    Bytes good = setup_packet(before, "10.200.1.200", 8080, kOptDhcp | kOptNvt, kSearchKey);
    c.broadcast(good);
    ASSERT_TRUE(wait_until([&] { return sim.device(0).setups == 1; }, 2000));
    DeviceState after = sim.device(0);
    EXPECT_EQ(after.config.ip, "10.200.1.200");
    EXPECT_EQ(after.config.http_port, 8080);
    EXPECT_EQ(after.config.gateway, "10.200.0.254");
    EXPECT_TRUE(after.dhcp());
    // The packet does not carry kOptDhcpSupport, yet the device has it afterwards: a setup does
    // not take it away.
    EXPECT_EQ(after.config.options, kOptDhcp | kOptNvt | kOptDhcpSupport);
    EXPECT_EQ(after.last_setup, good);
    EXPECT_TRUE(after.http_error.empty());
    // A setup for another MAC is no error for this device: neither counter moves.
    EXPECT_EQ(sim.device(1).setups, 0);
    EXPECT_EQ(sim.device(1).bad_setups, 0);

    HttpResult moved = fetch("10.200.1.200", 8080, kGetValues);
    EXPECT_EQ(moved.bytes.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
    EXPECT_TRUE(
        wait_until([&] { return !fetch(before.config.ip, 80, kGetValues).connected; }, 2000))
        << "the old listener stays open";

    // The next answer carries the new setup.
    c.broadcast(search_request());
    std::vector<Received> got = c.collect(300);
    bool seen = false;
    for (const Received &r : got) {
        // The second device answers too, so the moved one is picked by the MAC at the start of its
        // answer.
        if (std::memcmp(r.bytes.data(), before.config.mac.data(), 6) != 0) continue;
        seen = true;
        EXPECT_EQ(r.from, "10.200.1.200");
        EXPECT_EQ(wire::format_address(&r.bytes[6]), "10.200.1.200");
        EXPECT_EQ((r.bytes[30] << 8) | r.bytes[31], 8080);
    }
    EXPECT_TRUE(seen);
}

TEST_F(SimNet, DeviceMovedOutOfTheTestNetworkStillAnswers) {
    // An address no namespace holds, and what a rejected address text becomes.
    const std::string ips[2] = {"192.168.7.7", "255.255.255.255"};
    for (size_t i = 0; i < 2; ++i) sim.add_device();
    start();
    Client c;
    for (int i = 0; i < 2; ++i) {
        c.broadcast(setup_packet(sim.device(i), ips[i], 80, 0, kSearchKey));
        ASSERT_TRUE(wait_until([&] { return sim.device(i).setups == 1; }, 2000));
        EXPECT_EQ(sim.device(i).config.ip, ips[i]);
    }
    EXPECT_EQ(sim.device(0).http_error, ""); // listening there, though nothing reaches it
    c.broadcast(search_request());
    std::set<std::string> addresses;
    // The address is read from bytes 6 to 9 of the answer, where the device states it, and not
    // from the sender of the datagram.
    for (const Received &r : c.collect(300)) addresses.insert(wire::format_address(&r.bytes[6]));
    EXPECT_EQ(addresses, (std::set<std::string>{ips[0], ips[1]}));
}

TEST_F(SimNet, ExtendedDeviceWithItsOwnSetupKeyTakesTheNameOption) {
    DeviceConfig ext;
    ext.type_code = 31;
    ext.ext_flags = 0x01;
    ext.setup_key = {{11, 22, 33, 44}, kDelta};
    int i = sim.add_device(ext);
    start();
    Client c;
    DeviceState d = sim.device(i);
    Bytes name_option = {2, 3, 'N', 'e', 'w', 0xFF};

    Bytes with_search_key = setup_packet(d, d.config.ip, 80, 0, kSearchKey);
    // The option is appended after setup_packet computed the check value, and the second packet is
    // accepted that way, so the value does not cover it.
    with_search_key.insert(with_search_key.end(), name_option.begin(), name_option.end());
    c.broadcast(with_search_key);
    // The device has a setup key of its own, so the search key that works for the other devices
    // counts as a bad setup here.
    ASSERT_TRUE(wait_until([&] { return sim.device(i).bad_setups == 1; }, 2000));

    Bytes with_setup_key = setup_packet(d, d.config.ip, 80, 0, ext.setup_key);
    with_setup_key.insert(with_setup_key.end(), name_option.begin(), name_option.end());
    c.broadcast(with_setup_key);
    ASSERT_TRUE(wait_until([&] { return sim.device(i).setups == 1; }, 2000));
    EXPECT_EQ(sim.device(i).config.name, "New");
    EXPECT_NE(sim.values_xml(i).find("<DeviceName>New</DeviceName>"), std::string::npos);

    Faults ignore;
    ignore.ignore_setup = true;
    sim.set_fault(i, ignore);
    // The same packet was accepted a moment ago, so it is the fault that holds the count at 1.
    c.broadcast(with_setup_key);
    EXPECT_FALSE(wait_until([&] { return sim.device(i).setups == 2; }, 300));
}

TEST_F(SimNet, HttpServesDocumentsAndRecordsRequests) {
    DeviceConfig c;
    c.name = "Hall";
    c.get_user = "reader";
    c.get_password = "r";
    sim.add_device(c);
    start();
    const std::string ip = sim.device(0).config.ip;

    HttpResult v = fetch(ip, 80, kGetValues);
    EXPECT_TRUE(v.closed);
    EXPECT_EQ(body_of(v.bytes), sim.values_xml(0));
    EXPECT_EQ(fetch(ip, 80, "GET /setup.xml HTTP/1.0\r\n\r\n").bytes.rfind("HTTP/1.0 401 ", 0), 0u);
    HttpResult s =
        fetch(ip, 80, "GET /setup.xml HTTP/1.0\r\nAuthorization: Basic cmVhZGVyOnI=\r\n\r\n");
    EXPECT_EQ(body_of(s.bytes), sim.setup_xml(0));

    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<Network>\n"
                       "<Name>A&amp;B</Name>\n</Network>\n</Root>";
    std::string post = "POST /setup.xml HTTP/1.0\r\nContent-Type: text/xml\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body;
    // No write credentials are configured, so this POST needs none, unlike the GET before it.
    HttpResult p = fetch(ip, 80, post);
    EXPECT_EQ(p.bytes.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
    EXPECT_NE(body_of(p.bytes).find("<Name>A&amp;B</Name>"), std::string::npos);
    EXPECT_EQ(sim.device(0).config.name, "A&B");
    EXPECT_EQ(sim.device(0).posted_setup, body);

    // The log holds all four requests in order, the refused one included, so index 1 is the 401
    // and index 3 the POST.
    ASSERT_TRUE(sim.wait_requests(0, 4, 1000));
    std::vector<HttpRequest> reqs = sim.requests(0);
    ASSERT_EQ(reqs.size(), 4u);
    EXPECT_EQ(reqs[0].raw, kGetValues);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].path, "/values.xml");
    EXPECT_EQ(reqs[0].status, 200);
    EXPECT_EQ(reqs[0].peer, client_address());
    EXPECT_EQ(reqs[1].status, 401);
    EXPECT_EQ(reqs[3].raw, post);
    EXPECT_EQ(reqs[3].body, body);
    ASSERT_EQ(reqs[3].headers.size(), 2u);
    EXPECT_EQ(reqs[3].headers[1].second, std::to_string(body.size()));

    sim.clear_logs();
    EXPECT_TRUE(sim.requests(0).empty());
    EXPECT_TRUE(sim.datagrams().empty());
}

TEST_F(SimNet, HttpFaults) {
    std::vector<Faults> f(9);
    f[0].truncate_body = 100;
    f[1].reset_after = 100;
    f[2].stall_ms = 400;
    f[3].status_line_only = true;
    f[4].huge_body = 100000;
    f[5].hold_open_ms = 400;
    f[6].http_delay_ms = 300;
    f[7].http_status = 404;
    f[8].malformed_body = true;
    for (const Faults &x : f) sim.set_fault(sim.add_device(), x);
    start();
    auto get = [&](int i) { return fetch(sim.device(i).config.ip, 80, kGetValues); };
    auto doc = [&](int i) { return sim.values_xml(i); };

    HttpResult cut = get(0);
    EXPECT_TRUE(cut.closed);
    // The header still promises the whole document, though just 100 bytes of it follow before the
    // close.
    EXPECT_NE(cut.bytes.find("Content-Length: " + std::to_string(doc(0).size()) + "\r\n"),
              std::string::npos);
    EXPECT_EQ(body_of(cut.bytes), doc(0).substr(0, 100));

    HttpResult reset = get(1);
    // The same 100 bytes arrive as from the first device, but a reset ends them.
    EXPECT_TRUE(reset.reset);
    EXPECT_EQ(body_of(reset.bytes), doc(1).substr(0, 100));

    HttpResult stall = get(2);
    EXPECT_TRUE(stall.bytes.empty());
    EXPECT_TRUE(stall.closed);
    // The limits of 380 and 280 leave 20 ms of slack under the configured times.
    EXPECT_GE(stall.ms, 380);

    HttpResult line = get(3);
    EXPECT_EQ(line.bytes, "HTTP/1.0 200 OK\r\n");
    EXPECT_TRUE(line.closed);

    HttpResult huge = get(4);
    EXPECT_EQ(body_of(huge.bytes).size(), 100000u);
    EXPECT_EQ(body_of(huge.bytes).rfind(doc(4), 0), 0u);

    HttpResult open = get(5);
    // The body arrives whole; what takes 400 ms is the close.
    EXPECT_EQ(body_of(open.bytes), doc(5));
    EXPECT_TRUE(open.closed);
    EXPECT_GE(open.ms, 380);

    HttpResult slow = get(6);
    EXPECT_EQ(body_of(slow.bytes), doc(6));
    EXPECT_GE(slow.ms, 280);

    EXPECT_EQ(get(7).bytes.rfind("HTTP/1.0 404 Not Found\r\n", 0), 0u);
    EXPECT_EQ(body_of(get(8).bytes), http::malformed(doc(8)));
}

TEST_F(SimNet, StopEndsStalledConnectionsAtOnce) {
    Faults f;
    f.stall_ms = -1;
    sim.set_fault(sim.add_device(), f);
    start();
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = address(sim.device(0).config.ip, 80);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    send(fd, kGetValues.data(), kGetValues.size(), MSG_NOSIGNAL);
    // The request is in the log, so the simulator holds the connection when stop is called. A
    // stall_ms of -1 has no end of its own, which leaves stop to end it.
    ASSERT_TRUE(sim.wait_requests(0, 1, 2000));
    Clock::time_point t0 = Clock::now();
    sim.stop();
    EXPECT_LT(ms_since(t0), 500);
    char b;
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 1000), 1);
    EXPECT_EQ(recv(fd, &b, 1, 0), 0); // closed by the device
    close(fd);
}

TEST_F(SimNet, TwoHundredFiftyDevicesAnswerOneSearch) {
    for (int i = 0; i < 250; ++i) sim.add_device();
    Clock::time_point t0 = Clock::now();
    start();
    EXPECT_LT(ms_since(t0), 2000) << "starting 250 devices is slow";
    Client c;
    c.broadcast(search_request());
    // A set drops repeats, so 250 entries mean that 250 different devices answered.
    std::set<std::string> macs;
    for (const Received &r : c.collect(500)) {
        ASSERT_TRUE(wire::check_ok(r.bytes.data(), r.bytes.size(), kSearchKey));
        macs.insert(wire::format_mac(r.bytes.data()));
    }
    EXPECT_EQ(macs.size(), 250u);
    // Every device serves HTTP on its own address.
    for (int i : {0, 124, 249}) {
        HttpResult r = fetch(sim.device(i).config.ip, 80, kGetValues);
        EXPECT_NE(r.bytes.find("<DeviceName>Device " + std::to_string(i + 1) + "</DeviceName>"),
                  std::string::npos);
    }
}

} // namespace
} // namespace vxsim
