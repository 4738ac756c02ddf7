// The selection list and the host list operations of the main form: keys,
// states, their order, and how ticks in the grid and the host's calls move
// an entry between "0", "1" and "2".
#include "support/mainf_fixture.h"

namespace {

using mainftest::MainFormTest;
typedef std::vector<std::string> Texts;

const char *const MacA = "02:00:00:00:00:0A";

class SelectionTest : public MainFormTest {};

TEST_F(SelectionTest, TickUntickAndHandedOverRows) {
    AddManual("A", MacA, "10.0.0.5", 80);
    AddManual("B", "", "10.0.0.6", 80);
    Form->FillDeviceGrid();

    ClickCell(0, 1);
    EXPECT_EQ(Grid->GetCell(0, 1), "1");
    EXPECT_EQ(SelectionEntries(), Texts({"10.0.0.5:80:02:00:00:00:00:0A=1"}));
    ClickCell(0, 1);
    EXPECT_EQ(Grid->GetCell(0, 1), "0");
    EXPECT_EQ(SelectionEntries(), Texts());

    // A device without MAC is keyed with zeros, so its tick survives a refill.
    ClickCell(0, 2);
    EXPECT_EQ(SelectionEntries(), Texts({"10.0.0.6:80:00:00:00:00:00:00=1"}));
    Form->FillDeviceGrid();
    EXPECT_EQ(Grid->GetCell(0, 2), "1");

    // Handed over: the box no longer changes.
    TUsedDeviceList list;
    EXPECT_EQ(Form->CollectSelected(list), 1);
    Form->FillDeviceGrid();
    ASSERT_EQ(Grid->GetCell(0, 2), "2");
    ClickCell(0, 2);
    EXPECT_EQ(Grid->GetCell(0, 2), "2");
    EXPECT_EQ(SelectionEntries(), Texts({"10.0.0.6:80:00:00:00:00:00:00=2"}));

    // A click on another column of a row neither ticks nor unticks it.
    ClickCell(1, 1);
    EXPECT_EQ(Grid->GetCell(0, 1), "0");
}

TEST_F(SelectionTest, KeysIgnoreCaseAndSplitAtTheLastEquals) {
    struct Case {
        const char *addAddress, *addMac, *askAddress, *askMac, *state;
    } cases[] = {
        {"10.0.0.5:80", "aa:bb:cc:dd:ee:ff", "10.0.0.5:80", "AA:BB:CC:DD:EE:FF", "1"},
        {"Host.Example:80", "", "host.example:80", "00:00:00:00:00:00", "1"},
        {"10.0.0.5:80", "", "10.0.0.5:80", "", "1"},
        {"a=b:80", "", "a=b:80", "", "1"},
        {"10.0.0.5:80", MacA, "10.0.0.5:8080", MacA, "0"},
        {"10.0.0.5:80", MacA, "10.0.0.5:80", "02:00:00:00:00:0B", "0"},
    };
    for (const Case &c : cases) {
        Form->ClearSelection();
        Form->AddSelection(c.addAddress, c.addMac);
        EXPECT_EQ(Form->GetSelectionState(c.askAddress, c.askMac), c.state)
            << c.addAddress << " " << c.addMac << " asked as " << c.askAddress << " " << c.askMac;
    }
    // Ticking again rewrites the one entry in its place.
    Form->ClearSelection();
    Form->AddSelection("10.0.0.1:80", MacA);
    Form->AddSelection("10.0.0.2:80", MacA);
    Form->AddSelection("10.0.0.1:80", "02:00:00:00:00:0a");
    EXPECT_EQ(SelectionEntries(),
              Texts({"10.0.0.1:80:02:00:00:00:00:0a=1", "10.0.0.2:80:02:00:00:00:00:0A=1"}));
    Form->RemoveSelection("10.0.0.1:80", MacA);
    EXPECT_EQ(SelectionEntries(), Texts({"10.0.0.2:80:02:00:00:00:00:0A=1"}));
}

// A device set up to another address or port: its entry follows it in
// its place with its state; an entry the new key has already keeps its
// place with the further state, so nothing is handed over twice.
TEST_F(SelectionTest, AnEntryFollowsItsDeviceToItsNewAddress) {
    const std::string a = "10.0.0.5:80:02:00:00:00:00:0A", b = "10.0.0.6:80:02:00:00:00:00:0B";
    const std::string moved = "10.0.0.7:8080:02:00:00:00:00:0A";
    const struct {
        Texts Before;
        Texts After;
    } cases[] = {
        {{a + "=1", b + "=1"}, {moved + "=1", b + "=1"}},
        {{b + "=1", a + "=2"}, {b + "=1", moved + "=2"}},
        {{a + "=0"}, {moved + "=0"}},
        {{a + "=1", moved + "=2"}, {moved + "=2"}},
        {{moved + "=0", a + "=1"}, {moved + "=1"}},
        {{b + "=1"}, {b + "=1"}},
    };
    for (const auto &c : cases) {
        Form->ClearSelection();
        for (const std::string &e : c.Before) Form->Selection->Add(e);
        Form->MoveSelection("10.0.0.5:80", "10.0.0.7:8080", "02:00:00:00:00:0A");
        EXPECT_EQ(SelectionEntries(), c.After) << c.Before[0];
    }
}

TEST_F(SelectionTest, CollectSelectedHandsOverInEntryOrder) {
    Form->AddSelection("10.0.0.9:80", MacA);
    Form->AddSelection("10.0.0.1:8080", "");
    Form->AddSelection("a=b:81", "");    // "=" inside the address
    Form->AddSelection("odd:web:x", ""); // host text with a colon, no port number
    Form->AddSelection("10.0.0.7:80", "");
    Form->RemoveSelection("10.0.0.7:80", "");
    TUsedDeviceList list;
    list.push_back({"earlier", 1});
    EXPECT_EQ(Form->CollectSelected(list), 4);
    ASSERT_EQ(list.size(), 5u);
    const std::pair<const char *, int> want[] = {
        {"earlier", 1}, {"10.0.0.9", 80}, {"10.0.0.1", 8080}, {"a=b", 81}, {"odd", 0}};
    for (size_t i = 0; i < list.size(); i++) {
        EXPECT_EQ(list[i].IP, want[i].first) << i;
        EXPECT_EQ(list[i].Port, want[i].second) << i;
    }
    EXPECT_EQ(Form->GetSelectionState("a=b:81", ""), "2");
    EXPECT_EQ(Form->CollectSelected(list), 0) << "handed over once only";
    EXPECT_EQ(list.size(), 5u);
}

TEST_F(SelectionTest, RemoveUsedDeviceForgetsOnlyThatPortsHandedOverEntry) {
    Form->AddSelection("10.0.0.5:80", MacA);
    Form->AddSelection("10.0.0.5:8080", MacA);
    Form->AddSelection("10.0.0.5:80", "02:00:00:00:00:0B");
    TUsedDeviceList list;
    ASSERT_EQ(Form->CollectSelected(list), 3);
    Form->AddSelection("10.0.0.5:80", "02:00:00:00:00:0C"); // ticked, not handed over

    EXPECT_EQ(Form->RemoveUsedDevice("10.0.0.5", 80), 0);
    EXPECT_EQ(SelectionEntries(),
              Texts({"10.0.0.5:8080:02:00:00:00:00:0A=2", "10.0.0.5:80:02:00:00:00:00:0C=1"}));
    EXPECT_EQ(Form->RemoveUsedDevice("10.0.0.5", 8080), 0);
    EXPECT_EQ(SelectionEntries(), Texts({"10.0.0.5:80:02:00:00:00:00:0C=1"}));
}

TEST_F(SelectionTest, AddUsedDeviceTicksAndHandsOver) {
    TUsedDeviceList list;
    EXPECT_EQ(Form->AddUsedDevice(list, "10.0.0.5", 80), 0);
    EXPECT_EQ(Form->AddUsedDevice(list, "10.0.0.5", 80), -1) << "already listed";
    EXPECT_EQ(Form->AddUsedDevice(list, "10.0.0.5", 8080), 0) << "another port, another device";
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].IP, "10.0.0.5");
    EXPECT_EQ(list[1].Port, 8080);
    ASSERT_EQ(Form->ManualDevices.size(), 2u);
    EXPECT_EQ(Form->ManualDevices[0].Manual, 1);
    EXPECT_EQ(Form->ManualDevices[0].MAC, "");
    EXPECT_EQ(SelectionEntries(),
              Texts({"10.0.0.5:80:00:00:00:00:00:00=2", "10.0.0.5:8080:00:00:00:00:00:00=2"}));

    // A device added through "Remote IP:" and not ticked: ticked under its
    // own MAC and handed over, without a second manual entry.
    AddManual("Remote one", MacA, "10.0.0.8", 80, "Title", 0);
    EXPECT_EQ(Form->AddUsedDevice(list, "10.0.0.8", 80), 0);
    EXPECT_EQ(Form->ManualDevices.size(), 3u);
    EXPECT_EQ(Form->GetSelectionState("10.0.0.8:80", MacA), "2");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].IP, "10.0.0.8");

    // An address with a colon is handed over cut there, with the port after it.
    EXPECT_EQ(Form->AddUsedDevice(list, "10.0.0.9:8080", 80), 0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].IP, "10.0.0.9");
    EXPECT_EQ(list[3].Port, 8080);
    Form->ManualDevices.pop_back();

    // The next filling lists the host's devices as "Manually", handed over.
    Form->FillDeviceGrid();
    EXPECT_EQ(Row(1), Texts({"2", "", "", "10.0.0.5:80", "Manually", "", "1000"}));
    EXPECT_EQ(Row(3), Texts({"2", "Remote one", MacA, "10.0.0.8:80", "Remote", "Title", "1002"}));
}

TEST_F(SelectionTest, ShowingAgainDropsTicksNotHandedOver) {
    AddManual("A", MacA, "10.0.0.5", 80);
    AddManual("B", "", "10.0.0.6", 80);
    Form->FillDeviceGrid();
    ClickCell(0, 1);
    TUsedDeviceList list;
    ASSERT_EQ(Form->CollectSelected(list), 1);
    ClickCell(0, 2); // then the run ends without OK

    Form->FormShow(Form);
    EXPECT_EQ(Form->PageControl->GetActivePageIndex(), 0);
    EXPECT_EQ(SelectionEntries(),
              Texts({"10.0.0.5:80:02:00:00:00:00:0A=2", "10.0.0.6:80:00:00:00:00:00:00=0"}));
    Form->FillDeviceGrid();
    EXPECT_EQ(Grid->GetCell(0, 2), "0");
    // Ticking it again rewrites the same entry; Finish hands it over.
    ClickCell(0, 2);
    EXPECT_EQ(SelectionEntries(),
              Texts({"10.0.0.5:80:02:00:00:00:00:0A=2", "10.0.0.6:80:00:00:00:00:00:00=1"}));
    EXPECT_EQ(Form->CollectSelected(list), 1);
    EXPECT_EQ(list.back().IP, "10.0.0.6");

    // The host interface's call after a run that did not end with OK.
    Form->AddSelection("10.0.0.7:80", "");
    Form->DropUnfinishedTicks();
    EXPECT_EQ(Form->GetSelectionState("10.0.0.7:80", ""), "0");
    EXPECT_EQ(Form->CollectSelected(list), 0);
}

TEST_F(SelectionTest, FinishOnTheDetailsPageTicksTheCurrentRow) {
    AddManual("A", MacA, "10.0.0.5", 80);
    AddManual("B", "", "10.0.0.6", 80);
    Form->FillDeviceGrid();
    Grid->SetRow(2);
    Form->Finish2BitBtnClick(Form->Finish2BitBtn);
    EXPECT_EQ(Grid->GetCell(0, 2), "1");
    EXPECT_EQ(SelectionEntries(), Texts({"10.0.0.6:80:00:00:00:00:00:00=1"}));
    TUsedDeviceList list;
    Form->CollectSelected(list);
    Form->FillDeviceGrid();
    Grid->SetRow(2);
    Form->Finish2BitBtnClick(Form->Finish2BitBtn);
    EXPECT_EQ(Grid->GetCell(0, 2), "2") << "a handed-over row stays as it is";
}

} // namespace
