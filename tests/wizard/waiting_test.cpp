// The waiting box: its texts, one box at a time, nesting through
// CloseWaiting and ShowWaiting, the progress cycle, and a close that did
// not come through CloseWaiting.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "Waitingf.h"
#include "support/wizard_loop.h"
#include "vcl_peer.h"

namespace {

using wiztest::Later;
using wiztest::Settle;

// Every test ends with the same check: finished boxes are given loop rounds to go away, then no
// box may be registered, so a leftover fails its own test and not the next one. The watchdog lives
// as long as the fixture and ends a modal run that nothing else closes.
class WaitingTest : public ::testing::Test {
protected:
    void TearDown() override {
        Settle();
        EXPECT_EQ(WaitingForm, nullptr);
    }
    wiztest::Watchdog Dog;
};

TEST_F(WaitingTest, EachKindShowsItsTextInTheBoxOfTheDefinition) {
    const struct {
        uint8_t Kind;
        const char *Text;
    } cases[] = {
        {0, ""},
        {1, "Searching devices..."},
        {2, "Sending new setup..."},
        {3, "Downloading details..."},
        {4, "Downloading basic information..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        // A weak reference becomes empty when the box is deleted, so it can be tested after the
        // run without touching freed memory.
        TWeak<TWaitingForm> box;
        String text;
        bool modal = false;
        // Queued before the show because ShowWaiting blocks until the box is closed. The captured
        // locals stay valid, as this code runs inside that call.
        Later([&] {
            box = WaitingForm;
            ASSERT_NE(WaitingForm, nullptr);
            text = WaitingForm->Label1->GetCaption();
            modal = WaitingForm->IsModal() && WaitingForm->GetVisible();
            EXPECT_EQ(WaitingForm->Kind, c.Kind);
            CloseWaiting();
            EXPECT_EQ(WaitingForm, nullptr) << "unregistered at once";
        });
        ShowWaiting(Application, c.Kind);
        EXPECT_EQ(text, c.Text);
        EXPECT_TRUE(modal);
        // The end of the modal run does not yet delete the box; that takes further loop rounds.
        Settle();
        EXPECT_FALSE(box) << "the box frees itself";
    }
}

// The bar spans 323 - 16 = 307 by 56 - 40 = 16 pixels. With ten steps and a tick every 100 ms it
// fills in about one second.
TEST_F(WaitingTest, BoxIsABorderlessTranslucentPanelWithABarOfTenSteps) {
    Later([] {
        TWaitingForm *f = WaitingForm;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetBorderStyle(), bsNone);
        EXPECT_EQ(f->GetCaption(), "Wait, please...");
        EXPECT_TRUE(f->GetAlphaBlend());
        EXPECT_EQ(f->GetAlphaBlendValue(), 235);
        EXPECT_EQ(f->GetClientWidth(), 338);
        EXPECT_EQ(f->GetClientHeight(), 87);
        EXPECT_EQ(ColorToText(f->GetColor()), "BEC2CE");
        EXPECT_EQ(f->Bevel1->GetBoundsRect(), TRect(0, 0, 338, 87));
        EXPECT_EQ(f->ProgressBar1->GetBoundsRect(), TRect(16, 40, 323, 56));
        EXPECT_EQ(f->ProgressBar1->GetMax(), 10);
        EXPECT_EQ(f->Timer1->GetInterval(), 100u);
        CloseWaiting();
    });
    ShowWaiting(Application, 1);
}

// The inner call asks for kind 3 while a box of kind 1 is up; kind and text must stay those of the
// first call.
TEST_F(WaitingTest, ShowWhileABoxIsRegisteredReturnsAtOnceAndChangesNothing) {
    Later([] {
        TWaitingForm *box = WaitingForm;
        ShowWaiting(Application, 3); // would run a second loop here and never return
        EXPECT_EQ(WaitingForm, box);
        EXPECT_EQ(box->Kind, 1);
        EXPECT_EQ(box->Label1->GetCaption(), "Searching devices...");
        CloseWaiting();
    });
    ShowWaiting(Application, 1);
    CloseWaiting(); // no box: nothing
}

// Closing unregisters the first box at once, but its loop is still on the stack, running this very
// code. The new show therefore finds no box registered and starts a second loop inside the first.
// The first box cannot go away until that inner loop has returned, which is why it is seen alive
// both during and after it.
TEST_F(WaitingTest, ShowRightAfterCloseNestsANewBoxInsideTheClosingOne) {
    TWeak<TWaitingForm> first, second;
    std::vector<String> seen;
    Later([&] {
        first = WaitingForm;
        CloseWaiting();
        // Must be queued before the inner show, whose loop is the one that runs it.
        Later([&] {
            second = WaitingForm;
            ASSERT_TRUE(second);
            EXPECT_NE(second.Get(), first.Get());
            EXPECT_EQ(second->Label1->GetCaption(), "Sending new setup...");
            // Notes go into a list instead of separate checks, so the final comparison also proves
            // their order.
            if (first && first->GetVisible()) seen.push_back("first still on screen");
            CloseWaiting();
        });
        ShowWaiting(Application, 2);
        seen.push_back("second's loop ended");
        if (first) seen.push_back("first still alive");
    });
    ShowWaiting(Application, 1);
    Settle();
    EXPECT_EQ(seen, std::vector<String>(
                        {"first still on screen", "second's loop ended", "first still alive"}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(WaitingTest, BarCountsOneToTenStaysFullOneTickThenStartsAgain) {
    std::vector<int> positions;
    Later([&] {
        TWaitingForm *f = WaitingForm;
        EXPECT_TRUE(f->Timer1->GetEnabled()) << "started by the show";
        EXPECT_EQ(f->Step, 0);
        EXPECT_EQ(f->ProgressBar1->GetPosition(), 0);
        for (int i = 0; i < 12; ++i) {
            // Ticks are given by hand within one callback, so the result does not depend on real
            // time. Ticks 1 to 10 give 1 to 10, tick 11 leaves 10, and tick 12 gives 1: a full
            // cycle takes eleven ticks.
            f->Timer1->Tick();
            positions.push_back(f->ProgressBar1->GetPosition());
        }
        CloseWaiting();
    });
    ShowWaiting(Application, 1);
    EXPECT_EQ(positions, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 1}));
}

// The window manager's close (Alt+F4) goes through the box's own close:
// the box is unregistered, a later CloseWaiting does not touch the freed
// box, and the next ShowWaiting shows one.
TEST_F(WaitingTest, CloseByTheUserUnregistersTheBox) {
    TWeak<TWaitingForm> box;
    Later([&] {
        box = WaitingForm;
        WaitingForm->Close();
    });
    ShowWaiting(Application, 1);
    Settle();
    EXPECT_FALSE(box);
    EXPECT_EQ(WaitingForm, nullptr);
    CloseWaiting(); // the flow's completion comes later

    // A box left registered would make this second show return at once, and the flag would stay
    // false.
    bool shown = false;
    Later([&] {
        shown = WaitingForm != nullptr && WaitingForm->GetVisible();
        CloseWaiting();
    });
    ShowWaiting(Application, 1);
    EXPECT_TRUE(shown);
}

// Pictures of the box of every kind under a real display, with the bar
// part way, for tests/wizard/shots/run.sh (VX_SHOT_DIR names the folder).
TEST(WaitingShots, EveryKindUnderARealDisplay) {
    const char *dir = getenv("VX_SHOT_DIR");
    if (dir == nullptr || !vxvcl::Windowed()) GTEST_SKIP() << "needs a display and VX_SHOT_DIR";
    wiztest::Watchdog dog;
    // Kind 0 is left out, as its text is empty.
    for (int kind = 1; kind <= 4; ++kind) {
        String why;
        bool written = false;
        Later([&] {
            // The bar differs by kind: 3, 6 and 9 ticks give those positions, while the 12 ticks
            // of kind 4 pass the full bar and end at 1.
            for (int i = 0; i < 3 * kind; ++i) WaitingForm->Timer1->Tick();
            WaitingForm->Repaint();
            vxvcl::PeerPump(50);
            String file = String(dir) + "/12-waiting-kind" + std::to_string(kind) + ".png";
            written = vxvcl::PeerShot(WaitingForm, file, why);
            CloseWaiting();
        });
        ShowWaiting(Application, (uint8_t)kind);
        EXPECT_TRUE(written) << why;
    }
    // This test does not use the fixture, so it has to let the last box be freed itself.
    Settle();
}

} // namespace
