// Mouse and keys in the grid: the selected device, the web link and its
// timer, the popup menu's rules and the removal of a device added by
// address. The opener of VX_OPENER records what it is asked to open.
#include "support/mainf_fixture.h"

#include <sys/stat.h>

#include "Udpsetupf.h"
#include "opener_recorder.h"

namespace {

using mainftest::MainFormTest;
using vxtest::OpenerRecorder;
typedef std::vector<std::string> Texts;

const char *const MacA = "02:00:00:00:00:0A";
const char *const MacB = "02:00:00:00:00:0B";

class InputTest : public MainFormTest {
protected:
    void TwoTicked() {
        AddManual("A", MacA, "10.0.0.5", 80, "", 0);
        AddManual("B", MacB, "10.0.0.6", 8080, "", 0);
        Form->AddSelection("10.0.0.5:80", MacA);
        Form->AddSelection("10.0.0.6:8080", MacB);
        Form->FillDeviceGrid();
    }
};

TEST_F(InputTest, ClickSelectsTheRowsDevice) {
    TwoTicked();
    Grid->SetRowCount(4); // row 3: no device
    ClickCell(1, 2);
    EXPECT_EQ(Form->SelectedAddress, "10.0.0.6");
    EXPECT_EQ(Form->SelectedPort, 8080);
    EXPECT_EQ(Form->SelDevEdit1->GetText(), "10.0.0.6:8080");
    EXPECT_EQ(Form->SelDevEdit2->GetText(), "10.0.0.6:8080");
    ClickCell(1, 3);
    EXPECT_EQ(Form->SelDevEdit1->GetText(), "None");
    EXPECT_EQ(Form->SelDevEdit2->GetText(), "None");
    EXPECT_EQ(Form->SelectedAddress, "");

    // A search result that cannot be read (no search has run) and a manual
    // index that names no entry leave the selected device as it is.
    ClickCell(1, 1);
    for (const char *index : {"5", "1007"}) {
        Grid->SetCell(GridIndexColumn, 3, index);
        ClickCell(1, 3);
        EXPECT_EQ(Form->SelDevEdit1->GetText(), "10.0.0.5:80") << index;
        EXPECT_EQ(Form->SelectedAddress, "10.0.0.5") << index;
    }

    // Space activates the grid and selects without ticking.
    Grid->SetRow(1);
    Form->GridActive = false;
    Form->SelDevEdit1->SetText("x");
    Grid->InputKey(VK_SPACE, ' ', TShiftState());
    EXPECT_TRUE(Form->GridActive);
    EXPECT_EQ(Form->SelDevEdit1->GetText(), "10.0.0.5:80");
    EXPECT_EQ(Grid->GetCell(0, 1), "1");
}

TEST_F(InputTest, AddressLinkOpensThePressedDevicesPage) {
    OpenerRecorder opener;
    TwoTicked();
    AddManual("C", "", "10.0.0.7", 80, "", 0); // not ticked
    Form->FillDeviceGrid();

    ClickCell(3, 1);
    EXPECT_TRUE(Form->OpenWebTimer->GetEnabled());
    Form->OpenWebTimer->Tick();
    EXPECT_FALSE(Form->OpenWebTimer->GetEnabled()) << "one shot";
    ASSERT_TRUE(opener.WaitFor(1, 5000));
    EXPECT_EQ(opener.Opened(), Texts({"http://10.0.0.5:80"}));

    // A long press: the timer fires before the release selects the row.
    ClickCell(1, 1);
    PressCell(3, 2);
    EXPECT_EQ(Form->SelectedAddress, "10.0.0.5") << "the press alone selects nothing";
    uint64_t due = Form->OpenWebTimer->DueAt();
    PressCell(3, 2);
    EXPECT_EQ(Form->OpenWebTimer->DueAt(), due) << "a second press does not restart it";
    Form->OpenWebTimer->Tick();
    ReleaseCell(3, 2);
    ASSERT_TRUE(opener.WaitFor(2, 5000));
    EXPECT_EQ(opener.Opened().back(), "http://10.0.0.6:8080");

    // An unticked row's address is no link.
    ClickCell(3, 3);
    EXPECT_FALSE(Form->OpenWebTimer->GetEnabled());
}

TEST_F(InputTest, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    OpenerRecorder opener;
    std::string marker = opener.Dir + "/ran";
    std::string hostile = "x$(touch " + marker + ");touch " + marker;
    TUsedDeviceList list;
    Form->AddUsedDevice(list, hostile, 80);
    Form->FillDeviceGrid();
    Grid->SetRow(1);
    Form->StringGridClick(Grid);
    Form->WebBitBtnClick(Form->WebBitBtn);
    ASSERT_TRUE(opener.WaitFor(1, 5000));
    EXPECT_EQ(opener.Opened(), Texts({"http://" + hostile + ":80"}));
    struct stat st;
    EXPECT_NE(stat(marker.c_str(), &st), 0) << "no shell ran the address";
}

TEST_F(InputTest, PopupMenuOffersRemovalForAddedRowsOnly) {
    AddManual("Remote", MacA, "10.0.0.5", 80, "", 0);
    AddManual("Host", "", "10.0.0.6", 80, "", 1);
    AddManual("Handed", "", "10.0.0.7", 80, "", 1);
    Form->AddSelection("10.0.0.7:80", "");
    TUsedDeviceList list;
    Form->CollectSelected(list);
    Form->FillDeviceGrid();
    Grid->SetRowCount(5); // row 4: an empty row
    Grid->SetCell(4, 4, "");

    const struct {
        int row;
        bool removable;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, true}};
    for (const auto &c : cases) {
        Grid->SetRow(c.row);
        Form->PopupMenuChange(Form->PopupMenu, nullptr, false);
        EXPECT_EQ(Form->RemovePopupMenu->GetEnabled(), c.removable) << "row " << c.row;
        EXPECT_TRUE(Form->DetailsPopupMenu->GetEnabled());
    }
    // A "Change IP" row (a search result) is never removable.
    Grid->SetCell(4, 1, "Change IP");
    Grid->SetRow(1);
    Form->PopupMenuChange(Form->PopupMenu, nullptr, false);
    EXPECT_FALSE(Form->RemovePopupMenu->GetEnabled());
    Form->FillDeviceGrid();

    // Removing the ticked remote device: its entry and row go, the rows
    // after it are renumbered.
    Form->AddSelection("10.0.0.5:80", MacA);
    Form->FillDeviceGrid();
    Grid->SetRow(1);
    Form->RemovePopupMenuClick(Form->RemovePopupMenu);
    EXPECT_EQ(Form->ManualDevices.size(), 2u);
    EXPECT_EQ(Form->GetSelectionState("10.0.0.5:80", MacA), "0");
    EXPECT_EQ(Grid->GetRowCount(), 3);
    EXPECT_EQ(Row(1), Texts({"0", "Host", "", "10.0.0.6:80", "Manually", "", "1000"}));
    EXPECT_EQ(Row(2), Texts({"2", "Handed", "", "10.0.0.7:80", "Manually", "", "1001"}));
    // On a row without a device it does nothing.
    Grid->SetRowCount(4);
    Grid->SetRow(3);
    Form->RemovePopupMenuClick(Form->RemovePopupMenu);
    EXPECT_EQ(Form->ManualDevices.size(), 2u);
}

// After a removal the refill leaves row 1 current, showing another device
// (or none): the selected device follows it, so the details and Finish of
// that row are of the device the row shows, not of the removed one.
TEST_F(InputTest, RemovalSelectsTheDeviceLeftInTheCurrentRow) {
    const struct {
        int devices, removed;
        const char *selected; // "" for none
        const char *shown;
    } cases[] = {
        {3, 1, "10.0.0.2", "10.0.0.2:80"},
        {3, 2, "10.0.0.1", "10.0.0.1:80"},
        {3, 3, "10.0.0.1", "10.0.0.1:80"},
        {1, 1, "", "None"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.devices) + " devices, row " + std::to_string(c.removed));
        Form->ManualDevices.clear();
        for (int i = 1; i <= c.devices; i++)
            AddManual("D" + std::to_string(i), "", "10.0.0." + std::to_string(i), 80, "", 0);
        Form->FillDeviceGrid();
        Grid->SetRow(c.removed);
        Form->StringGridClick(Grid); // as the right press selects the row
        Form->RemovePopupMenuClick(Form->RemovePopupMenu);
        ASSERT_EQ(Grid->GetRow(), 1);
        EXPECT_EQ(Form->SelectedAddress, c.selected);
        EXPECT_EQ(Form->SelDevEdit1->GetText(), c.shown);
        EXPECT_EQ(Form->SelDevEdit2->GetText(), c.shown);
    }
}

// The underlined letter of a button's caption with Alt clicks that button,
// only where the button shows: the pages share letters.
TEST_F(InputTest, AltWithTheUnderlinedLetterClicksTheButtonShown) {
    AddManual("A", MacA, "10.0.0.5", 80, "", 0);
    Form->FillDeviceGrid();
    Form->Show();
    const struct {
        int page;
        char letter;
        int result, pageAfter;
        const char *focus;
    } cases[] = {
        {0, 'C', mrCancel, 0, "Cancel0BitBtn"}, {1, 'F', mrOk, 1, "FinishBitBtn"},
        {1, 'C', mrNone, 1, "StringGrid"},      {2, 'B', mrNone, 1, "StringGrid"},
        {2, 'F', mrOk, 2, "Finish2BitBtn"},     {2, 'Q', mrNone, 2, "StringGrid"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("page ") + std::to_string(c.page) + " Alt+" + c.letter);
        Form->PageControl->SetActivePageIndex(c.page);
        Form->SetModalResult(mrNone);
        Form->SetActiveControl(c.page == 0 ? (TWinControl *)Form->Next0BitBtn : Grid);
        Form->GetActiveControl()->InputKey((WORD)c.letter, (char)tolower(c.letter),
                                           TShiftState() << ssAlt);
        EXPECT_EQ(Form->GetModalResult(), c.result);
        EXPECT_EQ(Form->PageControl->GetActivePageIndex(), c.pageAfter);
        EXPECT_EQ(Form->GetActiveControl()->GetName(), c.focus);
    }
    EXPECT_EQ(Grid->GetCell(0, 1), "1") << "Finish on the details page ticked the row";
    Form->Hide();
}

TEST_F(InputTest, RightPressMakesTheRowCurrentAndOpensTheMenu) {
    TwoTicked();
    Grid->SetRow(1);
    Form->GridActive = false;
    // Headless the menu stays open until an item is chosen or it is closed:
    // close it from the loop it runs.
    TTimer closer(nullptr);
    closer.SetInterval(1);
    closer.OnTimer = [this, &closer](TObject *) {
        if (Form->PopupMenu->IsOpen()) Form->PopupMenu->CloseUp();
        closer.SetEnabled(false);
    };
    closer.SetEnabled(true);
    PressCell(2, 2, mbRight);
    ReleaseCell(2, 2, mbRight);
    EXPECT_EQ(Grid->GetRow(), 2);
    EXPECT_EQ(Form->SelectedAddress, "10.0.0.6") << "the row change clicks";
    EXPECT_TRUE(Form->GridActive) << "through the click of the row change";
    EXPECT_EQ(Grid->GetCell(0, 2), "1");
    EXPECT_EQ(Form->OpenWebTimer->GetEnabled(), false);

    // On the header it only activates the grid; the middle button does nothing.
    Form->GridActive = false;
    PressCell(2, 0, mbMiddle);
    EXPECT_FALSE(Form->GridActive);
    PressCell(2, 0, mbRight);
    EXPECT_TRUE(Form->GridActive);
    EXPECT_EQ(Grid->GetRow(), 2);
}

TEST_F(InputTest, SetupCellOfAnAddedRowOpensNothing) {
    AddManual("Remote", MacA, "10.0.0.5", 80, "", 0);
    AddManual("Host", "", "10.0.0.6", 80, "", 1);
    Form->AddSelection("10.0.0.5:80", MacA);
    Form->AddSelection("10.0.0.6:80", "");
    Form->FillDeviceGrid();
    for (int row : {1, 2}) {
        ClickCell(4, row);
        EXPECT_EQ(UdpSetupForm, nullptr) << "row " << row;
        EXPECT_EQ(Grid->GetCell(0, row), "1") << "row " << row;
        EXPECT_FALSE(Form->OpenWebTimer->GetEnabled());
    }
}

} // namespace
