// Both server libraries in one process: each keeps its own UDP library.
#include <gtest/gtest.h>

#include "support/scoutax_net.h"

namespace {

using namespace scoutaxtest;

class UdpsTwoLibrariesTest : public NetTest {};

TEST_F(UdpsTwoLibrariesTest, ASearchOfOneLeavesTheOthersTableAlone) {
    StartDevices(3);
    HMODULE wizard = LoadLibraryA(WizardPath());
    ASSERT_NE(wizard, nullptr) << WizardPath();
    typedef int (*TCount)(void);
    TCount wizardCount = reinterpret_cast<TCount>(GetProcAddress(wizard, "vxudps_count"));
    ASSERT_NE(wizardCount, nullptr);
    EXPECT_EQ(GetProcAddress(ScoutAxModule(), "vxudps_count"), nullptr)
        << "the server library exports its COM entry points only";
    int before = wizardCount();

    EventSink sink;
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    Connect(udps.Get(), &sink);
    SearchAndWait(udps.Get(), sink);
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetCount), 3);
    EXPECT_EQ(wizardCount(), before) << "the wizard's UDP library saw no search";
}

} // namespace
