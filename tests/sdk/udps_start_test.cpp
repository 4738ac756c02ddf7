// Requests the UDP library refuses, each in a fresh process (the library
// is process-wide and is never stopped by the layer): a library that could
// not be started, and a library that no longer takes requests.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>

#include <string>

#include "support/udps_owner.h"
#include "vxudps_messages.h"

namespace {

using namespace sdktest;
using vxlapi::TUdps;

#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "failed: %s (line %d)\n", #cond, __LINE__);                            \
            return __LINE__;                                                                       \
        }                                                                                          \
    } while (0)

long VmSizeKb() {
    FILE *f = fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f) != nullptr)
        if (sscanf(line, "VmSize: %ld kB", &kb) == 1) break;
    fclose(f);
    return kb;
}

// With too little address space for a thread's stack, the first object
// cannot start the library's worker.
int StartFailure() {
    int tag = 0;
    UdpsOwner owner;
    long kb = VmSizeKb();
    CHECK(kb > 0);
    struct rlimit lim = {(rlim_t)(kb + 2048) * 1024, RLIM_INFINITY};
    CHECK(setrlimit(RLIMIT_AS, &lim) == 0);
    TUdps u(&tag);
    owner.Bind(u);
    // Every request is refused and reported, and the object never stays busy.
    for (int round = 0; round < 2; ++round) {
        CHECK(u.Search() == -1);
        CHECK(u.GetStatus() == TUdps::StatusReady);
    }
    std::vector<UdpsSeen> seen = owner.Events();
    CHECK(seen.size() == 2);
    CHECK(seen[0].Kind == "error:0");
    CHECK(seen[0].Error.SdkDesc == "Thread create failed");
    CHECK(seen[0].Error.SysCode == 0);
    CHECK(u.GetCount() == 0);
    return 0;
}

// A library that was told to stop refuses searches and setups: -1, OnError
// inside the call with the refusal's texts, and the object ready again.
int Refusals() {
    int tag = 0;
    UdpsOwner owner;
    TUdps u(&tag);
    owner.Bind(u);
    vxudps_uninit();
    CHECK(u.Search() == -1);
    CHECK(u.GetStatus() == TUdps::StatusReady);

    vxudps_record_t &rec = u.Devices[0];
    memset(&rec, 0, sizeof rec);
    strcpy(rec.mac, "02:00:00:00:00:01");
    u.Count = 1;
    vxlapi::TUdpsDevice d;
    CHECK(u.GetDevice(0, &d) == 0);
    d.Name = "Renamed";
    CHECK(u.Setup(0, &d) == -1);
    CHECK(strcmp(rec.name, "Renamed") == 0); // written back before the request
    CHECK(u.SetDefault(0) == -1);
    CHECK(rec.set_defaults == 0);
    CHECK(u.SetupWithKeys(0, &d, 1, 2, 3, 4) == -1);
    CHECK(u.GetStatus() == TUdps::StatusReady);

    std::vector<UdpsSeen> seen = owner.Events();
    CHECK(seen.size() == 4);
    const char *kinds[] = {"error:0", "error:1", "error:1", "error:1"};
    for (size_t i = 0; i < seen.size(); ++i) {
        CHECK(seen[i].Kind == kinds[i]);
        CHECK(seen[i].Error.SdkDesc == VXUDPS_MSG_ACTION_NOT_SUCCESS);
        CHECK(seen[i].Error.SysCode == 0);
        CHECK(seen[i].Error.SysDesc.empty());
        CHECK(seen[i].Sender == &u);
    }
    vxlapi::TSdkError last;
    u.GetLastSdkError(last);
    CHECK(last.SdkDesc == VXUDPS_MSG_ACTION_NOT_SUCCESS);
    return 0;
}

class UdpsRefusalTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

TEST_F(UdpsRefusalTest, LibraryThatCouldNotStart) {
    if (Sanitized) GTEST_SKIP() << "sanitizers reserve more address space than the limit leaves";
    EXPECT_EXIT(exit(StartFailure()), ::testing::ExitedWithCode(0), "");
}

TEST_F(UdpsRefusalTest, LibraryThatNoLongerTakesRequests) {
    // The stopped worker is never joined (the library does not wait for
    // it); the child's thread checker must not count that as a leak.
    const char *old = getenv("TSAN_OPTIONS");
    std::string saved = old != nullptr ? old : "";
    setenv("TSAN_OPTIONS", (saved + " report_thread_leaks=0").c_str(), 1);
    EXPECT_EXIT(exit(Refusals()), ::testing::ExitedWithCode(0), "");
    if (old != nullptr)
        setenv("TSAN_OPTIONS", saved.c_str(), 1);
    else
        unsetenv("TSAN_OPTIONS");
}

} // namespace
