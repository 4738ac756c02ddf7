/* Simulated devices for the tests, the benchmarks and the main job: each
   answers the UDP search on port 9999, applies setup packets addressed to
   its MAC and serves /values.xml and /setup.xml over HTTP/1.0 on its own
   address and port.

   The simulator runs only inside the private test network made by
   scripts/netrun. Its threads enter the devices' namespace (VX_NET_DEVNS)
   with setns, which moves only the calling thread, so the test's own
   threads stay on the client's side and reach the devices over the veth link.

   Typical use in a networked test (tests/<area>/net_*_test.cpp):

     ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
     vxsim::Simulator sim;
     vxsim::DeviceConfig c;
     c.name = "Hall";
     int a = sim.add_device(c);
     int b = sim.add_device();              // defaults from its index
     std::string err;
     ASSERT_TRUE(sim.start(&err)) << err;
     ... search, then sim.device(a).config.ip, sim.requests(b) ...
     sim.stop();                            // also done by the destructor

   Every member function is thread-safe. Devices are added before start().
   Several simulators may run at once in one test network (each receives
   every broadcast) as long as their devices' addresses or ports differ. */
#ifndef VXSIM_H
#define VXSIM_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vxsim {

/* A check-value key: four TEA key words and the value added to the running
   sum in each of the 32 cycles. */
struct Key {
    uint32_t k[4];
    uint32_t delta;
};

constexpr uint32_t kDelta = 0x9E3779B9u;

/* The search key built into the devices. The UDP library's built-in search
   key words must be these four. */
constexpr Key kSearchKey = {{0x5658A1C3u, 0x2E4D7B19u, 0xC0DE5EEDu, 0x71F3094Bu}, kDelta};

/* The setup key of a library that was never given one: four zero words and
   delta 0. Devices check setup packets with it unless told otherwise. */
constexpr Key kNoSetupKey = {{0u, 0u, 0u, 0u}, 0u};

constexpr uint16_t kUdpPort = 9999;

/* Bits of answer and setup byte 28. */
enum : uint8_t {
    kOptTea = 0x01,
    kOptNvt = 0x02,
    kOptTcpSetup = 0x04,
    kOptDhcpSupport = 0x08,
    kOptDhcp = 0x10,
    kOptDefaults = 0x20,
};

/* One device. Empty or negative fields are filled in by add_device from the
   device's index i (0-based):
     mac  02:00:00:00:HH:LL with HHLL = i + 1
     ip   VX_NET_DEVICE_PREFIX + (i % 250 + 1), e.g. 10.200.1.1 (devices 250
          and up share the addresses and get http_port 8000 + i instead)
     name "Device <i + 1>" */
struct DeviceConfig {
    std::array<uint8_t, 6> mac{}; /* all zero: from the index */
    std::string ip;               /* dotted text; empty: from the index */
    std::string mask = "255.255.0.0";
    std::string gateway = "10.200.0.254";
    std::string filter_ip = "0.0.0.0";
    std::string filter_mask = "0.0.0.0";
    int http_port = 0;                 /* 0: 80 (see above) */
    uint8_t options = kOptDhcpSupport; /* byte 28; kOptDhcp is the DHCP flag */
    uint8_t echo_byte = 0x5A;          /* byte 29 */
    std::array<uint8_t, 8> echo_bytes{{0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7}};
    uint8_t fw_major = 2;  /* 0-7 */
    uint8_t fw_minor = 1;  /* 0-15 */
    uint8_t fw_patch = 5;  /* 0-15 */
    uint8_t type_code = 3; /* 0-31; 31: extended device with an option list */

    /* Option list of an extended device (type_code 31), sent in this order
       after byte 47 and ended by 0xFF; -1 or empty leaves an option out. */
    int ext_flags = -1;               /* option 1: bit 0 setup key, bits 1-6 capability bits */
    bool name_option = true;          /* option 2: the device name */
    std::string model;                /* option 3: model text */
    int type_number = -1;             /* option 4: 16-bit type number */
    int cap_word5 = -1;               /* option 5 */
    int cap_word6 = -1;               /* option 6 */
    int cap_word7 = -1;               /* option 7 */
    std::vector<uint8_t> raw_options; /* non-empty: sent instead of the list above */

    std::string name;
    std::string title;      /* Agent/Title; empty: the model text */
    std::string values_xml; /* whole /values.xml body; empty: generated from the state */
    std::string setup_xml;  /* whole /setup.xml body; empty: generated from the state */

    /* Basic credentials a request must carry; an empty user asks for none.
       GET /values.xml never needs any. */
    std::string get_user, get_password; /* GET /setup.xml */
    std::string set_user, set_password; /* POST /setup.xml */

    Key search_key = kSearchKey; /* answers; setup packets of a device without setup key */
    Key setup_key = kNoSetupKey; /* setup packets when ext_flags bit 0 is set (type 31) */
};

/* Faults of one device; the default value is a well-behaved device. */
struct Faults {
    /* Search answers. */
    bool no_answer = false;
    bool bad_check = false;    /* check value of the answer is wrong */
    int short_len = 0;         /* > 0: answer cut to this many bytes (e.g. 47) */
    int long_len = 0;          /* > 0: answer padded with zeros to this length (e.g. 600) */
    int duplicates = 0;        /* further answers after the first; duplicate n has
                                  answer byte 32 raised by n (and a valid check value) */
    int delay_ms = 0;          /* answer sent this long after the request */
    int flood = 0;             /* bad datagrams sent to the searcher before the answer:
                                  junk of 1..600 bytes and 48-byte answers with a bad check */
    bool ignore_setup = false; /* setup packets to this device are dropped */

    /* HTTP. */
    int http_status = 0;           /* non-zero: every request is answered with this status
                                      ("HTTP/1.0 <n> <reason>") and a short HTML body */
    int truncate_body = -1;        /* >= 0: body cut after this many bytes, then close
                                      (Content-Length still gives the full length) */
    bool malformed_body = false;   /* body: first half of the document, then "<</>&" */
    int reset_after = -1;          /* >= 0: connection reset (RST) after this many body bytes */
    int stall_ms = 0;              /* read the request, then send nothing for this long and
                                      close; -1: until the client closes or stop() */
    bool status_line_only = false; /* "HTTP/1.0 200 OK\r\n", then close */
    int huge_body = 0;             /* > 0: document padded after its end with one XML
                                      comment to this many body bytes (e.g. 100000) */
    int hold_open_ms = 0;          /* after the reply, keep the connection open this long;
                                      -1: until the client closes or stop() */
    int http_delay_ms = 0;         /* reply starts this long after the request arrived */
};

/* One HTTP request as the device received it. */
struct HttpRequest {
    std::string raw;                                          /* every byte received, exactly */
    std::string method;                                       /* "GET" */
    std::string path;                                         /* "/values.xml" */
    std::string version;                                      /* "HTTP/1.0" */
    std::vector<std::pair<std::string, std::string>> headers; /* as sent, in order */
    std::string body; /* Content-Length bytes after the blank line (or what came) */
    std::string peer; /* client address text */
    int status = 0;   /* status the device answered with (0: none sent) */
};

/* One datagram the simulator received on port 9999. */
struct Datagram {
    std::string from; /* sender's address text */
    uint16_t from_port = 0;
    std::vector<uint8_t> bytes;
};

/* A device as it is now: its configuration with setups and renames
   applied, its faults and what it has seen. */
struct DeviceState {
    DeviceConfig config;
    Faults faults;
    int searches = 0;                /* search requests seen */
    int answers = 0;                 /* answers sent (duplicates included) */
    int setups = 0;                  /* setup packets applied */
    int bad_setups = 0;              /* setup packets to this MAC dropped for their check value */
    std::vector<uint8_t> last_setup; /* bytes of the last applied setup packet */
    std::string posted_setup;        /* body of the last POST /setup.xml */
    std::string http_error;          /* why the HTTP listener is not open, else empty */

    std::string mac_text() const; /* "02:00:00:00:00:01" */
    bool dhcp() const { return (config.options & kOptDhcp) != 0; }
};

/* True when running inside scripts/netrun (VX_NET_INSIDE=1 and
   VX_NET_DEVNS set). Networked tests refuse to run otherwise. */
bool in_test_network();

/* The failure text networked tests give when in_test_network() is false. */
extern const char *const kNotInTestNetwork;

/* The client side's address in the test network (VX_NET_CLIENT_ADDR). */
std::string client_address();

/* Asks pred every 5 ms until it holds or timeout_ms have passed; pred's
   last answer (it is asked once more at the end). */
bool wait_until(const std::function<bool()> &pred, int timeout_ms);

class Simulator {
public:
    Simulator();
    ~Simulator(); /* stops the devices */
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    /* Adds a device (before start()); its index, or -1 after start(). */
    int add_device(const DeviceConfig &config = DeviceConfig());
    int size() const;

    /* Enters the devices' namespace on the simulator's threads, opens the
       UDP socket and every device's HTTP listener and starts answering.
       false with the reason in *error (and nothing running) when it cannot:
       outside the test network, port 9999 taken, an address not usable. */
    bool start(std::string *error = nullptr);
    void stop(); /* closes everything and joins the threads; idempotent */

    DeviceState device(int i) const; /* snapshot; a default state for a bad index */
    void set_fault(int i, const Faults &faults);
    void set_name(int i, const std::string &name);
    void set_values_xml(int i, const std::string &xml); /* empty: generated again */
    void set_setup_xml(int i, const std::string &xml);  /* empty: generated again */
    void set_keys(int i, const Key &search_key, const Key &setup_key);

    /* The documents the device serves now. */
    std::string values_xml(int i) const;
    std::string setup_xml(int i) const;

    std::vector<HttpRequest> requests(int i) const; /* the first 10000 since clear_logs() */
    std::vector<Datagram> datagrams() const;        /* received, in order (the first 20000) */
    void clear_logs(); /* requests, datagrams and the counters of DeviceState */

    /* Waits until device i has recorded at least n HTTP requests. */
    bool wait_requests(int i, int n, int timeout_ms) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace vxsim

#endif
