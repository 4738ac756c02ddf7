// The main form's flows against simulated devices: the search and the grid
// it fills, the details page, addition by address and the UDP setup with its
// new search. Each flow runs its waiting box's loop inside the call, as a
// click would, so every call here returns when the flow is over.
#include <gtest/gtest.h>

#include "Udpsetupf.h"
#include "Waitingf.h"
#include "support/mainf_fixture.h"
#include "vxsim.h"

namespace {

using mainftest::MainFormTest;
typedef std::vector<std::string> Texts;

class FlowTest : public MainFormTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(vxsim::in_test_network()) << vxsim::kNotInTestNetwork;
        MainFormTest::SetUp();
    }
    void Start() {
        std::string err;
        ASSERT_TRUE(Sim.start(&err)) << err;
    }
    int Add(uint8_t type, const std::string &name, int typeNumber = -1) {
        vxsim::DeviceConfig c;
        c.type_code = type;
        c.name = name;
        if (type == 31) {
            c.model = "Extended " + name;
            c.type_number = typeNumber;
        }
        return Sim.add_device(c);
    }
    // A search as the button starts it; records what the waiting box said.
    void Search() {
        WaitTexts.clear();
        TTimer watch(nullptr);
        watch.SetInterval(20);
        watch.SetEnabled(true);
        watch.OnTimer = [this](TObject *) {
            if (WaitingForm != nullptr) WaitTexts.push_back(WaitingForm->Label1->GetCaption());
        };
        Form->SearchBitBtnClick(Form->SearchBitBtn);
        EXPECT_EQ(WaitingForm, nullptr) << "the box is gone when the flow ends";
        Settle();
    }
    // What the main form's loop would do next: free the boxes that closed.
    static void Settle() { Application->ProcessMessages(); }
    // The grid row that shows this device, or -1.
    int RowOf(int device) const {
        std::string mac = Sim.device(device).mac_text();
        for (int r = 1; r < Grid->GetRowCount(); r++)
            if (Grid->GetCell(2, r) == mac) return r;
        return -1;
    }
    int UdpsIndexOf(int device) const {
        std::string mac = Sim.device(device).mac_text();
        for (int i = 0; i < Form->Udps->GetCount(); i++) {
            vxlapi::TUdpsDevice d;
            if (Form->Udps->GetDevice(i, &d) == 0 && d.MAC == mac) return i;
        }
        return -1;
    }
    void Select(int row) {
        Grid->SetRow(row);
        Form->StringGridClick(Grid);
    }
    // A timer that runs f once from whichever loop runs next.
    struct Later {
        TTimer Timer{nullptr};
        Later(std::function<void()> f, unsigned ms = 50) {
            Timer.SetEnabled(false);
            Timer.SetInterval(ms);
            Timer.OnTimer = [this, f](TObject *) {
                Timer.SetEnabled(false);
                f();
            };
        }
    };

    vxsim::Simulator Sim;
    std::vector<std::string> WaitTexts;
};

TEST_F(FlowTest, SearchListsTheListedTypesInColumns) {
    int hall = Add(3, "Hall");
    int skipped = Add(5, "Type five");
    int store = Add(6, "Store");
    int extListed = Add(31, "Ext listed", 0x010E);
    int extSkipped = Add(31, "Ext skipped", 0x0105);
    Start();
    Form->ManualDevices.push_back({"Added", "", "10.0.0.9", 80, "By host", 1});
    Form->SelDevEdit1->SetText("10.0.0.1:80");

    Search();
    EXPECT_FALSE(WaitTexts.empty());
    if (!WaitTexts.empty()) {
        EXPECT_EQ(WaitTexts.front(), "Searching devices...");
    }
    EXPECT_EQ(Form->SelDevEdit1->GetText(), "None");
    EXPECT_FALSE(Form->GridActive);
    EXPECT_EQ(Form->GetActiveControl(), Grid);

    EXPECT_EQ(Grid->GetRowCount(), 5) << "three listed search results and the added device";
    EXPECT_EQ(RowOf(skipped), -1);
    EXPECT_EQ(RowOf(extSkipped), -1);
    for (int device : {hall, store, extListed}) {
        vxsim::DeviceState st = Sim.device(device);
        int r = RowOf(device);
        ASSERT_GE(r, 1) << st.config.name;
        std::string model = device == extListed ? "Extended Ext listed" : "";
        Texts row = Row(r);
        EXPECT_EQ(row[0], "0");
        EXPECT_EQ(row[1], st.config.name);
        EXPECT_EQ(row[3], st.config.ip + ":80");
        EXPECT_EQ(row[4], "Change IP");
        if (!model.empty()) {
            EXPECT_EQ(row[5], model);
        }
        EXPECT_FALSE(row[5].empty());
        EXPECT_EQ(row[6], std::to_string(UdpsIndexOf(device)));
        EXPECT_EQ(Form->GetSearchIndex(r), UdpsIndexOf(device));
    }
    EXPECT_EQ(Row(4), Texts({"0", "Added", "", "10.0.0.9:80", "Manually", "By host", "1000"}));

    // A ticked search result: the address and "Change IP" are links.
    int r = RowOf(hall);
    ClickCell(0, r);
    ASSERT_EQ(Grid->GetCell(0, r), "1");
    Grid->PaintTo(nullptr, TPoint(0, 0));
    for (int col : {3, 4}) {
        bool link = false;
        TRect cell = Grid->CellRect(col, r);
        for (const TCanvasOp &op : Grid->Canvas->GetOps())
            if (op.Op == TCanvasOp::TextOut && op.Text == Grid->GetCell(col, r) &&
                cell.Contains(TPoint(op.Rect.Left, op.Rect.Top)))
                link = ColorToText(op.FontColor) == "2E78C3" && op.FontStyle.Contains(fsUnderline);
        EXPECT_TRUE(link) << "column " << col;
    }
    // A click selects the device as the search found it.
    Select(r);
    EXPECT_EQ(Form->SelDevEdit1->GetText(), Sim.device(hall).config.ip + ":80");
}

TEST_F(FlowTest, SearchThatFindsNothingLeavesOneEmptyRow) {
    int a = Add(3, "A");
    Start();
    Search();
    ASSERT_GE(RowOf(a), 1);
    vxsim::Faults silent;
    silent.no_answer = true;
    Sim.set_fault(a, silent);
    Search();
    EXPECT_EQ(Grid->GetRowCount(), 2);
    EXPECT_EQ(Row(1), Texts(7, ""));
    EXPECT_EQ(Form->GetSearchIndex(1), -1);
    EXPECT_EQ(Form->GetManualIndex(1), -1);
}

// Another object's request holds the library: the form's search is refused
// inside the call, no box opens, and the grid stays emptied.
TEST_F(FlowTest, RefusedSearchLeavesTheGridEmpty) {
    int a = Add(3, "A");
    Start();
    Search();
    ASSERT_GE(RowOf(a), 1);
    Select(RowOf(a));
    ASSERT_NE(Form->SelDevEdit1->GetText(), "None");

    int owner = 0;
    vxlapi::TUdps other(&owner);
    ASSERT_EQ(other.Search(), 0);
    Search();
    EXPECT_TRUE(WaitTexts.empty()) << "no waiting box";
    EXPECT_EQ(Grid->GetRowCount(), 2);
    EXPECT_EQ(Row(1), Texts(7, ""));
    EXPECT_EQ(Form->SelDevEdit1->GetText(), "None");
    EXPECT_EQ(Form->Udps->GetStatus(), 0);
    ASSERT_TRUE(vxsim::wait_until([&] { return other.GetCount() != -2; }, 20000));
    Settle();
}

// A setup that the library refuses (another object's setup runs) closes the
// dialog at once; the dialog's values are not sent.
TEST_F(FlowTest, RefusedSetupClosesTheDialog) {
    int a = Add(3, "A");
    Start();
    Search();
    int r = RowOf(a);
    ASSERT_GE(r, 1);
    ClickCell(0, r);
    std::string before = Sim.device(a).config.ip;

    int owner = 0;
    vxlapi::TUdps other(&owner);
    ASSERT_EQ(other.Search(), 0);
    ASSERT_TRUE(vxsim::wait_until([&] { return other.GetCount() > 0; }, 20000));
    Settle();
    vxlapi::TUdpsDevice same;
    ASSERT_EQ(other.GetDevice(0, &same), 0);
    bool shown = false;
    Later apply([&] {
        ASSERT_NE(UdpSetupForm, nullptr);
        shown = true;
        UdpSetupForm->IPEdit->SetText(std::string(getenv("VX_NET_DEVICE_PREFIX")) + "99");
        ASSERT_EQ(other.Setup(0, &same), 0);
        UdpSetupForm->ApplyBitBtnWithColor->Click();
    });
    apply.Timer.SetEnabled(true);
    ClickCell(4, r);
    Settle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(UdpSetupForm, nullptr);
    EXPECT_EQ(WaitingForm, nullptr);
    EXPECT_EQ(Form->Udps->GetStatus(), 0);
    ASSERT_TRUE(vxsim::wait_until([&] { return other.GetStatus() == 0; }, 20000));
    Settle();
    EXPECT_EQ(Sim.device(a).setups, 1) << "only the other object's";
    EXPECT_EQ(Sim.device(a).config.ip, before);
}

TEST_F(FlowTest, TwentyDevicesNarrowTheModelColumnOnce) {
    for (int i = 0; i < 20; i++) Add(i % 2 ? 10 : 14, "D" + std::to_string(i));
    Start();
    Search();
    EXPECT_EQ(Grid->GetRowCount(), 21);
    EXPECT_EQ(Grid->GetColWidth(5), 119);
    Search();
    EXPECT_EQ(Grid->GetColWidth(5), 119) << "every filling starts from the loaded width";
}

TEST_F(FlowTest, DetailsOfBothFamiliesAndOfAnUnknownModel) {
    const struct {
        uint8_t type;
        int number;
        const char *family;
        bool velmora, korvane;
    } cases[] = {{3, -1, "Velmora family", true, false},
                 {2, -1, "Korvane family", false, true},
                 {31, 33, "-", false, false},
                 {31, 50, "-", false, false}};
    std::vector<int> devices;
    for (const auto &c : cases) devices.push_back(Add(c.type, "Dev", c.number));
    Start();
    Search();
    for (size_t i = 0; i < devices.size(); i++) {
        const auto &c = cases[i];
        vxsim::DeviceState st = Sim.device(devices[i]);
        SCOPED_TRACE(st.config.ip);
        int r = RowOf(devices[i]);
        if (c.type == 31 && c.number == 33) {
            // Not a listed type (33 & 0xFF): shown through a manual row.
            ASSERT_EQ(r, -1);
            Form->ManualDevices.push_back({"", "", st.config.ip, 80, "", 1});
            Form->FillDeviceGrid();
            r = Grid->GetRowCount() - 1;
        } else if (c.type == 31) {
            ASSERT_EQ(r, -1);
            continue;
        }
        ASSERT_GE(r, 1);
        Select(r);
        Form->StringGridDblClick(Grid);
        Settle();
        EXPECT_EQ(Form->PageControl->GetActivePageIndex(), 2);
        EXPECT_EQ(Form->GetCaption(), "Installation Wizard - Device Details");
        EXPECT_EQ(Form->FamilyLabel->GetCaption(), c.family);
        EXPECT_EQ(Form->VelmoraImage1->GetVisible(), c.velmora);
        EXPECT_EQ(Form->KorvaneImage1->GetVisible(), c.korvane);
        EXPECT_EQ(Form->IPLabel->GetCaption(), st.config.ip);
        EXPECT_EQ(Form->MACLabel->GetCaption(), st.mac_text());
        EXPECT_EQ(Form->WEBLabel->GetCaption(), st.config.ip + ":80");
        EXPECT_EQ(Form->TelnetLabel->GetCaption(), st.config.ip + ":23");
        EXPECT_EQ(Form->TrapALabel->GetCaption(), "10.200.0.1:162");
        EXPECT_EQ(Form->TrapBLabel->GetCaption(), "-");
        EXPECT_EQ(Form->SelDevEdit2->GetText(), st.config.ip + ":80");
        EXPECT_EQ(Form->DetailsXml->State, 0) << "the connection is closed again";
        Form->Prev2BitBtnClick(Form->Prev2BitBtn);
        EXPECT_EQ(Form->PageControl->GetActivePageIndex(), 1);
        EXPECT_EQ(Form->GetCaption(), "Installation Wizard - Select Device");
        EXPECT_EQ(Form->GetActiveControl(), Grid);
    }
}

TEST_F(FlowTest, ReloadTwiceAndAFailedDownload) {
    int a = Add(3, "Reloaded");
    Start();
    Search();
    Select(RowOf(a));
    Form->StringGridDblClick(Grid);
    Settle();
    ASSERT_EQ(Form->NameLabel->GetCaption(), "Reloaded");
    Sim.set_name(a, "Renamed");
    Form->ReloadBitBtnClick(Form->ReloadBitBtn);
    Settle();
    Form->ReloadBitBtnClick(Form->ReloadBitBtn);
    Settle();
    EXPECT_EQ(Form->NameLabel->GetCaption(), "Renamed");
    int gets = 0;
    for (const vxsim::HttpRequest &rq : Sim.requests(a))
        if (rq.method == "GET" && rq.path == "/setup.xml") gets++;
    EXPECT_EQ(gets, 3);

    // The download fails: the page stays with every value "-".
    vxsim::Faults broken;
    broken.http_status = 500;
    Sim.set_fault(a, broken);
    Form->ReloadBitBtnClick(Form->ReloadBitBtn);
    Settle();
    EXPECT_EQ(Form->PageControl->GetActivePageIndex(), 2);
    EXPECT_EQ(Form->NameLabel->GetCaption(), "-");
    EXPECT_EQ(Form->FamilyLabel->GetCaption(), "-");
    EXPECT_FALSE(Form->VelmoraImage1->GetVisible());
    EXPECT_EQ(WaitingForm, nullptr);
    EXPECT_EQ(Form->DetailsXml->State, 0);

    // Enter in the grid and the popup item open the details like a double click.
    Sim.set_fault(a, vxsim::Faults());
    Form->Prev2BitBtnClick(Form->Prev2BitBtn);
    WORD enter = VK_RETURN;
    Form->StringGridKeyDown(Grid, enter, TShiftState());
    Settle();
    EXPECT_EQ(Form->NameLabel->GetCaption(), "Renamed");
    Form->Prev2BitBtnClick(Form->Prev2BitBtn);
    Form->ClearDetails();
    Form->DetailsPopupMenuClick(Form->DetailsPopupMenu);
    Settle();
    EXPECT_EQ(Form->NameLabel->GetCaption(), "Renamed");
    // A row without an index opens nothing.
    Form->Prev2BitBtnClick(Form->Prev2BitBtn);
    Form->ClearDetails();
    Grid->SetRowCount(Grid->GetRowCount() + 1);
    Select(Grid->GetRowCount() - 1);
    Form->StringGridDblClick(Grid);
    Settle();
    EXPECT_EQ(Form->PageControl->GetActivePageIndex(), 1);
    EXPECT_EQ(Form->NameLabel->GetCaption(), "-");
}

// A refill leaves row 1 current with no device selected ("None"), and a
// right press on the current row selects nothing: Enter, or the popup item
// after such a press, still opens the details of the row's own device, and
// Finish there ticks the device shown.
TEST_F(FlowTest, DetailsWithoutAClickAreOfTheCurrentRowsDevice) {
    Add(3, "First");
    Add(2, "Second");
    Start();
    const struct {
        const char *Way;
        std::function<void()> Open;
    } cases[] = {
        {"Enter",
         [this] {
             WORD enter = VK_RETURN;
             Form->StringGridKeyDown(Grid, enter, TShiftState());
         }},
        {"popup item", [this] { Form->DetailsPopupMenuClick(Form->DetailsPopupMenu); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Way);
        Search();
        ASSERT_EQ(Grid->GetRow(), 1);
        ASSERT_EQ(Form->SelDevEdit1->GetText(), "None");
        c.Open();
        Settle();
        EXPECT_EQ(Form->PageControl->GetActivePageIndex(), 2);
        EXPECT_EQ(Form->NameLabel->GetCaption(), Grid->GetCell(1, 1));
        EXPECT_EQ(Form->SelDevEdit2->GetText(), Grid->GetCell(3, 1));
        Form->Finish2BitBtnClick(Form->Finish2BitBtn);
        EXPECT_EQ(Form->GetSelectionState(Grid->GetCell(3, 1), Grid->GetCell(2, 1)), "1");
        Form->ClearSelection();
        Form->Prev2BitBtnClick(Form->Prev2BitBtn);
    }
}

TEST_F(FlowTest, AddingARemoteDevice) {
    int a = Add(3, "Remote hall");
    int b = Add(2, "Remote store");
    Start();
    vxsim::DeviceState sa = Sim.device(a), sb = Sim.device(b);
    auto valuesGets = [&](int d) {
        int n = 0;
        for (const vxsim::HttpRequest &rq : Sim.requests(d))
            if (rq.path == "/values.xml") n++;
        return n;
    };
    Form->FillDeviceGrid();

    // Blanks around the host and the port go.
    Form->ManualAddressEdit->SetText("  " + sa.config.ip + " : 80  ");
    Form->AddDeviceBitBtnClick(Form->AddDeviceBitBtn);
    Settle();
    ASSERT_EQ(Form->ManualDevices.size(), 1u);
    Texts row = Row(1);
    EXPECT_EQ(Texts(row.begin(), row.begin() + 5),
              Texts({"0", "Remote hall", sa.mac_text(), sa.config.ip + ":80", "Remote"}));
    EXPECT_FALSE(row[5].empty()) << "the device title as the model";
    EXPECT_EQ(row[6], "1000");
    EXPECT_EQ(Form->ManualDevices[0].Manual, 0);
    EXPECT_EQ(Form->RemoteXml->State, 0);
    EXPECT_EQ(Form->GetActiveControl(), Grid);

    // Listed already: nothing happens, not even a request.
    int before = valuesGets(a);
    Form->ManualAddressEdit->SetText(sa.config.ip + ":80");
    Form->AddDeviceBitBtnClick(Form->AddDeviceBitBtn);
    Settle();
    EXPECT_EQ(valuesGets(a), before);
    EXPECT_EQ(Form->ManualDevices.size(), 1u);
    // Text without a colon: the whole text as host, port 80.
    Form->ManualAddressEdit->SetText(sb.config.ip);
    Form->AddDeviceBitBtnClick(Form->AddDeviceBitBtn);
    Settle();
    ASSERT_EQ(Form->ManualDevices.size(), 2u);
    EXPECT_EQ(Form->ManualDevices[1].Address, sb.config.ip);
    EXPECT_EQ(Form->ManualDevices[1].Port, 80);
    EXPECT_EQ(Grid->GetCell(GridIndexColumn, 2), "1001");

    // The comparison with the list ignores case.
    Form->ManualDevices.push_back({"", "", "Host.Example", 80, "", 1});
    Form->FillDeviceGrid();
    Form->ManualAddressEdit->SetText("host.EXAMPLE:80");
    Form->AddDeviceBitBtnClick(Form->AddDeviceBitBtn);
    Settle();
    EXPECT_EQ(Form->ManualDevices.size(), 3u);
    EXPECT_EQ(Form->RemoteXml->State, 0);

    // A port that is not a number: the conversion message, the field's text
    // selected (the focus goes there when the form shows); nothing opened.
    const std::string web = sb.config.ip + ":web";
    Form->ManualAddressEdit->SetText(web);
    testing::internal::CaptureStdout();
    Form->AddDeviceBitBtnClick(Form->AddDeviceBitBtn);
    Settle();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "message: 'web' is not a valid integer value\n");
    EXPECT_EQ(Form->ManualAddressEdit->GetSelText(), web);
    EXPECT_EQ(Form->RemoteXml->Host, sb.config.ip);
    EXPECT_EQ(Form->RemoteXml->State, 0);
    EXPECT_EQ(Form->ManualDevices.size(), 3u);

    // No device at the address: nothing is added, and the message names
    // the address and what the connection reported.
    const std::string nobody = std::string(getenv("VX_NET_DEVICE_PREFIX")) + "200";
    Form->ManualAddressEdit->SetText(nobody + ":80");
    testing::internal::CaptureStdout();
    Form->AddDeviceBitBtnClick(Form->AddDeviceBitBtn);
    Settle();
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said.rfind("message: No device could be added at " + nobody + ":80: ", 0), 0u)
        << said;
    EXPECT_EQ(Form->ManualDevices.size(), 3u);
    EXPECT_EQ(Grid->GetRowCount(), 4);
    EXPECT_EQ(WaitingForm, nullptr);
    EXPECT_EQ(Form->RemoteXml->State, 0);
}

TEST_F(FlowTest, SetupSendsAndSearchesAgain) {
    int a = Add(3, "Before");
    int b = Add(2, "Other");
    Start();
    Search();
    int r = RowOf(a);
    ASSERT_GE(r, 1);
    ClickCell(0, r);
    ClickCell(0, RowOf(b));
    const std::string mac = Sim.device(a).mac_text();
    const std::string otherEntry =
        Sim.device(b).config.ip + ":80:" + Sim.device(b).mac_text() + "=1";

    // Cancel sends nothing and frees the dialog.
    std::string shownIP, shownCaption;
    Later cancel([&] {
        ASSERT_NE(UdpSetupForm, nullptr);
        shownIP = UdpSetupForm->IPEdit->GetText();
        shownCaption = UdpSetupForm->GetCaption();
        UdpSetupForm->CancelBitBtnWithColor->Click();
    });
    cancel.Timer.SetEnabled(true);
    ClickCell(4, r);
    Settle();
    EXPECT_EQ(UdpSetupForm, nullptr);
    EXPECT_EQ(shownIP, Sim.device(a).config.ip);
    EXPECT_EQ(shownCaption, Grid->GetCell(5, r));
    EXPECT_EQ(Sim.device(a).setups, 0);

    // Apply: the setup box, then a new search inside it; the grid lists the
    // device at its new address, still ticked: its entry followed it and
    // kept its place.
    std::string next = std::string(getenv("VX_NET_DEVICE_PREFIX")) + "77";
    Later apply([&] {
        ASSERT_NE(UdpSetupForm, nullptr);
        UdpSetupForm->IPEdit->SetText(next);
        UdpSetupForm->ApplyBitBtnWithColor->Click();
    });
    std::vector<std::string> boxes;
    TTimer watch(nullptr);
    watch.SetInterval(50);
    watch.SetEnabled(true);
    watch.OnTimer = [&](TObject *) {
        if (WaitingForm && (boxes.empty() || boxes.back() != WaitingForm->Label1->GetCaption()))
            boxes.push_back(WaitingForm->Label1->GetCaption());
    };
    apply.Timer.SetEnabled(true);
    ClickCell(4, r);
    Settle();
    watch.SetEnabled(false);
    EXPECT_EQ(UdpSetupForm, nullptr);
    EXPECT_EQ(WaitingForm, nullptr);
    EXPECT_EQ(boxes, Texts({"Sending new setup...", "Searching devices..."}));
    EXPECT_EQ(Sim.device(a).setups, 1);
    EXPECT_EQ(Sim.device(a).config.ip, next);
    r = RowOf(a);
    ASSERT_GE(r, 1);
    EXPECT_EQ(Grid->GetCell(3, r), next + ":80");
    EXPECT_EQ(Grid->GetCell(0, r), "1");
    EXPECT_EQ(SelectionEntries(), Texts({next + ":80:" + mac + "=1", otherEntry}));
}

// The other ways a setup ends: a new port moves the entry as a new address
// does; a device the new search does not find keeps its entry as it was.
TEST_F(FlowTest, SetupToANewPortOrOutOfSight) {
    const struct {
        const char *Name;
        bool Silent; // the device no longer answers the search
        int Device;
    } cases[] = {{"new port", false, Add(3, "Moved")}, {"not found again", true, Add(3, "Gone")}};
    Start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const int a = c.Device;
        Form->ClearSelection();
        Search();
        int r = RowOf(a);
        ASSERT_GE(r, 1);
        ClickCell(0, r);
        const std::string before = Grid->GetCell(3, r), mac = Grid->GetCell(2, r);
        Later apply([&] {
            ASSERT_NE(UdpSetupForm, nullptr);
            UdpSetupForm->PortEdit->SetText("8080");
            if (c.Silent) {
                vxsim::Faults silent;
                silent.no_answer = true;
                Sim.set_fault(a, silent);
            }
            UdpSetupForm->ApplyBitBtnWithColor->Click();
        });
        apply.Timer.SetEnabled(true);
        ClickCell(4, r);
        Settle();
        ASSERT_EQ(Sim.device(a).setups, 1);
        EXPECT_EQ(Sim.device(a).config.http_port, 8080);
        const std::string ip = Sim.device(a).config.ip;
        if (c.Silent) {
            EXPECT_EQ(RowOf(a), -1);
            EXPECT_EQ(SelectionEntries(), Texts({before + ":" + mac + "=1"}));
        } else {
            r = RowOf(a);
            ASSERT_GE(r, 1);
            EXPECT_EQ(Grid->GetCell(3, r), ip + ":8080");
            EXPECT_EQ(Grid->GetCell(0, r), "1");
            EXPECT_EQ(SelectionEntries(), Texts({ip + ":8080:" + mac + "=1"}));
        }
    }
}

} // namespace
