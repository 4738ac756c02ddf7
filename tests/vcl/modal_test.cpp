// Modal runs: nesting, timers inside them, closing and freeing, posted
// messages, exceptions escaping handlers.
#include <gtest/gtest.h>

#include <thread>

#include "support/vcl_fixture.h"
#include "vcl_loop.h"
#include "vxwin.h"

namespace {

// A form whose timer runs a step after a few milliseconds.
struct TStepForm : public TForm {
    explicit TStepForm(TComponent *owner, const char *name) : TForm(owner) {
        SetName(name);
        Timer = new TTimer(this);
        Timer->SetInterval(5);
        Timer->OnTimer = [this](TObject *) {
            Timer->SetEnabled(false);
            if (Step) Step(this);
        };
    }
    TTimer *Timer;
    std::function<void(TStepForm *)> Step;
};

TEST(Modal, NestedRunsEachReturnTheirOwnResult) {
    TLog log;
    TStepForm *form = new TStepForm(Application, "Outer");
    form->Step = [&](TStepForm *f) {
        TStepForm *dialog = new TStepForm(f, "Dialog");
        dialog->Step = [&](TStepForm *d) {
            TStepForm *box = new TStepForm(d, "Box");
            box->Step = [&](TStepForm *b) {
                log.Add("box ends");
                b->SetModalResult(mrAbort);
            };
            int r = box->ShowModal();
            log.Add("box " + std::to_string(r));
            EXPECT_FALSE(box->GetVisible());
            d->SetModalResult(mrRetry);
            log.Add("dialog set");
        };
        int r = dialog->ShowModal();
        log.Add("dialog " + std::to_string(r));
        f->SetModalResult(mrOk);
    };
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(log.Joined(), "box ends box 3 dialog set dialog 4");
    delete form;
}

TEST(Modal, TimersFireInsideModalRunsAndStopWhenDisabled) {
    TStepForm *form = new TStepForm(Application, "Ticking");
    int ticks = 0, other = 0;
    TTimer *t = new TTimer(form);
    t->SetInterval(10);
    t->OnTimer = [&](TObject *) {
        if (++ticks == 5) form->SetModalResult(mrOk);
    };
    TTimer *off = new TTimer(form);
    off->SetEnabled(false);
    off->SetInterval(1);
    off->OnTimer = [&](TObject *) { other++; };
    uint64_t start = vxvcl::NowMs();
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(other, 0);
    EXPECT_GE(vxvcl::NowMs() - start, 40u);
    delete form;
}

// A dialog that frees itself on close and clears the global that points
// to it in its destructor, as a form unit does.
TForm *LiveDialog = nullptr;
struct TSelfFreeing : public TForm {
    explicit TSelfFreeing(TComponent *owner) : TForm(owner) {
        SetName("SelfFreeing");
        OnClose = [](TObject *, TCloseAction &a) { a = caFree; };
    }
    ~TSelfFreeing() override {
        if (LiveDialog == this) LiveDialog = nullptr;
    }
};

TEST(Modal, FormFreedOnCloseClearsWhatPointedToIt) {
    TStepForm *main = new TStepForm(Application, "Main");
    TWeak<TForm> weak;
    main->Step = [&](TStepForm *m) {
        LiveDialog = new TSelfFreeing(m);
        weak = LiveDialog;
        TTimer *closer = new TTimer(LiveDialog);
        closer->SetInterval(5);
        closer->OnTimer = [](TObject *) { LiveDialog->Close(); };
        EXPECT_EQ(LiveDialog->ShowModal(), mrCancel);
        // Gone only once control is back in a loop.
        EXPECT_NE(LiveDialog, nullptr);
        TTimer *after = new TTimer(m);
        after->SetInterval(5);
        after->OnTimer = [m](TObject *) { m->SetModalResult(mrOk); };
    };
    EXPECT_EQ(main->ShowModal(), mrOk);
    EXPECT_EQ(LiveDialog, nullptr);
    EXPECT_FALSE(weak);
    EXPECT_EQ(main->FindComponent("SelfFreeing"), nullptr);
    EXPECT_EQ(Screen->FindForm("SelfFreeing"), nullptr);
    delete main;
}

TEST(Modal, CloseWithCaNoneKeepsTheRunGoing) {
    TStepForm *form = new TStepForm(Application, "Stubborn");
    int asked = 0;
    form->OnClose = [&](TObject *, TCloseAction &a) {
        if (++asked == 1) a = caNone;
    };
    form->Step = [](TStepForm *f) { f->Close(); };
    TTimer *again = new TTimer(form);
    again->SetInterval(30);
    again->OnTimer = [&](TObject *) { form->Close(); };
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
    delete form;
}

TEST(Modal, ShowModalOfAVisibleFormRaises) {
    TForm *form = new TForm(Application);
    form->Show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
    delete form;
}

// A hidden window whose procedure records what it gets.
std::vector<UINT> Received;
TForm *Receiver = nullptr;
LRESULT CALLBACK RecordProc(HWND, UINT msg, WPARAM, LPARAM) {
    Received.push_back(msg);
    if (msg == WM_USER + 2 && Receiver) Receiver->SetModalResult(mrOk);
    return 0;
}

TEST(Modal, MessagesPostedFromAnotherThreadAreDispatchedInsideTheRun) {
    WNDCLASSA cls = {};
    cls.lpfnWndProc = RecordProc;
    cls.lpszClassName = "VclModalTestWindow";
    ASSERT_NE(RegisterClassA(&cls), 0);
    HWND wnd = CreateWindowExA(0, "VclModalTestWindow", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    Received.clear();
    TForm *form = new TForm(Application);
    Receiver = form;
    std::thread poster([wnd] {
        Sleep(20);
        PostMessageA(wnd, WM_USER + 1, 0, 0);
        PostMessageA(wnd, WM_USER + 2, 0, 0);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    poster.join();
    EXPECT_EQ(Received, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    Receiver = nullptr;
    delete form;
    DestroyWindow(wnd);
    UnregisterClassA("VclModalTestWindow", nullptr);
}

TEST(Modal, AnExceptionLeavingAHandlerIsShownAndTheRunGoesOn) {
    TStepForm *form = new TStepForm(Application, "Throwing");
    int after = 0;
    form->Step = [](TStepForm *) { StrToInt("12:web"); };
    TTimer *later = new TTimer(form);
    later->SetInterval(30);
    later->OnTimer = [&](TObject *) {
        after++;
        form->SetModalResult(mrOk);
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(form->ShowModal(), mrOk);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "message: '12:web' is not a valid integer value\n");
    EXPECT_EQ(after, 1);
    delete form;
}

TEST(Modal, CentringOnTheScreenAndOverTheOwner) {
    TStepForm *owner = new TStepForm(Application, "Owner");
    owner->SetBorderStyle(bsDialog);
    owner->SetClientWidth(571);
    owner->SetClientHeight(347);
    owner->SetPosition(poScreenCenter);
    TPoint inner;
    owner->Step = [&](TStepForm *o) {
        TStepForm *box = new TStepForm(o, "Centred");
        box->SetBorderStyle(bsNone);
        box->SetClientWidth(338);
        box->SetClientHeight(87);
        box->SetPosition(poOwnerFormCenter);
        box->Step = [&](TStepForm *b) {
            inner = TPoint(b->GetLeft(), b->GetTop());
            b->SetModalResult(mrOk);
        };
        box->ShowModal();
        o->SetModalResult(mrOk);
    };
    owner->ShowModal();
    EXPECT_EQ(owner->GetWidth(), 577);
    EXPECT_EQ(owner->GetHeight(), 372);
    EXPECT_EQ(owner->GetLeft(), (Screen->GetWidth() - 577) / 2);
    EXPECT_EQ(owner->GetTop(), (Screen->GetHeight() - 372) / 2);
    EXPECT_EQ(inner.x, owner->GetLeft() + (577 - 338) / 2);
    EXPECT_EQ(inner.y, owner->GetTop() + (372 - 87) / 2);
    delete owner;
}

} // namespace

namespace {

TEST(Modal, AClosedBoxStaysUntilTheBoxOpenedInsideItsRunHasEnded) {
    TLog log;
    TStepForm *main = new TStepForm(Application, "Host");
    main->Step = [&](TStepForm *m) {
        TStepForm *first = new TStepForm(m, "First");
        first->OnClose = [](TObject *, TCloseAction &a) { a = caFree; };
        first->Step = [&](TStepForm *f) {
            // Closing asked, then a second box opened in the same handler.
            f->Close();
            TStepForm *second = new TStepForm(m, "Second");
            second->OnClose = [](TObject *, TCloseAction &a) { a = caFree; };
            second->Step = [&](TStepForm *s) {
                log.Add(std::string("first visible ") + (f->GetVisible() ? "1" : "0"));
                s->Close();
            };
            log.Add("second " + std::to_string(second->ShowModal()));
        };
        log.Add("first " + std::to_string(first->ShowModal()));
        m->SetModalResult(mrOk);
    };
    EXPECT_EQ(main->ShowModal(), mrOk);
    EXPECT_EQ(log.Joined(), "first visible 1 second 2 first 2");
    EXPECT_EQ(main->GetComponentCount(), 1); // only its timer: both boxes freed
    delete main;
}

} // namespace

namespace {

// Enabling a running timer again does not restart its interval; disabling
// and enabling does.
TEST(Modal, EnablingARunningTimerKeepsItsInterval) {
    struct Case {
        bool Pause; // disable before enabling again
        uint64_t Min, Max;
    } cases[] = {{false, 55, 85}, {true, 85, 200}};
    for (const Case &c : cases) {
        TStepForm *form = new TStepForm(Application, "Restart");
        TTimer *web = new TTimer(form);
        web->SetEnabled(false);
        web->SetInterval(60);
        uint64_t start = 0, fired = 0;
        web->OnTimer = [&](TObject *) {
            web->SetEnabled(false);
            fired = vxvcl::NowMs();
            form->SetModalResult(mrOk);
        };
        form->Timer->SetInterval(1);
        form->Step = [&](TStepForm *) {
            start = vxvcl::NowMs();
            web->SetEnabled(true);
            TTimer *again = new TTimer(form);
            again->SetInterval(30);
            again->OnTimer = [&, again](TObject *) {
                again->SetEnabled(false);
                if (c.Pause) web->SetEnabled(false);
                web->SetEnabled(true);
            };
        };
        form->ShowModal();
        EXPECT_GE(fired - start, c.Min) << c.Pause;
        EXPECT_LT(fired - start, c.Max) << c.Pause;
        delete form;
    }
}

TEST(Modal, TabMovesTheFocusInTabOrderAndSkipsWhatCannotFocus) {
    TForm *f = new TForm(Application);
    f->ReadFormText(R"(
form TabForm TForm
  object A TEdit
    TabOrder 2
  end
  object B TEdit
    TabOrder 0
  end
  object Off TEdit
    Enabled 0
  end
  object C TBitBtnWithColor
    TabOrder 1
  end
end
)",
                    "tab.vxf");
    f->Show();
    TWinControl *b = dynamic_cast<TWinControl *>(f->FindComponent("B"));
    b->SetFocus();
    std::vector<std::string> order;
    for (int i = 0; i < 4; i++) {
        f->GetActiveControl()->InputKey(VK_TAB, '\t', TShiftState());
        order.push_back(f->GetActiveControl()->GetName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A", "B", "C"}));
    f->GetActiveControl()->InputKey(VK_TAB, '\t', TShiftState() << ssShift);
    EXPECT_EQ(f->GetActiveControl()->GetName(), "B");
    delete f;
}

} // namespace
