// TIoXml against simulated devices in the private test network: documents,
// the errors of dead and unauthorised devices, setup changes and their
// snippets, and closing with a network job in flight.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ioxml_object.h"
#include "support/ioxml_locale.h"
#include "support/ioxml_owner.h"
#include "support/xmlread_docs.h"
#include "vxsim.h"

namespace {

using sdktest::XmlOwner;
using vxlapi::TIoXml;
typedef std::vector<std::string> Kinds;

int OwnerTag;

enum { Velmora, Korvane, Guarded, Broken, Stalled, DeviceCount };

class IoXmlDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
        sim = new vxsim::Simulator();
        vxsim::DeviceConfig velmora;
        velmora.values_xml = sdktest::VelmoraValuesXml();
        velmora.setup_xml = sdktest::VelmoraSetupXml();
        sim->add_device(velmora);
        vxsim::DeviceConfig korvane;
        korvane.values_xml = sdktest::KorvaneValuesXml();
        korvane.setup_xml = sdktest::KorvaneSetupXml();
        sim->add_device(korvane);
        vxsim::DeviceConfig guarded;
        guarded.setup_xml = sdktest::VelmoraSetupXml();
        // Credentials of 99 characters: the longest the library carries.
        guarded.get_user = guarded.set_user = std::string(99, 'u');
        guarded.get_password = guarded.set_password = std::string(99, 'p');
        sim->add_device(guarded);
        sim->add_device(); // Broken
        sim->add_device(); // Stalled
        std::string err;
        ASSERT_TRUE(sim->start(&err)) << err;
        vxsim::Faults broken;
        broken.http_status = 500;
        sim->set_fault(Broken, broken);
        vxsim::Faults stalled;
        stalled.stall_ms = -1;
        sim->set_fault(Stalled, stalled);
    }
    static void TearDownTestSuite() {
        delete sim;
        sim = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(nullptr, sim);
        xml.reset(new TIoXml(&OwnerTag));
        owner.reset(new XmlOwner(*xml));
    }
    void TearDown() override {
        xml.reset();
        owner.reset();
    }

    void OpenDevice(int i, int port = 0) {
        vxsim::DeviceState d = sim->device(i);
        xml->Host = d.config.ip;
        xml->Port = port ? port : d.config.http_port;
        ASSERT_EQ(0, xml->Open());
    }
    bool WaitFor(const char *kind, int n = 1) {
        return vxtest::pump_until([&] { return owner->Count(kind) >= n; }, 20000);
    }
    bool WaitEnd(int n = 1) {
        return vxtest::pump_until(
            [&] {
                return owner->Count("values") + owner->Count("setup") + owner->Count("sent") +
                           owner->Count("error") >=
                       n;
            },
            20000);
    }

    static vxsim::Simulator *sim;
    std::unique_ptr<TIoXml> xml;
    std::unique_ptr<XmlOwner> owner;
};

vxsim::Simulator *IoXmlDeviceTest::sim = nullptr;

// The whole flow on an owner thread of its own, which runs the message loop:
// the hidden window is that thread's, and so are all events.
TEST_F(IoXmlDeviceTest, OwnerThreadLoadsValuesAndSetupOfBothFamilies) {
    xml.reset();
    owner.reset();
    struct Result {
        Kinds kinds;
        bool sameThread = true;
        vxlapi::TXmlGlobal values, setup;
        std::string host;
        int port = 0;
    };
    struct Case {
        int device;
        const char *name;
        uint8_t family;
        const char *setupIp;
        int trapCount;
    } cases[] = {{Velmora, "Server room & UPS", 0, "10.200.1.7", 3},
                 {Korvane, "Boiler I/O", 1, "10.200.1.20", 4}};
    for (const Case &c : cases) {
        vxsim::DeviceState d = sim->device(c.device);
        std::promise<Result> done;
        std::thread t([&] {
            Result r;
            TIoXml x(&OwnerTag);
            XmlOwner o(x);
            x.Host = d.config.ip;
            x.Port = d.config.http_port;
            if (x.Open() == 0 && x.LoadValues() == 0 &&
                vxtest::pump_until([&] { return o.Count("values") + o.Count("error") > 0; },
                                   20000)) {
                r.values = o.Details;
                r.host = o.Host;
                r.port = o.Port;
                if (x.LoadSetup() == 0)
                    vxtest::pump_until([&] { return o.Count("setup") + o.Count("error") > 0; },
                                       20000);
                r.setup = o.Details;
            }
            r.kinds = o.Kinds();
            for (const sdktest::XmlSeen &s : o.Events())
                r.sameThread = r.sameThread && s.Thread == std::this_thread::get_id();
            done.set_value(r);
        });
        Result r = done.get_future().get();
        t.join();
        EXPECT_EQ((Kinds{"open", "loading", "connected:2", "values", "loading", "connected:3",
                         "setup:3"}),
                  r.kinds);
        EXPECT_TRUE(r.sameThread);
        EXPECT_EQ(d.config.ip, r.host);
        EXPECT_EQ(d.config.http_port, r.port);
        EXPECT_EQ(c.name, r.values.Name);
        EXPECT_EQ(c.family, r.values.Family);
        EXPECT_EQ(d.config.ip, r.values.IP);
        EXPECT_EQ(c.name, r.setup.Name);
        EXPECT_EQ(c.family, r.setup.Family);
        EXPECT_EQ(c.setupIp, r.setup.IP);
        EXPECT_EQ(c.trapCount, r.setup.TrapDestCount);
    }
}

// Records only the document event: every other message is still posted,
// and its block freed without a handler (the leak checker watches this).
struct ValuesOnly {
    void Loaded(vxlapi::TIoXmlValuesEventArgs &args) {
        Name = args.Values->Root_Agent_DeviceName;
        ++Count;
    }
    std::string Name;
    int Count = 0;
};

TEST_F(IoXmlDeviceTest, UnboundSlotsDropTheirMessages) {
    xml.reset(new TIoXml(&OwnerTag));
    ValuesOnly only;
    xml->SetOnValuesLoaded(new vxlapi::EventHandler<ValuesOnly, vxlapi::TIoXmlValuesEventArgs>(
        &only, &ValuesOnly::Loaded));
    vxsim::DeviceState d = sim->device(Korvane);
    xml->Host = d.config.ip;
    xml->Port = d.config.http_port;
    ASSERT_EQ(0, xml->Open());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(0, xml->LoadValues());
        ASSERT_TRUE(vxtest::pump_until([&] { return only.Count == i; }, 20000));
    }
    EXPECT_EQ("Boiler I/O", only.Name);
    // So do a setup's messages.
    ASSERT_EQ(0, xml->LoadSetup());
    ASSERT_TRUE(vxtest::pump_until([&] { return xml->State.load() == 1; }, 20000));
    vxtest::pump_for(100);
    EXPECT_EQ(3, only.Count);
}

TEST_F(IoXmlDeviceTest, DeadDeviceGivesTheConnectFailure) {
    OpenDevice(Velmora, 81); // nothing listens there
    ASSERT_EQ(0, xml->LoadSetup());
    ASSERT_TRUE(WaitEnd());
    vxtest::pump_for(50);
    EXPECT_EQ((Kinds{"open", "loading", "error:3"}), owner->Kinds());
    const sdktest::XmlSeen e = owner->Last("error");
    EXPECT_EQ(28, e.Error.SdkCode);
    EXPECT_EQ("Socket connect failure", e.Error.SdkDesc);
    EXPECT_NE(0, e.Error.SysCode);
    EXPECT_FALSE(e.Error.SysDesc.empty());
    // The object takes the next request.
    EXPECT_EQ(1, xml->State.load());
    ASSERT_EQ(0, xml->LoadValues());
    ASSERT_TRUE(WaitEnd(2));
    EXPECT_EQ("error:2", owner->Kinds().back());
}

TEST_F(IoXmlDeviceTest, UnauthorisedDeviceAnswers401) {
    OpenDevice(Guarded);
    ASSERT_EQ(0, xml->LoadSetup());
    ASSERT_TRUE(WaitEnd());
    vxtest::pump_for(50);
    EXPECT_EQ((Kinds{"open", "loading", "connected:3", "error:3"}), owner->Kinds());
    EXPECT_EQ(48, owner->Last("error").Error.SdkCode);
    EXPECT_EQ("HTTP: Unauthorized", owner->Last("error").Error.SdkDesc);
}

TEST_F(IoXmlDeviceTest, CredentialsAreCutTo99Characters) {
    xml->User = std::string(120, 'u');
    xml->Password = std::string(130, 'p');
    OpenDevice(Guarded);
    ASSERT_EQ(0, xml->LoadSetup());
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ("setup:3", owner->Kinds().back());
    EXPECT_EQ("Server room & UPS", owner->Details.Name);
    // The same pair serves the POST.
    ASSERT_EQ(0, xml->SetOutput(151, 1));
    ASSERT_TRUE(WaitEnd(2));
    EXPECT_EQ("sent:5", owner->Kinds().back());
}

struct SnippetCase {
    const char *what;
    int request;
    std::vector<std::string> posted; // pieces the device must have received
};

TEST_F(IoXmlDeviceTest, SetupChangesPostTheirSnippets) {
    sdktest::CommaLocale comma; // numbers must not follow the locale
    OpenDevice(Velmora);
    SnippetCase cases[] = {
        {"output", 5, {"<BinaryOutSet>", "<ID>151</ID>", "<Value>1</Value>"}},
        {"limits",
         6,
         {"<TempRangeSet>", "<Idx>1</Idx>", "<ID>65</ID>", "<Min>-5.0</Min>", "<Max>40.0</Max>"}},
        {"name", 7, {"<BinaryInSet>", "<ID>3</ID>", "<Name>Hall &amp; &lt;door&gt;</Name>"}},
        {"calib", 8, {"<SenSet>", "<ID>66</ID>", "<Calib>-0.5</Calib>"}},
        {"xml", 4, {"<Network>", "<Name>hub-new</Name>"}},
    };
    int n = 0;
    for (const SnippetCase &c : cases) {
        std::string what = c.what;
        int r = what == "output"   ? xml->SetOutput(151, 1)
                : what == "limits" ? xml->SetSensorLimits(65, -5, 40)
                : what == "name"   ? xml->SetName(3, "Hall & <door>")
                : what == "calib"  ? xml->SetCalibration(66, -0.5f)
                                   : xml->SendSetupXml("<Root><Network><Name>hub-new</Name>"
                                                        "</Network></Root>");
        ASSERT_EQ(0, r) << what;
        ++n;
        ASSERT_TRUE(WaitEnd(n)) << what;
        EXPECT_EQ("sent:" + std::to_string(c.request), owner->Kinds().back()) << what;
        // The device answered with its setup, which the event carries.
        EXPECT_EQ("Server room & UPS", owner->Details.Name) << what;
        std::string posted = sim->device(Velmora).posted_setup;
        for (const std::string &piece : c.posted)
            EXPECT_NE(std::string::npos, posted.find(piece))
                << what << ": " << piece << " in " << posted;
    }
}

TEST_F(IoXmlDeviceTest, FailedPostsReportTheirOperation) {
    OpenDevice(Broken);
    ASSERT_EQ(0, xml->SetName(1, "x"));
    ASSERT_TRUE(WaitEnd(1));
    ASSERT_EQ(0, xml->SendSetupXml("<Root><Network><Name>y</Name></Network></Root>"));
    ASSERT_TRUE(WaitEnd(2));
    ASSERT_EQ(0, xml->SetCalibration(65, 1));
    ASSERT_TRUE(WaitEnd(3));
    vxtest::pump_for(50);
    EXPECT_EQ((Kinds{"open", "loading", "connected:7", "error:7", "loading", "connected:4",
                     "error:4", "loading", "connected:8", "error:8"}),
              owner->Kinds());
    EXPECT_EQ(65, owner->Last("error").Error.SdkCode);
    EXPECT_EQ("HTTP: Internal Server Error", owner->Last("error").Error.SdkDesc);
}

TEST_F(IoXmlDeviceTest, CloseWithANetworkJobInFlightCallsNothing) {
    OpenDevice(Stalled);
    ASSERT_EQ(0, xml->LoadValues());
    ASSERT_TRUE(sim->wait_requests(Stalled, 1, 10000));
    vxtest::pump_for(100); // the connect's event is delivered
    ASSERT_EQ(0, xml->Close());
    vxtest::pump_for(300);
    EXPECT_EQ((Kinds{"open", "loading", "connected:2", "close"}), owner->Kinds());
    // Destroying an object whose job is running stops it as well.
    OpenDevice(Stalled);
    ASSERT_EQ(0, xml->LoadSetup());
    ASSERT_TRUE(sim->wait_requests(Stalled, 2, 10000));
    xml.reset(); // without pumping: the connect's message is still queued
    vxtest::pump_for(300);
    EXPECT_EQ((Kinds{"open", "loading", "connected:2", "close", "open", "loading"}),
              owner->Kinds());
}

} // namespace
