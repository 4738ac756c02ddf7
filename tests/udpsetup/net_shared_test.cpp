// Two Udps objects share the one UDP library: a request of one while the
// other's runs is refused inside the call, with OnError and its argument.
#include <gtest/gtest.h>

#include "support/scoutax_net.h"

namespace {

using namespace scoutaxtest;
typedef std::vector<DISPID> Ids;
typedef std::vector<std::string> Lines;

class UdpsSharedTest : public NetTest {};

TEST_F(UdpsSharedTest, TheSecondObjectIsRefusedWhileTheFirstSearches) {
    StartDevices(2);
    EventSink sinkA, sinkB;
    Ptr<IUdps> a, b;
    ASSERT_EQ(CreateUdps(a.OutT()), S_OK);
    ASSERT_EQ(CreateUdps(b.OutT()), S_OK);
    Connect(a.Get(), &sinkA);
    Connect(b.Get(), &sinkB);
    // The result variant of OnError is read for its type and then cleared.
    sinkB.Answer = [](DISPID id, VARIANT *result, EXCEPINFO *, UINT *) {
        if (id == 5 && result != nullptr) {
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(u"left for the caller to free");
        }
        return S_OK;
    };

    EXPECT_EQ(Call(a.Get(), &IUdps::Search), 0);
    // The worker takes the search up at once and then listens for a second
    // at least: meanwhile the library is busy.
    Sleep(300);
    EXPECT_EQ(Call(b.Get(), &IUdps::Search), -1);
    ASSERT_EQ(sinkB.Ids(), Ids({5})) << "OnError inside the refused call, never OnSearching";
    const SinkCall &e = sinkB.Calls[0];
    EXPECT_EQ(e.Args, 1u);
    EXPECT_EQ(e.Named, 0u);
    EXPECT_EQ(e.ArgType, VT_I4);
    EXPECT_EQ(e.ArgValue, UDPS_ERROR_SEARCH);
    EXPECT_TRUE(e.HasResult);
    EXPECT_EQ(e.ResultType, VT_EMPTY);
    EXPECT_EQ(DebugLines(), Lines({"Inv(2) OK, 0x0, retVT(0x1), ErrArg(0)",
                                   "Inv(5) OK, 0x0, retVT(0x8), ErrArg(0)"}));

    LONG sdk = -1, sys = -1;
    Bstr sdkDesc, sysDesc;
    ASSERT_EQ(b->GetLastError(&sdk, &sys, sdkDesc.Out(), sysDesc.Out()), S_OK);
    EXPECT_EQ(sdk, 0);
    EXPECT_EQ(sys, 0);
    EXPECT_EQ(sdkDesc.Text(), "Action not success");
    EXPECT_EQ(sysDesc.Text(), "");
    UdpsStatusT status;
    ASSERT_EQ(b->GetStatus(&status), S_OK);
    EXPECT_EQ(status, UDPS_STATUS_READY) << "a refused request leaves the object ready";

    // A second search of the busy object itself: -2 and nothing sent.
    EXPECT_EQ(Call(a.Get(), &IUdps::Search), -2);
    EXPECT_EQ(sinkA.Ids(), Ids({2}));

    ASSERT_TRUE(vxtest::pump_until([&] { return sinkA.CountOf(1) == 1; }, 20000));
    EXPECT_EQ(Call(a.Get(), &IUdps::GetCount), 2);
    EXPECT_EQ(Call(b.Get(), &IUdps::GetCount), 0) << "b's list is that of its own searches";
    EXPECT_EQ(sinkB.Ids(), Ids({5}));

    // Now b may search; a keeps the list of its own search.
    SearchAndWait(b.Get(), sinkB);
    EXPECT_EQ(Call(b.Get(), &IUdps::GetCount), 2);
    EXPECT_EQ(Call(a.Get(), &IUdps::GetCount), 2);
}

} // namespace
