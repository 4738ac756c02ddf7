// The UDP object layer without a network: the library's callbacks are
// called as its worker would call them, and the results are read back as
// the events of an owner that pumps its thread's queue.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <thread>
#include <vector>

#include "poll_until.h"
#include "support/udps_owner.h"
#include "support/udps_probe.h"

namespace {

using namespace sdktest;
using vxlapi::TUdps;
using vxlapi::TUdpsDevice;

vx_error_t Record(int32_t sys, const char *sysDesc, const char *sdkDesc) {
    vx_error_t e;
    memset(&e, 0, sizeof e);
    e.sys_code = sys;
    strcpy(e.sys_desc, sysDesc);
    strcpy(e.sdk_desc, sdkDesc);
    return e;
}

// Runs f on another thread, standing in for the library's worker.
template <class F> void OnWorker(F f) {
    std::thread(f).join();
}

int Drain() {
    int n = 0;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&m);
        ++n;
    }
    return n;
}

class UdpsLayerTest : public ::testing::Test {
protected:
    void TearDown() override {
        Drain();
        EXPECT_EQ(TUdps::CurrentWindow(), nullptr) << "every object of the test is gone";
    }
    int OwnerTag = 0;
};

TEST_F(UdpsLayerTest, CompletionFiresOnTheWindowThreadAfterThePause) {
    struct Case {
        void (*callback)(void *);
        const char *kind;
        uint8_t status;
    } cases[] = {
        {ProbeUdps::SearchDone, "search", TUdps::StatusSearch},
        {ProbeUdps::SetupDone, "setup", TUdps::StatusSetup},
    };
    for (const Case &c : cases) {
        ProbeUdps u(&OwnerTag);
        UdpsOwner owner;
        owner.Bind(u);
        u.Status = c.status; // as an accepted request leaves it
        EXPECT_EQ(u.GetCount(), -2);
        OnWorker([&] { c.callback(u.Ctx()); });
        EXPECT_EQ(u.GetStatus(), TUdps::StatusReady) << "ready before the event";
        EXPECT_EQ(u.GetCount(), 0);
        EXPECT_TRUE(owner.Events().empty()) << "nothing runs on the worker";

        Clock::time_point taken;
        ASSERT_TRUE(vxtest::pump_until([&] { return owner.CountOf(c.kind) == 1; }, 2000, &taken));
        UdpsSeen s = owner.Events().at(0);
        EXPECT_EQ(s.Thread, std::this_thread::get_id());
        EXPECT_EQ(s.Sender, &u);
        EXPECT_GE(s.When - taken, std::chrono::milliseconds(195)) << c.kind;
        EXPECT_EQ(owner.Kinds().size(), 1u);
    }
}

TEST_F(UdpsLayerTest, FailuresArriveAsOnErrorWithTheLibrarysRecord) {
    struct Case {
        void (*callback)(void *, const vx_error_t *);
        const char *kind;
        int operation;
    } cases[] = {
        {ProbeUdps::SearchFailed, "error:0", 0},
        {ProbeUdps::SetupFailed, "error:1", 1},
    };
    for (const Case &c : cases) {
        ProbeUdps u(&OwnerTag);
        UdpsOwner owner;
        owner.Bind(u);
        u.Status = c.operation == 0 ? TUdps::StatusSearch : TUdps::StatusSetup;
        vx_error_t rec = Record(98, "Address already in use", "Bind socket failed");
        OnWorker([&] { c.callback(u.Ctx(), &rec); });
        EXPECT_EQ(u.GetStatus(), TUdps::StatusReady);
        memset(&rec, 0, sizeof rec); // the message carries its own copy
        ASSERT_TRUE(vxtest::pump_until([&] { return owner.CountOf(c.kind) == 1; }, 2000)) << c.kind;
        UdpsSeen s = owner.Events().at(0);
        EXPECT_EQ(s.Operation, c.operation);
        EXPECT_EQ(s.Error.SdkDesc, "Bind socket failed");
        EXPECT_EQ(s.Error.SysCode, 98);
        EXPECT_EQ(s.Error.SysDesc, "Address already in use");
        EXPECT_EQ(s.Error.SdkCode, 0);
        EXPECT_EQ(s.Thread, std::this_thread::get_id());
    }
}

TEST_F(UdpsLayerTest, UnboundSlotsStillPauseAndFreeTheCopy) {
    ProbeUdps u(&OwnerTag);
    vx_error_t rec = Record(0, "", "Module not exist");
    OnWorker([&] {
        ProbeUdps::SetupFailed(u.Ctx(), &rec);
        ProbeUdps::SetupDone(u.Ctx());
    });
    Clock::time_point start = Clock::now();
    EXPECT_EQ(Drain(), 2);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(195));
}

TEST_F(UdpsLayerTest, WindowProcedureIgnoresForeignMessages) {
    ProbeUdps u(&OwnerTag);
    UdpsOwner owner;
    owner.Bind(u);
    HWND w = TUdps::CurrentWindow();
    ASSERT_NE(w, nullptr);
    // Word parameter 0: answered with 0, nothing touched (not even lParam).
    for (UINT m = WM_USER; m <= WM_USER + 3; ++m)
        EXPECT_EQ(vxlapi::UdpsWndProc(w, m, 0, (LPARAM)0x5a5a), 0);
    // Messages outside the layer's four, with the live object's number and
    // what looks like an error copy, are not the layer's: no event fires and
    // the block stays the caller's (freed below; a second free would show).
    for (UINT m : {(UINT)WM_USER - 1, (UINT)WM_USER + 4}) {
        void *block = calloc(1, sizeof(vx_error_t));
        vxlapi::UdpsWndProc(w, m, (WPARAM)u.Key(), (LPARAM)block);
        free(block);
    }
    EXPECT_TRUE(owner.Events().empty());
    // The same message numbered as the layer's fires (and frees the copy).
    vxlapi::UdpsWndProc(w, WM_USER + 2, (WPARAM)u.Key(), (LPARAM)calloc(1, sizeof(vx_error_t)));
    EXPECT_EQ(owner.Kinds(), (std::vector<std::string>{"error:0"}));
    // An error message of an object that no longer lives frees its copy.
    void *copy = malloc(sizeof(vx_error_t));
    EXPECT_EQ(vxlapi::UdpsWndProc(w, WM_USER + 2, (WPARAM)0x7fffffffffffull, (LPARAM)copy), 0);
    EXPECT_EQ(owner.Events().size(), 1u);
}

TEST_F(UdpsLayerTest, DestroyedObjectGetsNothingInFlight) {
    ProbeUdps keeper(&OwnerTag); // keeps the window
    HWND w = TUdps::CurrentWindow();
    UdpsOwner gone, later;
    ProbeUdps *a = new ProbeUdps(&OwnerTag);
    gone.Bind(*a);
    void *ctx = a->Ctx();
    vx_error_t rec = Record(0, "", "Recv failed");
    OnWorker([&] {
        ProbeUdps::SearchFailed(ctx, &rec);
        ProbeUdps::SearchDone(ctx);
    });
    delete a;
    // A new object, perhaps at the old address, must not receive them either.
    ProbeUdps c(&OwnerTag);
    later.Bind(c);
    EXPECT_EQ(TUdps::CurrentWindow(), w);
    EXPECT_EQ(Drain(), 2);
    OnWorker([&] { ProbeUdps::SearchDone(ctx); }); // a late callback finds no object
    EXPECT_EQ(Drain(), 0);
    EXPECT_TRUE(gone.Events().empty());
    EXPECT_TRUE(later.Events().empty());
}

// An owner whose OnSearch handler takes its time and then reads its sender.
struct SlowOwner {
    void Search(vxlapi::TSdkSimpleEventArgs &a) {
        Entered = true;
        Sleep(100);
        StatusSeen = static_cast<TUdps *>(a.Sender)->GetStatus();
        Left = Clock::now();
    }
    std::atomic<bool> Entered{false};
    std::atomic<int> StatusSeen{-1};
    Clock::time_point Left;
};

TEST_F(UdpsLayerTest, DestructionOnAnotherThreadWaitsForTheRunningEvent) {
    ProbeUdps keeper(&OwnerTag); // the window is this thread's
    SlowOwner owner;
    std::atomic<bool> deleted{false};
    Clock::time_point deletedAt;
    std::thread other([&] {
        int tag = 0;
        ProbeUdps *u = new ProbeUdps(&tag);
        u->SetOnSearch(new vxlapi::EventHandler<SlowOwner, vxlapi::TSdkSimpleEventArgs>(
            &owner, &SlowOwner::Search));
        u->Status = TUdps::StatusSearch;
        void *ctx = u->Ctx();
        OnWorker([&] { ProbeUdps::SearchDone(ctx); });
        vxtest::poll_until([&] { return owner.Entered.load(); }, 5000, 1);
        delete u; // while the window's thread runs its OnSearch
        deletedAt = Clock::now();
        deleted = true;
    });
    bool done = vxtest::pump_until([&] { return deleted.load(); }, 5000);
    other.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(owner.StatusSeen, TUdps::StatusReady) << "the sender was alive inside its event";
    EXPECT_GE(deletedAt, owner.Left) << "the destructor waited for the event";
}

TEST_F(UdpsLayerTest, HandlerMayDestroyTheLastObject) {
    // The error handler destroys its own object, and with it the window,
    // while the window dispatches; the completion still queued goes too.
    struct Destroyer {
        void Error(vxlapi::TSdkErrorEventArgs &a) {
            ++Errors;
            delete static_cast<ProbeUdps *>(a.Sender);
        }
        void Setup(vxlapi::TSdkSimpleEventArgs &) { ++Setups; }
        int Errors = 0, Setups = 0;
    } owner;
    ProbeUdps *u = new ProbeUdps(&OwnerTag);
    u->SetOnError(
        new vxlapi::EventHandler<Destroyer, vxlapi::TSdkErrorEventArgs>(&owner, &Destroyer::Error));
    u->SetOnSetup(new vxlapi::EventHandler<Destroyer, vxlapi::TSdkSimpleEventArgs>(
        &owner, &Destroyer::Setup));
    vx_error_t rec = Record(0, "", "Module not exist");
    OnWorker([&] {
        ProbeUdps::SetupFailed(u->Ctx(), &rec);
        ProbeUdps::SetupDone(u->Ctx());
    });
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(owner.Errors, 1);
    EXPECT_EQ(owner.Setups, 0);
    EXPECT_EQ(TUdps::CurrentWindow(), nullptr);
}

// Counts the hooks that reach it after its destructor has retired it.
class CountingUdps : public ProbeUdps {
public:
    CountingUdps(void *owner, std::atomic<int> *late) : ProbeUdps(owner), Late(late) {}
    ~CountingUdps() override {
        Retire();
        Retired = true;
    }

protected:
    void DoSearchDone(vxlapi::TUdpsCustom *s) override {
        if (Retired) ++*Late;
        ProbeUdps::DoSearchDone(s);
    }
    void DoSearchError(vxlapi::TUdpsCustom *s, const vx_error_t *e) override {
        if (Retired) ++*Late;
        ProbeUdps::DoSearchError(s, e);
    }

private:
    std::atomic<bool> Retired{false};
    std::atomic<int> *Late;
};

TEST_F(UdpsLayerTest, DestroyedWhileTheWorkerReports) {
    ProbeUdps keeper(&OwnerTag);
    std::atomic<int> late{0};
    for (int round = 0; round < 20; ++round) {
        UdpsOwner owner;
        CountingUdps *u = new CountingUdps(&OwnerTag, &late);
        owner.Bind(*u);
        void *ctx = u->Ctx();
        vx_error_t rec = Record(0, "", "Recv failed");
        std::atomic<bool> started{false};
        std::thread worker([&] {
            started = true;
            for (int i = 0; i < 100; ++i) {
                ProbeUdps::SearchDone(ctx);
                ProbeUdps::SearchFailed(ctx, &rec);
            }
        });
        while (!started) {
        }
        delete u; // the hooks in progress finish first, later ones find nothing
        worker.join();
        Drain(); // what was queued before is dropped, its copies freed
        EXPECT_TRUE(owner.Events().empty()) << "round " << round;
    }
    EXPECT_EQ(late, 0) << "no hook ran once the destructor had retired the object";
}

TEST_F(UdpsLayerTest, LastObjectTakesItsQueuedMessagesAlong) {
    ProbeUdps *u = new ProbeUdps(&OwnerTag);
    vx_error_t rec = Record(0, "", "Select failed");
    OnWorker([&] {
        ProbeUdps::SearchFailed(u->Ctx(), &rec);
        ProbeUdps::SetupDone(u->Ctx());
    });
    delete u; // the copy is freed with the drained message (checked by ASan)
    EXPECT_EQ(TUdps::CurrentWindow(), nullptr);
    EXPECT_EQ(Drain(), 0);
}

TEST_F(UdpsLayerTest, FailedPostFreesTheCopy) {
    ProbeUdps u(&OwnerTag);
    UdpsOwner owner;
    owner.Bind(u);
    HWND w = TUdps::CurrentWindow();
    int queued = 0;
    while (PostMessageA(w, WM_USER + 100, 0, 0)) ++queued;
    ASSERT_EQ(queued, 10000);
    vx_error_t rec = Record(0, "", "Recv failed");
    OnWorker([&] { ProbeUdps::SearchFailed(u.Ctx(), &rec); });
    EXPECT_EQ(u.GetStatus(), TUdps::StatusReady);
    EXPECT_EQ(Drain(), 10000);
    EXPECT_TRUE(owner.Events().empty()) << "the lost message fires nothing";
}

TEST_F(UdpsLayerTest, ObjectsShareOneWindow) {
    ProbeUdps *a = new ProbeUdps(&OwnerTag);
    HWND w = TUdps::CurrentWindow();
    ASSERT_NE(w, nullptr);
    int otherTag = 0;
    ProbeUdps *b = new ProbeUdps(&otherTag);
    EXPECT_EQ(ProbeUdps::Users(), 2);
    EXPECT_EQ(TUdps::CurrentWindow(), w) << "the second object makes no window";
    delete a;
    EXPECT_EQ(TUdps::CurrentWindow(), w) << "the window stays for the second";
    UdpsOwner owner;
    owner.Bind(*b);
    OnWorker([&] { ProbeUdps::SetupDone(b->Ctx()); });
    ASSERT_TRUE(vxtest::pump_until([&] { return owner.CountOf("setup") == 1; }, 2000));
    delete b;
    EXPECT_EQ(TUdps::CurrentWindow(), nullptr);
    EXPECT_EQ(ProbeUdps::Users(), 0);
    WNDCLASSA info = {};
    EXPECT_FALSE(GetClassInfoA(&OwnerTag, "TUdpsWndClass", &info)) << "the class went with it";

    // A new first object under another tag registers the class anew.
    ProbeUdps c(&otherTag);
    HWND w2 = TUdps::CurrentWindow();
    EXPECT_NE(w2, nullptr);
    EXPECT_NE(w2, w);
    EXPECT_TRUE(GetClassInfoA(&otherTag, "TUdpsWndClass", &info));
    EXPECT_EQ(info.lpfnWndProc, &vxlapi::UdpsWndProc);
}

TEST_F(UdpsLayerTest, BusyIndexAndNullDeviceRaiseNoEvent) {
    ProbeUdps u(&OwnerTag);
    UdpsOwner owner;
    owner.Bind(u);
    vxudps_record_t &rec = u.Devices[0]; // one device, as a search would leave it
    memset(&rec, 0, sizeof rec);
    strcpy(rec.ip, "10.200.1.1");
    u.Count = 1;
    TUdpsDevice d;
    d.Name = "untouched";

    struct Case {
        const char *what;
        uint8_t status;
        std::function<int()> call;
        int result;
    } cases[] = {
        {"Setup bad index", 0, [&] { return u.Setup(1, &d); }, -3},
        {"Setup index -1", 0, [&] { return u.Setup(-1, &d); }, -3},
        {"SetDefault bad index", 0, [&] { return u.SetDefault(1); }, -3},
        {"GetDevice index Count", 0, [&] { return u.GetDevice(1, &d); }, -3},
        {"GetDevice index -1", 0, [&] { return u.GetDevice(-1, &d); }, -3},
        {"SetDevice bad index", 0, [&] { return u.SetDevice(1, &d); }, -3},
        {"Setup null", 0, [&] { return u.Setup(0, nullptr); }, -3},
        {"SetupWithKeys null", 0, [&] { return u.SetupWithKeys(0, nullptr, 1, 2, 3, 4); }, -3},
        {"GetDevice null", 0, [&] { return u.GetDevice(0, nullptr); }, -3},
        {"SetDevice null", 0, [&] { return u.SetDevice(0, nullptr); }, -3},
        {"Search busy", 1, [&] { return u.Search(); }, -2},
        {"Setup busy", 1, [&] { return u.Setup(0, &d); }, -2},
        {"SetupWithKeys busy", 2, [&] { return u.SetupWithKeys(0, &d, 1, 2, 3, 4); }, -2},
        {"SetDefault busy", 2, [&] { return u.SetDefault(0); }, -2},
        {"GetDevice busy", 1, [&] { return u.GetDevice(0, &d); }, -2},
        {"SetDevice busy", 2, [&] { return u.SetDevice(0, &d); }, -2},
        {"GetCount busy", 1, [&] { return u.GetCount(); }, -2},
        {"Setup null while busy", 1, [&] { return u.Setup(0, nullptr); }, -3},
    };
    for (const Case &c : cases) {
        u.Status = c.status;
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(u.GetStatus(), c.status) << c.what;
        EXPECT_EQ(d.Name, "untouched") << c.what;
        EXPECT_STREQ(rec.ip, "10.200.1.1") << c.what;
        EXPECT_EQ(rec.set_defaults, 0) << c.what;
    }
    EXPECT_EQ(Drain(), 0);
    EXPECT_TRUE(owner.Events().empty());
}

TEST_F(UdpsLayerTest, DevicesAreTheObjectsOwnRecords) {
    ProbeUdps u(&OwnerTag), other(&OwnerTag);
    strcpy(u.Devices[0].name, "Old");
    u.Count = 1;
    strcpy(other.Devices[0].name, "Other's");
    other.Count = 1;
    TUdpsDevice d;
    ASSERT_EQ(u.GetDevice(0, &d), 0);
    EXPECT_EQ(d.Name, "Old");
    d.Name = "New";
    ASSERT_EQ(u.SetDevice(0, &d), 0);
    EXPECT_STREQ(u.Devices[0].name, "New");
    EXPECT_STREQ(other.Devices[0].name, "Other's");
    TUdpsDevice again;
    ASSERT_EQ(u.GetDevice(0, &again), 0);
    EXPECT_EQ(again.Name, "New");
    EXPECT_EQ(u.GetCount(), 1);

    // A search that finds nothing empties the list.
    u.Status = TUdps::StatusSearch;
    OnWorker([&] { ProbeUdps::SearchDone(u.Ctx()); });
    EXPECT_EQ(u.GetCount(), 0);
    EXPECT_EQ(u.GetDevice(0, &again), -3);
}

} // namespace
