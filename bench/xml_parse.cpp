// Throughput of the XML library's parse, serialise and normalise over setup
// documents of about 2 KB, 5 KB and 18 KB, against libxml2's own SAX pass
// over the same bytes with handlers that do nothing.
//
//   bench_xml_parse                   the table of all four
//   bench_xml_parse PHASE [SECONDS]   only raw, parse, serial or norm, for a
//                                     profiler (default 5 s per size)
//
// In the table the phases of a size take turns; each ratio is the median
// of the turns' ratios, each against the raw pass timed around its turn.
#include <libxml/parser.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "vxxml_internal.h"

namespace {

using Clock = std::chrono::steady_clock;
const int kId = 1;

void no_start(void *, const xmlChar *, const xmlChar **) {}
void no_end(void *, const xmlChar *) {}
void no_chars(void *, const xmlChar *, int) {}

// A setup with the given numbers of inputs and sensors, fields filled.
std::string make_setup(int inputs, int sensors) {
    std::unique_ptr<vxxml_setup_t> s(new vxxml_setup_t());
    vxxml_setup_count_t c{};
    c.BinaryInSet = inputs;
    c.SenSet = sensors;
    c.SnmpTraps = 2;
    c.User = 1;
    strcpy(s->Root_Agent_DeviceName, "Cold store &amp; lab");
    strcpy(s->Root_Network_Name, "device-17");
    strcpy(s->Root_Network_IPAddr, "192.168.1.17");
    for (int i = 0; i < inputs; i++) {
        snprintf(s->Root_BinaryInSet_Entry_ID[i], 12, "%d", 101 + i);
        snprintf(s->Root_BinaryInSet_Entry_Name[i], 52, "Input %d", i + 1);
        strcpy(s->Root_BinaryInSet_Entry_NameOpen[i], "open");
        strcpy(s->Root_BinaryInSet_Entry_NameClose[i], "closed");
        strcpy(s->Root_BinaryInSet_Entry_Value[i], "1");
        snprintf(s->Root_BinaryInSet_Entry_Idx[i], 4, "%d", i + 1);
    }
    for (int i = 0; i < sensors; i++) {
        snprintf(s->Root_SenSet_Entry_Name[i], 52, "Sensor \xC3\xA4 %d", i + 1);
        snprintf(s->Root_SenSet_Entry_ID[i], 12, "%d", 201 + i);
        strcpy(s->Root_SenSet_Entry_Min[i], "-10.0");
        strcpy(s->Root_SenSet_Entry_Max[i], "40.0");
        snprintf(s->Root_SenSet_Entry_Idx[i], 4, "%d", i + 1);
    }
    std::vector<char> out(VXXML_TEXT_ROOM);
    int n = vxxml_setup_to_xml(s.get(), &c, out.data(), VXXML_TEXT_ROOM);
    return n > 0 ? std::string(out.data(), n) : std::string();
}

std::string setup_of_size(size_t bytes) {
    std::string best = make_setup(0, 0);
    for (int k = 1; best.size() < bytes && k <= 42; k++) {
        std::string next = make_setup(k, k);
        if (next.empty()) break; // no longer fits a document buffer
        best = next;
    }
    return best;
}

// Runs f repeatedly for about `seconds`: nanoseconds per call.
template <class F> double time_per_call(F f, double seconds) {
    long calls = 0;
    auto t0 = Clock::now();
    double took = 0;
    do {
        for (int i = 0; i < 10; i++) f();
        calls += 10;
        took = std::chrono::duration<double>(Clock::now() - t0).count();
    } while (took < seconds);
    return took * 1e9 / (double)calls;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    xmlInitParser();
    const char *only = argc > 1 ? argv[1] : nullptr;
    double seconds = 0.4; // per phase and size in the table
    if (only) {
        seconds = argc > 2 ? atof(argv[2]) : 5.0;
        if (seconds <= 0) seconds = 5.0;
    }
    // The table runs the phases of a size in turns, a slice each, so that
    // a change of the machine's load during the run meets all of them; the
    // ratios are the medians of the turns' ratios.
    const int kTurns = 15;
    printf("%-7s %9s %10s %10s %7s %10s %10s %7s\n", "doc", "bytes", "raw ns", "parse ns", "x raw",
           "serial ns", "norm ns", "x raw");
    for (size_t target : {2000u, 5000u, 18000u}) {
        std::string doc = setup_of_size(target);
        std::vector<char> text(doc.begin(), doc.end());
        text.push_back(0);
        int len = (int)doc.size();

        xmlSAXHandler sax;
        memset(&sax, 0, sizeof sax);
        sax.startElement = no_start;
        sax.endElement = no_end;
        sax.characters = no_chars;
        std::vector<char> out(VXXML_TEXT_ROOM);
        std::vector<char> work(doc.size() + 1024);
        auto raw = [&] { xmlSAXUserParseMemory(&sax, nullptr, text.data(), len); };
        auto parse = [&] {
            vxxml_lock(0);
            vxxml_parse(kId, text.data(), len, VXXML_DOC_SETUP);
            vxxml_unlock(0);
        };
        auto serial = [&] {
            vxxml_setup_to_xml(vxxml_setup_cache[kId], vxxml_setup_count_cache[kId], out.data(),
                               VXXML_TEXT_ROOM);
        };
        auto norm = [&] {
            memcpy(work.data(), doc.data(), doc.size());
            work[doc.size()] = 0;
            vxxml_normalize_setup(kId, work.data(), (int)work.size());
        };
        // Warm-up; the parse also gives the serialiser its input.
        raw();
        parse();
        serial();
        norm();

        if (only) {
            double ns = 0;
            if (strcmp(only, "raw") == 0) ns = time_per_call(raw, seconds);
            if (strcmp(only, "parse") == 0) ns = time_per_call(parse, seconds);
            if (strcmp(only, "serial") == 0) ns = time_per_call(serial, seconds);
            if (strcmp(only, "norm") == 0) ns = time_per_call(norm, seconds);
            printf("%-7s %9d %s %.0f ns\n", (std::to_string(target / 1000) + "KB").c_str(), len,
                   only, ns);
            continue;
        }
        double slice = seconds / kTurns;
        std::vector<double> raw_ns, parse_ns, serial_ns, norm_ns, parse_x, norm_x;
        double raw_before = time_per_call(raw, slice);
        for (int t = 0; t < kTurns; t++) {
            double p = time_per_call(parse, slice);
            double s = time_per_call(serial, slice);
            double n = time_per_call(norm, slice);
            double raw_after = time_per_call(raw, slice);
            double base = (raw_before + raw_after) / 2; // the raw pass around this turn
            raw_ns.push_back(base);
            parse_ns.push_back(p);
            serial_ns.push_back(s);
            norm_ns.push_back(n);
            parse_x.push_back(p / base);
            norm_x.push_back(n / base);
            raw_before = raw_after;
        }
        printf("%-7s %9d %10.0f %10.0f %7.2f %10.0f %10.0f %7.2f\n",
               (std::to_string(target / 1000) + "KB").c_str(), len, median(raw_ns),
               median(parse_ns), median(parse_x), median(serial_ns), median(norm_ns),
               median(norm_x));
    }
    return 0;
}
