#include "scoutax_net.h"

namespace scoutaxtest {

void NetTest::StartDevices(int count) {
    ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
    for (int i = 0; i < count; ++i) Sim.add_device();
    std::string err;
    ASSERT_TRUE(Sim.start(&err)) << err;
}

void NetTest::SearchAndWait(IUdps *udps, EventSink &sink) {
    int before = sink.CountOf(1) + sink.CountOf(5);
    LONG r = -9;
    ASSERT_EQ(udps->Search(&r), S_OK);
    ASSERT_EQ(r, 0);
    ASSERT_TRUE(
        vxtest::pump_until([&] { return sink.CountOf(1) + sink.CountOf(5) > before; }, 20000));
}

int NetTest::IndexOf(IUdps *udps, const std::string &mac) {
    LONG n = Call(udps, &IUdps::GetCount);
    for (LONG i = 0; i < n; ++i)
        if (Call(udps, &IUdps::GetDevice, i) == 0 && Text(udps, &IUdps::get_MAC) == mac) return i;
    return -1;
}

LONG NetTest::Call(IUdps *udps, HRESULT (IUdps::*method)(LONG *)) {
    LONG r = -99;
    EXPECT_EQ((udps->*method)(&r), S_OK);
    return r;
}

LONG NetTest::Call(IUdps *udps, HRESULT (IUdps::*method)(LONG, LONG *), LONG i) {
    LONG r = -99;
    EXPECT_EQ((udps->*method)(i, &r), S_OK);
    return r;
}

std::string NetTest::Text(IUdps *udps, HRESULT (IUdps::*get)(BSTR *)) {
    Bstr b;
    EXPECT_EQ((udps->*get)(b.Out()), S_OK);
    return b.Text();
}

} // namespace scoutaxtest
