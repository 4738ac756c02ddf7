// Searches of a Udps object against simulated devices, as a scripting host
// sees them: the events at its sinks, when and on which thread they come,
// the debug line of every call, and sinks that fail.
#include <gtest/gtest.h>

#include "support/scoutax_net.h"

namespace {

using namespace scoutaxtest;
typedef std::vector<DISPID> Ids;
typedef std::vector<std::string> Lines;

class UdpsEventsTest : public NetTest {};

TEST_F(UdpsEventsTest, SearchSendsOnSearchingInsideTheCallAndOnSearchWhileTheHostPumps) {
    StartDevices(3);
    EventSink sink;
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    ASSERT_EQ(Connect(udps.Get(), &sink), 1u);

    UdpsStatusT inside = UDPS_STATUS_READY;
    LONG countInside = 0;
    sink.Answer = [&](DISPID id, VARIANT *, EXCEPINFO *, UINT *) {
        if (id == 2) {
            // A sink may call back into the object from its handler.
            udps->GetStatus(&inside);
            udps->GetCount(&countInside);
        }
        return S_OK;
    };
    EXPECT_EQ(Call(udps.Get(), &IUdps::Search), 0);
    EXPECT_EQ(sink.Ids(), Ids({2})) << "OnSearching before Search returns";
    EXPECT_EQ(inside, UDPS_STATUS_SEARCH);
    EXPECT_EQ(countInside, -2);
    const SinkCall &start = sink.Calls[0];
    EXPECT_TRUE(start.NullIid);
    EXPECT_EQ(start.Locale, 0x800u);
    EXPECT_EQ(start.Flags, DISPATCH_METHOD);
    EXPECT_EQ(start.Args, 0u);
    EXPECT_FALSE(start.HasResult) << "no result variant for the simple events";
    EXPECT_TRUE(start.HasExcep);
    EXPECT_TRUE(start.HasArgErr);

    // The worker's report makes the object ready before the event comes:
    // the count is there already, the event only while the host pumps.
    ASSERT_TRUE(vxsim::wait_until([&] { return Call(udps.Get(), &IUdps::GetCount) != -2; }, 20000));
    Clock::time_point reported = Clock::now();
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetCount), 3);
    EXPECT_EQ(sink.CountOf(1), 0) << "no completion without the host's loop";
    ASSERT_TRUE(vxtest::pump_until([&] { return sink.CountOf(1) == 1; }, 5000));
    EXPECT_EQ(sink.Ids(), Ids({2, 1}));
    const SinkCall &done = sink.Calls[1];
    EXPECT_EQ(done.Thread, std::this_thread::get_id());
    EXPECT_GE(done.When - reported, std::chrono::milliseconds(190)) << "the 200 ms pause";
    EXPECT_EQ(DebugLines(), Lines({"Inv(2) OK, 0x0, retVT(0x1), ErrArg(0)",
                                   "Inv(1) OK, 0x0, retVT(0x1), ErrArg(0)"}));

    // The devices as the properties show them.
    for (int i = 0; i < 3; ++i) {
        vxsim::DeviceState st = Sim.device(i);
        int k = IndexOf(udps.Get(), st.mac_text());
        ASSERT_GE(k, 0) << st.mac_text();
        ASSERT_EQ(Call(udps.Get(), &IUdps::GetDevice, k), 0);
        EXPECT_EQ(Text(udps.Get(), &IUdps::get_IP), st.config.ip);
        EXPECT_EQ(Text(udps.Get(), &IUdps::get_Mask), st.config.mask);
        EXPECT_EQ(Text(udps.Get(), &IUdps::get_Gateway), st.config.gateway);
        EXPECT_EQ(Text(udps.Get(), &IUdps::get_Name), st.config.name);
        EXPECT_EQ(Text(udps.Get(), &IUdps::get_Firmware), "2.1.5");
        EXPECT_EQ(Call(udps.Get(), &IUdps::get_DevTypeNum), 3);
        EXPECT_EQ(Call(udps.Get(), &IUdps::get_DhcpSupport), 1);
    }
    // A bad index leaves the buffer as it was.
    std::string mac = Text(udps.Get(), &IUdps::get_MAC);
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetDevice, 3), -3);
    EXPECT_EQ(Call(udps.Get(), &IUdps::GetDevice, 5), -3);
    EXPECT_EQ(Text(udps.Get(), &IUdps::get_MAC), mac);
}

TEST_F(UdpsEventsTest, WithoutSinksTheSearchStillRunsAndNothingIsWritten) {
    StartDevices(2);
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    EXPECT_EQ(Call(udps.Get(), &IUdps::Search), 0);
    ASSERT_TRUE(vxsim::wait_until([&] { return Call(udps.Get(), &IUdps::GetCount) == 2; }, 20000));
    vxtest::pump_for(400);
    EXPECT_TRUE(DebugLines().empty());
}

TEST_F(UdpsEventsTest, AFailingFirstSinkDoesNotStopTheSecond) {
    StartDevices(1);
    EventSink first, second;
    Ptr<IUdps> udps;
    ASSERT_EQ(CreateUdps(udps.OutT()), S_OK);
    ASSERT_EQ(Connect(udps.Get(), &first), 1u);
    ASSERT_EQ(Connect(udps.Get(), &second), 2u);
    // The first fails each event a different way: a plain error, an
    // exception with texts and a deferred fill-in, a rejected argument.
    static int deferredCalls;
    deferredCalls = 0;
    first.Answer = [](DISPID id, VARIANT *, EXCEPINFO *e, UINT *argErr) -> HRESULT {
        if (id == 2) return E_FAIL;
        e->bstrSource = SysAllocString(u"sink");
        e->bstrDescription = SysAllocString(u"it broke");
        e->bstrHelpFile = SysAllocString(u"help");
        e->pfnDeferredFillIn = [](EXCEPINFO *x) -> HRESULT {
            deferredCalls++;
            x->scode = E_ABORT;
            return S_OK;
        };
        *argErr = 3;
        return DISP_E_EXCEPTION;
    };
    SearchAndWait(udps.Get(), second);
    EXPECT_EQ(first.Ids(), Ids({2, 1}));
    EXPECT_EQ(second.Ids(), Ids({2, 1})) << "each event reaches both, the first slot first";
    EXPECT_LT(first.Calls[1].When, second.Calls[1].When);
    EXPECT_EQ(deferredCalls, 1);
    EXPECT_EQ(DebugLines(), Lines({"Inv(2) FL, 0x80004005, retVT(0x1), ErrArg(0)",
                                   "Inv(2) OK, 0x0, retVT(0x1), ErrArg(0)",
                                   "Inv(1) FL, 0x80020009, retVT(0x1), ErrArg(3)",
                                   "Inv(1) OK, 0x0, retVT(0x1), ErrArg(0)"}));
    // The second sink's call starts from a clean driver.
    ASSERT_EQ(Call(udps.Get(), &IUdps::GetCount), 1);
}

TEST_F(UdpsEventsTest, ASinkMayUnadviseItselfAndTheHostReleaseItsLastReferenceInsideAnEvent) {
    StartDevices(1);
    EventSink stayer;
    IUdps *udps = nullptr;
    ASSERT_EQ(CreateUdps(&udps), S_OK);
    // Held by its connection only: unadvising itself drops its last
    // reference while its call still runs.
    bool leaverGone;
    EventSink *leaver = EventSink::Owned(&leaverGone);
    DWORD cookie = Connect(udps, leaver);
    leaver->Release();
    Connect(udps, &stayer);
    leaver->Answer = [&](DISPID id, VARIANT *, EXCEPINFO *, UINT *) {
        if (id == 2) {
            EXPECT_EQ(Disconnect(udps, cookie), S_OK);
        }
        return S_OK;
    };
    bool released = false;
    stayer.Answer = [&](DISPID id, VARIANT *, EXCEPINFO *, UINT *) {
        if (id == 1) {
            udps->Release(); // the host's last reference, from the completion event
            released = true;
        }
        return S_OK;
    };
    EXPECT_EQ(Call(udps, &IUdps::Search), 0);
    EXPECT_TRUE(leaverGone) << "released once its call was over";
    EXPECT_EQ(stayer.Ids(), Ids({2}));
    ASSERT_TRUE(vxtest::pump_until([&] { return released; }, 20000));
    EXPECT_EQ(stayer.Refs(), 0u) << "the object went after the event and released its sinks";
    typedef HRESULT (*TNoArgs)(void);
    EXPECT_EQ(Entry<TNoArgs>("DllCanUnloadNow")(), S_OK);

    // The same from inside the start event.
    EventSink starter;
    ASSERT_EQ(CreateUdps(&udps), S_OK);
    Connect(udps, &starter);
    starter.Answer = [&](DISPID id, VARIANT *, EXCEPINFO *, UINT *) {
        if (id == 2) udps->Release();
        return S_OK;
    };
    LONG r = -9;
    EXPECT_EQ(udps->Search(&r), S_OK);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(starter.Refs(), 0u);
    vxtest::pump_for(1500); // its completion, if it came, finds nobody
    EXPECT_EQ(starter.Ids(), Ids({2}));
}

} // namespace
