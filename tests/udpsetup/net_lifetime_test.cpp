// Lifetimes around running searches: the last object destroyed while its
// search runs, and a host process that ends while the UDP worker idles.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/scoutax_net.h"

namespace {

using namespace scoutaxtest;
typedef std::vector<DISPID> Ids;
typedef HRESULT (*TNoArgs)(void);

class UdpsLifetimeTest : public NetTest {};

TEST_F(UdpsLifetimeTest, DestroyingTheLastObjectDropsItsCompletion) {
    StartDevices(2);
    EventSink gone, fresh; // before the objects, which release them
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    Connect(udps.Get(), &gone);
    EXPECT_EQ(Call(udps.Get(), &IUdps::Search), 0);
    udps.Reset();
    EXPECT_EQ(gone.Refs(), 0u);
    EXPECT_EQ(Entry<TNoArgs>("DllCanUnloadNow")(), S_OK)
        << "no object lives, though the worker still searches";

    // A new object, at perhaps the same address, gets nothing of the old
    // search; once the library is free it searches as usual.
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    Connect(udps.Get(), &fresh);
    vxtest::pump_for(2500);
    EXPECT_EQ(gone.Ids(), Ids({2}));
    EXPECT_TRUE(fresh.Ids().empty());
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetCount), 0);
    SearchAndWait(udps.Get(), fresh);
    EXPECT_EQ(fresh.Ids(), Ids({2, 1}));
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetCount), 2);
}

// The child's part: a host that searches, releases everything and ends
// through the normal exit path while the library's worker waits idle.
TEST_F(UdpsLifetimeTest, ChildHost) {
    if (getenv("VX_UDPSETUP_CHILD") == nullptr) GTEST_SKIP() << "run by HostEndsNormally";
    EventSink sink;
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    Connect(udps.Get(), &sink);
    SearchAndWait(udps.Get(), sink);
    ASSERT_EQ(Call(udps.Get(), &IUdps::GetCount), 1);
    udps.Reset();
    vxtest::pump_for(300);
}

TEST_F(UdpsLifetimeTest, HostEndsNormally) {
    if (getenv("VX_UDPSETUP_CHILD") != nullptr) GTEST_SKIP();
    StartDevices(1);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("VX_UDPSETUP_CHILD", "1", 1);
        execl("/proc/self/exe", "child", "--gtest_filter=UdpsLifetimeTest.ChildHost", (char *)0);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
