// vxsim_run [--devices N] [--type CODE] [--port PORT]
//
// Runs N simulated devices (default 5) until SIGINT or SIGTERM. Only inside
// the test network (scripts/netrun); the main job starts it with
// nsenter --net="$VX_NET_DEVNS". Without --type the devices are a mix of
// models, one of every fifth an extended device with an option list.
#include "vxsim.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char *const kPlaces[] = {"Server room", "Hall",      "Cold store", "Office",
                               "Boiler room", "Warehouse", "Lab",        "Roof"};
const int kTypes[] = {3, 2, 10, 4, 31, 15, 6, 11, 12, 13, 14, 16};

bool number(const char *text, long lo, long hi, long *out) {
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: vxsim_run [--devices N] [--type CODE] [--port PORT]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    long count = 5, type = -1, port = 0;
    for (int i = 1; i < argc; ++i) {
        bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--devices") == 0 && more) {
            if (!number(argv[++i], 1, 1000, &count)) return usage();
        } else if (std::strcmp(argv[i], "--type") == 0 && more) {
            if (!number(argv[++i], 0, 31, &type)) return usage();
        } else if (std::strcmp(argv[i], "--port") == 0 && more) {
            if (!number(argv[++i], 1, 65535, &port)) return usage();
        } else {
            return usage();
        }
    }
    if (!vxsim::in_test_network()) {
        std::fprintf(stderr, "vxsim_run: %s\n", vxsim::kNotInTestNetwork);
        return 2;
    }
    // The simulator's threads inherit this mask; only sigwait takes the signals.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    vxsim::Simulator sim;
    for (long i = 0; i < count; ++i) {
        vxsim::DeviceConfig c;
        c.type_code = uint8_t(type >= 0 ? type : kTypes[i % (sizeof kTypes / sizeof kTypes[0])]);
        c.name = std::string(kPlaces[i % 8]) + " " + std::to_string(i / 8 + 1);
        c.http_port = int(port);
        if (c.type_code == 31) {
            c.ext_flags = 0x02;
            c.model = "Velmora model 5210";
            c.type_number = 14;
        }
        sim.add_device(c);
    }
    std::string err;
    if (!sim.start(&err)) {
        std::fprintf(stderr, "vxsim_run: %s\n", err.c_str());
        return 1;
    }
    for (int i = 0; i < sim.size(); ++i) {
        vxsim::DeviceState d = sim.device(i);
        std::printf("%3d  %s  %s:%d  type %d  %s\n", i, d.mac_text().c_str(), d.config.ip.c_str(),
                    d.config.http_port, d.config.type_code, d.config.name.c_str());
    }
    std::printf("vxsim_run: %d devices ready\n", sim.size());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stop_signals, &sig);
    sim.stop();
    return 0;
}
