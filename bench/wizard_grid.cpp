// What the wizard adds to a search: from the search's end (the layer's
// completion event) to the device grid filled and painted, headless, with
// 100 devices; against the search alone. Run inside the test network only:
//   scripts/netrun -- build-X/bench/bench_wizard_grid [devices] [rounds]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Mainf.h"
#include "vxsim.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A bare search through the UDP object: its request to its completion event.
struct BareSearch {
    bool Done = false;
    Clock::time_point At;
    void SearchDone(vxlapi::TSdkSimpleEventArgs &) {
        Done = true;
        At = Clock::now();
    }
};

} // namespace

int main(int argc, char **argv) {
    int devices = argc > 1 ? atoi(argv[1]) : 100;
    int rounds = argc > 2 ? atoi(argv[2]) : 5;
    if (devices < 1 || devices > 100 || rounds < 1) {
        fprintf(stderr, "usage: bench_wizard_grid [devices 1-100] [rounds]\n");
        return 2;
    }
    if (!vxsim::in_test_network()) {
        fprintf(stderr, "bench_wizard_grid: %s\n", vxsim::kNotInTestNetwork);
        return 2;
    }
    setenv("VX_HEADLESS", "1", 1);
    vxsim::Simulator sim;
    const uint8_t types[] = {3, 2, 10, 4, 6, 11, 12, 13, 14, 15};
    for (int i = 0; i < devices; i++) {
        vxsim::DeviceConfig c;
        c.type_code = types[i % 10];
        c.name = "Device " + std::to_string(i + 1);
        sim.add_device(c);
    }
    std::string err;
    if (!sim.start(&err)) {
        fprintf(stderr, "bench_wizard_grid: %s\n", err.c_str());
        return 1;
    }

    TMainForm *form = new TMainForm(Application);
    MainForm = form;

    // The search alone, on an object of its own (the library is shared).
    std::vector<double> bare;
    {
        BareSearch owner;
        vxlapi::TUdps udps(&owner);
        udps.SetOnSearch(new vxlapi::EventHandler<BareSearch, vxlapi::TSdkSimpleEventArgs>(
            &owner, &BareSearch::SearchDone));
        for (int r = 0; r < rounds; r++) {
            owner.Done = false;
            Clock::time_point start = Clock::now();
            if (udps.Search() != 0) {
                fprintf(stderr, "bench_wizard_grid: the search was refused\n");
                return 1;
            }
            while (!owner.Done) Application->ProcessMessages();
            bare.push_back(Ms(owner.At - start));
        }
    }

    // The whole road through the button: the search, its waiting box, the
    // fill and the paint.
    std::vector<double> road;
    for (int r = 0; r < rounds; r++) {
        Clock::time_point start = Clock::now();
        form->SearchBitBtnClick(form->SearchBitBtn);
        form->StringGrid->PaintTo(nullptr, TPoint(0, 0));
        road.push_back(Ms(Clock::now() - start));
        Application->ProcessMessages();
    }
    int rows = form->StringGrid->GetRowCount() - 1;
    if (rows != devices) {
        fprintf(stderr, "bench_wizard_grid: %d rows for %d devices\n", rows, devices);
        return 1;
    }

    // What the completion handler does after the event, then a paint: many
    // times over the same search result.
    std::vector<double> added;
    vxlapi::TSdkSimpleEventArgs args(form->Udps);
    for (int i = 0; i < 200; i++) {
        Clock::time_point start = Clock::now();
        form->UdpsSearchDone(args);
        form->StringGrid->PaintTo(nullptr, TPoint(0, 0));
        added.push_back(Ms(Clock::now() - start));
    }

    double bareMs = Median(bare), addedMs = Median(added), roadMs = Median(road);
    printf("devices listed:                      %d\n", rows);
    printf("search alone (request to event):     %8.2f ms (median of %d)\n", bareMs, rounds);
    printf("search through the wizard, painted:  %8.2f ms (median of %d)\n", roadMs, rounds);
    printf("wizard: event to grid painted:       %8.3f ms (median of 200; goal < 5 ms)\n", addedMs);
    delete form;
    MainForm = nullptr;
    return addedMs < 5.0 ? 0 : 1;
}
