// TIoXml without a network: open, close, result codes, loaded texts, the
// hidden window and what happens to events still in flight.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ioxml_object.h"
#include "support/ioxml_owner.h"
#include "support/sdk_gate.h"
#include "support/xmlread_docs.h"
#include "vxxml.h"

namespace {

using sdktest::Gate;
using sdktest::XmlOwner;
using vxlapi::TIoXml;
typedef std::vector<std::string> Kinds;

int OwnerTag; // instance tag of the hidden window

class ProbeXml : public TIoXml {
public:
    explicit ProbeXml(std::shared_ptr<Gate> gate) : TIoXml(&OwnerTag), G(std::move(gate)) {}
    // A class that overrides the completions stops the connection before
    // its own members go.
    ~ProbeXml() override { Retire(); }

    bool WaitWorker(int n, int ms) { return G->WaitCalls(n, ms); }

protected:
    void DoValuesRead(int id, void *ctx, int index, vxxml_values_t *v,
                      vxxml_values_count_t *c) override {
        G->Pass();
        TIoXml::DoValuesRead(id, ctx, index, v, c);
    }

private:
    std::shared_ptr<Gate> G;
};

class IoXmlObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        xml.reset(new ProbeXml(gate));
        owner.reset(new XmlOwner(*xml));
    }
    void TearDown() override {
        gate->Release();
        xml.reset();
        owner.reset();
    }
    bool WaitFor(const char *kind, int n = 1) {
        return vxtest::pump_until([&] { return owner->Count(kind) >= n; }, 10000);
    }
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::unique_ptr<ProbeXml> xml;
    std::unique_ptr<XmlOwner> owner;
};

TEST_F(IoXmlObjectTest, OpenAndCloseWithTheirResultCodes) {
    EXPECT_EQ(0, xml->State.load());
    EXPECT_EQ(-1, xml->ConnectionId);
    EXPECT_EQ(-2, xml->Close());
    ASSERT_EQ(0, xml->Open());
    EXPECT_EQ(1, xml->State.load());
    EXPECT_GT(xml->ConnectionId, 0);
    int id = xml->ConnectionId;
    // Already open: -2 and nothing changes, no event.
    EXPECT_EQ(-2, xml->Open());
    EXPECT_EQ(id, xml->ConnectionId);
    ASSERT_EQ(0, xml->Close());
    EXPECT_EQ(0, xml->State.load());
    EXPECT_EQ(-1, xml->ConnectionId);
    EXPECT_EQ(-2, xml->Close());
    EXPECT_EQ((Kinds{"open", "close"}), owner->Kinds());
    // State was already 1 when OnOpen fired, 0 when OnClose fired.
    EXPECT_EQ((std::vector<int>{1, 0}), owner->States);
    // Open again after a close.
    ASSERT_EQ(0, xml->Open());
    EXPECT_EQ(1, xml->State.load());
}

TEST_F(IoXmlObjectTest, RequestsOnAClosedObjectAreRefusedWithoutEvents) {
    EXPECT_EQ(-2, xml->LoadValues());
    EXPECT_EQ(-2, xml->LoadSetup());
    EXPECT_EQ(-2, xml->SendSetupXml("<Root/>"));
    EXPECT_EQ(-2, xml->LoadValuesXml(sdktest::VelmoraValuesXml()));
    EXPECT_EQ(-2, xml->SetOutput(151, 1));
    EXPECT_EQ(-2, xml->SetSensorLimits(65, -5, 40));
    EXPECT_EQ(-2, xml->SetName(1, "x"));
    EXPECT_EQ(-2, xml->SetCalibration(66, 0.5f));
    vxtest::pump_for(50);
    EXPECT_TRUE(owner->Events().empty());
    EXPECT_EQ(0, xml->State.load());
}

TEST_F(IoXmlObjectTest, RequestsWhileBusyAreRefusedAndTheJobGoesOn) {
    ASSERT_EQ(0, xml->Open());
    gate->Hold();
    ASSERT_EQ(0, xml->LoadValuesXml(sdktest::VelmoraValuesXml()));
    ASSERT_TRUE(xml->WaitWorker(1, 5000));
    EXPECT_EQ(2, xml->State.load());
    EXPECT_EQ(-2, xml->LoadValues());
    EXPECT_EQ(-2, xml->LoadSetup());
    EXPECT_EQ(-2, xml->SendSetupXml("<Root/>"));
    EXPECT_EQ(-2, xml->LoadValuesXml("x"));
    EXPECT_EQ(-2, xml->SetOutput(1, 1));
    EXPECT_EQ(-2, xml->SetSensorLimits(1, 0, 1));
    EXPECT_EQ(-2, xml->SetName(1, "x"));
    EXPECT_EQ(-2, xml->SetCalibration(1, 1));
    EXPECT_EQ(-2, xml->Open());
    EXPECT_EQ(2, xml->State.load());
    gate->Release();
    ASSERT_TRUE(WaitFor("values"));
    EXPECT_EQ((Kinds{"open", "loading", "values"}), owner->Kinds());
    EXPECT_EQ(1, xml->State.load());
}

TEST_F(IoXmlObjectTest, LoadedValuesArriveOnTheOwnersThread) {
    ASSERT_EQ(0, xml->Open());
    // Held, the worker cannot make the object ready again before OnLoading
    // has seen it busy inside the call.
    gate->Hold();
    ASSERT_EQ(0, xml->LoadValuesXml(sdktest::VelmoraValuesXml()));
    gate->Release();
    ASSERT_TRUE(WaitFor("values"));
    vxtest::pump_for(50);
    // No connection is made, so no OnConnected; Host stays empty.
    EXPECT_EQ((Kinds{"open", "loading", "values"}), owner->Kinds());
    EXPECT_EQ((std::vector<int>{1, 2, 1}), owner->States);
    for (const sdktest::XmlSeen &s : owner->Events())
        EXPECT_EQ(std::this_thread::get_id(), s.Thread);
    EXPECT_EQ("", owner->Host);
    EXPECT_EQ(80, owner->Port);
    EXPECT_EQ("Server room & UPS", owner->Details.Name);
    EXPECT_EQ("Velmora Sensor Hub 3", owner->Details.Title);
    EXPECT_EQ("00:0A:59:01:02:03", owner->Details.MAC);
    EXPECT_EQ(0, owner->Details.Family);
    EXPECT_EQ(3, owner->Details.SensorCount);
    EXPECT_EQ(2, owner->Details.AlarmAction);

    // The object takes the next request; the second family's document.
    ASSERT_EQ(0, xml->LoadValuesXml(sdktest::KorvaneValuesXml()));
    ASSERT_TRUE(WaitFor("values", 2));
    EXPECT_EQ("Boiler I/O", owner->Details.Name);
    EXPECT_EQ(1, owner->Details.Family);
    EXPECT_EQ(4, owner->Details.InputCount);
    EXPECT_EQ(4, owner->Details.AlarmAction);
}

TEST_F(IoXmlObjectTest, TextWithoutDeclarationEndsInError) {
    ASSERT_EQ(0, xml->Open());
    std::string doc = sdktest::VelmoraValuesXml();
    doc.erase(0, doc.find("?>") + 2);
    ASSERT_EQ(0, xml->LoadValuesXml(doc));
    ASSERT_TRUE(WaitFor("error"));
    vxtest::pump_for(50);
    EXPECT_EQ((Kinds{"open", "loading", "error:2"}), owner->Kinds());
    const sdktest::XmlSeen e = owner->Last("error");
    EXPECT_EQ(11, e.Error.SdkCode);
    EXPECT_EQ("File not valid", e.Error.SdkDesc);
    EXPECT_EQ(1, xml->State.load());
}

TEST_F(IoXmlObjectTest, RefusedTextFiresErrorInsideTheCall) {
    ASSERT_EQ(0, xml->Open());
    EXPECT_EQ(-1, xml->LoadValuesXml(std::string(20000, 'x')));
    // Before any message is dispatched.
    EXPECT_EQ((Kinds{"open", "error:2"}), owner->Kinds());
    const sdktest::XmlSeen e = owner->Last("error");
    EXPECT_EQ(81, e.Error.SdkCode);
    EXPECT_EQ("Length > LENGTH_MAX", e.Error.SdkDesc);
    EXPECT_EQ(1, xml->State.load());
    // The object stays idle and takes the next request.
    ASSERT_EQ(0, xml->LoadValuesXml(sdktest::VelmoraValuesXml()));
    ASSERT_TRUE(WaitFor("values"));
}

TEST_F(IoXmlObjectTest, RefusedOpenReportsTheLibraryWideRecord) {
    xml->Host = std::string(100, 'h');
    EXPECT_EQ(-1, xml->Open());
    EXPECT_EQ((Kinds{"error:0"}), owner->Kinds());
    EXPECT_EQ(13, owner->Last("error").Error.SdkCode);
    EXPECT_EQ("IP not valid", owner->Last("error").Error.SdkDesc);
    EXPECT_EQ(0, xml->State.load());
    EXPECT_EQ(-1, xml->ConnectionId);
    // 99 characters are a valid host text for the library.
    xml->Host = std::string(99, 'h');
    EXPECT_EQ(0, xml->Open());
}

TEST_F(IoXmlObjectTest, OpenThatDoesNotStartGivesMinusThreeWithoutEvents) {
    // With 98 connections running, the next one's worker finds no free slot
    // and never runs.
    std::vector<int> ids;
    for (int i = 0; i < 98; ++i) {
        int id = vxxml_open("127.0.0.1", 80, nullptr, nullptr);
        ASSERT_GT(id, 0) << i;
        ASSERT_EQ(0, vxxml_wait_finish(id, VXXML_FINISH_OPEN, 5)) << i;
        ids.push_back(id);
    }
    EXPECT_EQ(-3, xml->Open());
    EXPECT_EQ(0, xml->State.load());
    EXPECT_EQ(-1, xml->ConnectionId);
    for (int id : ids) EXPECT_EQ(0, vxxml_close(id));
    vxtest::pump_for(50);
    EXPECT_TRUE(owner->Events().empty());
    // The slot is free again afterwards.
    EXPECT_EQ(0, xml->Open());
}

// Events still queued when the object closes, reopens or dies are dropped,
// and their blocks freed (the leak checker watches them).
TEST(IoXmlInFlight, EndingsDropWhatTheConnectionLeftQueued) {
    typedef std::unique_ptr<ProbeXml> Object;
    struct Case {
        const char *name;
        bool keeper; // another object keeps the window, so the message stays queued
        bool hold;   // the worker is still inside the object's callback
        std::function<void(Object &, Gate &)> end;
        Kinds kinds;
    } cases[] = {
        {"close",
         false,
         false,
         [](Object &x, Gate &) { ASSERT_EQ(0, x->Close()); },
         {"open", "loading", "close"}},
        {"reopen",
         false,
         false,
         [](Object &x, Gate &) {
             ASSERT_EQ(0, x->Close());
             ASSERT_EQ(0, x->Open());
         },
         {"open", "loading", "close", "open"}},
        {"destroy", true, false, [](Object &x, Gate &) { x.reset(); }, {"open", "loading"}},
        {"last object",
         false,
         false,
         [](Object &x, Gate &) {
             x.reset();
             EXPECT_EQ(nullptr, TIoXml::CurrentWindow()) << "the window goes with it";
         },
         {"open", "loading"}},
        {"destroy waits",
         false,
         true,
         [](Object &x, Gate &g) {
             std::thread release([&g] {
                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
                 g.Release();
             });
             vxtest::Clock::time_point start = vxtest::Clock::now();
             x.reset(); // must wait for the callback to leave the object
             EXPECT_GE(vxtest::Clock::now() - start, std::chrono::milliseconds(150));
             release.join();
         },
         {"open", "loading"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Gate> gate = std::make_shared<Gate>();
        std::unique_ptr<TIoXml> keeper(c.keeper ? new TIoXml(&OwnerTag) : nullptr);
        Object xml(new ProbeXml(gate));
        XmlOwner owner(*xml);
        ASSERT_EQ(0, xml->Open());
        if (c.hold) gate->Hold();
        ASSERT_EQ(0, xml->LoadValuesXml(sdktest::VelmoraValuesXml()));
        ASSERT_TRUE(xml->WaitWorker(1, 5000)); // the worker has delivered, or is held
        c.end(xml, *gate);
        vxtest::pump_for(200);
        EXPECT_EQ(c.kinds, owner.Kinds());
        if (xml != nullptr && xml->State.load() == 1) {
            // A reopened object gets the new connection's events.
            ASSERT_EQ(0, xml->LoadValuesXml(sdktest::KorvaneValuesXml()));
            ASSERT_TRUE(vxtest::pump_until([&] { return owner.Count("values") == 1; }, 10000));
            EXPECT_EQ("Boiler I/O", owner.Details.Name);
        }
        gate->Release();
        xml.reset();
    }
}

TEST_F(IoXmlObjectTest, HandlerMayCloseAndTheNextEventIsDropped) {
    ASSERT_EQ(0, xml->Open());
    // Close from inside OnLoading, before the job's events come.
    owner->Then = [this](const sdktest::XmlSeen &s) {
        if (s.Kind == "loading") xml->Close();
    };
    ASSERT_EQ(0, xml->LoadValuesXml(sdktest::VelmoraValuesXml()));
    vxtest::pump_for(200);
    EXPECT_EQ((Kinds{"open", "loading", "close"}), owner->Kinds());
}

TEST_F(IoXmlObjectTest, HandlerMayStartTheNextRequestFromOnOpen) {
    owner->Then = [this](const sdktest::XmlSeen &s) {
        if (s.Kind == "open") xml->LoadValuesXml(sdktest::VelmoraValuesXml());
    };
    // Held, the worker cannot finish the load before the check below.
    gate->Hold();
    ASSERT_EQ(0, xml->Open());
    EXPECT_EQ(2, xml->State.load());
    gate->Release();
    ASSERT_TRUE(WaitFor("values"));
    EXPECT_EQ((Kinds{"open", "loading", "values"}), owner->Kinds());
}

TEST_F(IoXmlObjectTest, RefusalOfAStoppedLibraryIsAnErrorEvent) {
    ASSERT_EQ(0, xml->Open());
    // The wizard's unload routine forces the library down under live objects.
    vxxml_count_ref2zero();
    vxxml_uninit();
    EXPECT_EQ(-1, xml->LoadValues());
    EXPECT_EQ((Kinds{"open", "error:2"}), owner->Kinds());
    EXPECT_EQ(40, owner->Last("error").Error.SdkCode);
    EXPECT_EQ(1, xml->State.load());
    // A refused close is operation 1 with the connection's record; the
    // object keeps its connection for a later try.
    int id = xml->ConnectionId;
    EXPECT_EQ(-1, xml->Close());
    EXPECT_EQ((Kinds{"open", "error:2", "error:1"}), owner->Kinds());
    EXPECT_EQ(40, owner->Last("error").Error.SdkCode);
    EXPECT_EQ(1, xml->State.load());
    EXPECT_EQ(id, xml->ConnectionId);
    // The object still dies cleanly (TearDown).
}

TEST(IoXmlWindow, OneWindowFromTheFirstToTheLastObject) {
    EXPECT_EQ(nullptr, TIoXml::CurrentWindow());
    std::unique_ptr<TIoXml> a(new TIoXml(&OwnerTag));
    HWND first = TIoXml::CurrentWindow();
    ASSERT_NE(nullptr, first);
    std::unique_ptr<TIoXml> b(new TIoXml(&OwnerTag));
    EXPECT_EQ(first, TIoXml::CurrentWindow());
    a.reset();
    EXPECT_EQ(first, TIoXml::CurrentWindow());
    {
        XmlOwner ob(*b);
        ASSERT_EQ(0, b->Open());
        ASSERT_EQ(0, b->LoadValuesXml(sdktest::VelmoraValuesXml()));
        ASSERT_TRUE(vxtest::pump_until([&] { return ob.Count("values") == 1; }, 10000));
    }
    b.reset();
    EXPECT_EQ(nullptr, TIoXml::CurrentWindow());

    // A new object makes a new window, and its events arrive through it.
    TIoXml c(&OwnerTag);
    ASSERT_NE(nullptr, TIoXml::CurrentWindow());
    XmlOwner oc(c);
    ASSERT_EQ(0, c.Open());
    ASSERT_EQ(0, c.LoadValuesXml(sdktest::KorvaneValuesXml()));
    ASSERT_TRUE(vxtest::pump_until([&] { return oc.Count("values") == 1; }, 10000));
    EXPECT_EQ("Boiler I/O", oc.Details.Name);
}

TEST(IoXmlLibrary, FirstObjectStartsAndLastStopsTheLibrary) {
    {
        TIoXml only(&OwnerTag);
        // Running: a further start is only counted.
        EXPECT_EQ(-1, vxxml_init());
        EXPECT_EQ(-1, vxxml_uninit());
    }
    // Stopped: a start is a real start.
    EXPECT_EQ(0, vxxml_init());
    EXPECT_EQ(0, vxxml_uninit());
    // And a new object starts it again; Open works.
    TIoXml again(&OwnerTag);
    EXPECT_EQ(0, again.Open());
}

// Counts how often handlers are deleted.
struct CountingHandler : vxlapi::TEventCustom {
    explicit CountingHandler(int *deleted, int *called) : Deleted(deleted), Called(called) {}
    ~CountingHandler() override { ++*Deleted; }
    void Invoke(vxlapi::TEventArgs &) override { ++*Called; }
    int *Deleted;
    int *Called;
};

TEST(IoXmlSlots, SlotsOwnTheirHandlers) {
    int deletedA = 0, deletedB = 0, called = 0;
    {
        TIoXml xml(&OwnerTag);
        CountingHandler *a = new CountingHandler(&deletedA, &called);
        xml.SetOnOpen(a);
        xml.SetOnOpen(a); // the same one stays alive
        EXPECT_EQ(0, deletedA);
        xml.SetOnOpen(new CountingHandler(&deletedB, &called));
        EXPECT_EQ(1, deletedA);
        xml.SetOnOpen(nullptr); // empties the slot
        EXPECT_EQ(1, deletedB);
        ASSERT_EQ(0, xml.Open());
        EXPECT_EQ(0, called);
        xml.SetOnClose(new CountingHandler(&deletedA, &called));
    }
    // The object deletes what its slots hold.
    EXPECT_EQ(2, deletedA);
    EXPECT_EQ(0, called); // nothing bound fired; the destructor closes silently
}

} // namespace
