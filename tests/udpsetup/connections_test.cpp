// The connection point of a Udps object: its container, the five sink
// slots and their cookies, the enumerator, and the references it holds.
#include <gtest/gtest.h>

#include "support/event_sink.h"

namespace {

using namespace scoutaxtest;

class UdpsConnectionsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_EQ(CreateUdps(Udps.OutT()), S_OK);
        Point.Reset();
        *Point.OutT() = PointOf(Udps.Get());
        ASSERT_TRUE(Point);
    }
    void TearDown() override {
        Point.Reset();
        Udps.Reset();
    }
    // Sinks first: they outlive the object, which releases them.
    EventSink Sinks[7];
    Ptr<IUdps> Udps;
    Ptr<IConnectionPoint> Point;
};

TEST_F(UdpsConnectionsTest, TheContainerOffersOnePointForTheEvents) {
    Ptr<IConnectionPointContainer> cpc;
    ASSERT_EQ(Udps->QueryInterface(IID_IConnectionPointContainer, cpc.Out()), S_OK);
    Ptr<IConnectionPoint> other;
    EXPECT_EQ(cpc->FindConnectionPoint(IID_IDispatch, other.OutT()), CONNECT_E_NOCONNECTION);
    EXPECT_FALSE(other);
    EXPECT_EQ(cpc->FindConnectionPoint(IID_IUdps, other.OutT()), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(cpc->FindConnectionPoint(DIID_IUdpsEvents, nullptr), E_POINTER);

    IID iid{};
    EXPECT_EQ(Point->GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(IsEqualIID(iid, DIID_IUdpsEvents));
    Ptr<IConnectionPointContainer> back;
    ASSERT_EQ(Point->GetConnectionPointContainer(back.OutT()), S_OK);
    Ptr<IUnknown> a, b;
    back->QueryInterface(IID_IUnknown, a.Out());
    Udps->QueryInterface(IID_IUnknown, b.Out());
    EXPECT_EQ(a.Get(), b.Get()) << "the point's container is the object";
}

TEST_F(UdpsConnectionsTest, CookiesAreSlotNumbersAndASixthSinkIsRefused) {
    for (int i = 0; i < 5; ++i) {
        DWORD cookie = 0;
        ASSERT_EQ(Point->Advise(&Sinks[i], &cookie), S_OK);
        EXPECT_EQ(cookie, (DWORD)(i + 1));
        EXPECT_EQ(Sinks[i].Refs(), 1u) << "one reference per connection";
    }
    DWORD cookie = 77;
    EXPECT_EQ(Point->Advise(&Sinks[5], &cookie), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(Sinks[5].Refs(), 0u) << "the refused sink's reference is given back";

    // A freed slot is the next one taken.
    EXPECT_EQ(Point->Unadvise(2), S_OK);
    EXPECT_EQ(Sinks[1].Refs(), 0u);
    EXPECT_EQ(Point->Advise(&Sinks[6], &cookie), S_OK);
    EXPECT_EQ(cookie, 2u);
    for (int i : {0, 2, 3, 4, 6}) EXPECT_EQ(Sinks[i].Refs(), 1u) << i;
    Udps.Reset();
    Point.Reset();
    for (EventSink &s : Sinks) EXPECT_EQ(s.Refs(), 0u) << "the object releases its sinks";
}

TEST_F(UdpsConnectionsTest, BadAdvisesAndCookies) {
    EventSink plain(false);
    DWORD cookie = 9;
    EXPECT_EQ(Point->Advise(&plain, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(plain.Refs(), 0u);
    EXPECT_EQ(Point->Advise(&Sinks[0], nullptr), E_POINTER);
    EXPECT_EQ(Point->Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(Sinks[0].Refs(), 0u);

    ASSERT_EQ(Point->Advise(&Sinks[0], &cookie), S_OK);
    for (DWORD bad : {0u, 6u, 0xFFFFFFFFu}) EXPECT_EQ(Point->Unadvise(bad), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(Sinks[0].Refs(), 1u);
    EXPECT_EQ(Point->Unadvise(cookie), S_OK);
    EXPECT_EQ(Sinks[0].Refs(), 0u);
}

TEST_F(UdpsConnectionsTest, EnumConnectionsListsTheSlotsInOrder) {
    DWORD c;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Point->Advise(&Sinks[i], &c), S_OK);
    ASSERT_EQ(Point->Unadvise(2), S_OK);

    Ptr<IEnumConnections> e;
    ASSERT_EQ(Point->EnumConnections(e.OutT()), S_OK);
    CONNECTDATA got[4] = {};
    ULONG n = 0;
    EXPECT_EQ(e->Next(4, got, &n), S_FALSE);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(got[0].dwCookie, 1u);
    EXPECT_EQ(got[1].dwCookie, 3u);
    EXPECT_EQ(got[0].pUnk, static_cast<IUnknown *>(&Sinks[0]));
    EXPECT_EQ(got[1].pUnk, static_cast<IUnknown *>(&Sinks[2]));
    got[0].pUnk->Release();
    got[1].pUnk->Release();

    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(1), S_OK);
    Ptr<IEnumConnections> copy;
    ASSERT_EQ(e->Clone(copy.OutT()), S_OK);
    EXPECT_EQ(copy->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].dwCookie, 3u) << "a clone keeps the position";
    got[0].pUnk->Release();
    EXPECT_EQ(e->Skip(5), S_FALSE);

    // The enumerator holds its own references until it goes.
    Point->Unadvise(1);
    Point->Unadvise(3);
    EXPECT_EQ(Sinks[0].Refs(), 2u);
    e.Reset();
    copy.Reset();
    EXPECT_EQ(Sinks[0].Refs(), 0u);
    EXPECT_EQ(Sinks[2].Refs(), 0u);
}

TEST_F(UdpsConnectionsTest, ThePointKeepsTheObjectAlive) {
    ULONG before = RefCount(Udps.Get());
    Ptr<IConnectionPoint> extra(PointOf(Udps.Get()));
    EXPECT_EQ(RefCount(Udps.Get()), before + 1) << "the point's references are the object's";
    DWORD c;
    ASSERT_EQ(extra->Advise(&Sinks[0], &c), S_OK);
    Udps.Reset();
    Point.Reset();
    EXPECT_EQ(Sinks[0].Refs(), 1u) << "still connected while the point is held";
    extra.Reset();
    EXPECT_EQ(Sinks[0].Refs(), 0u);
}

} // namespace
