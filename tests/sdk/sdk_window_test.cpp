// The hidden window: class registration by tag and procedure, posting from
// other threads, dispatch on the creating thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "sdk_window.h"

namespace {

using namespace vxlapi;

struct Call {
    UINT Message;
    WPARAM W;
    LPARAM L;
    std::thread::id Thread;
};
thread_local std::vector<Call> t_calls;

LRESULT CALLBACK ProcA(HWND, UINT m, WPARAM w, LPARAM l) {
    t_calls.push_back(Call{m, w, l, std::this_thread::get_id()});
    return 1;
}
LRESULT CALLBACK ProcB(HWND, UINT m, WPARAM w, LPARAM l) {
    t_calls.push_back(Call{m + 1000, w, l, std::this_thread::get_id()});
    return 2;
}

class HiddenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        t_calls.clear();
        Name = std::string("Hidden.") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override { UnregisterClassA(Name.c_str(), &Tag); }
    void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    std::string Name;
    int Tag = 0;
};

TEST_F(HiddenWindowTest, RegistersOnceForTheSameProcedure) {
    // A registration of our own, marked by its style, shows whether the
    // window function registered anew.
    WNDCLASSA mine = {};
    mine.style = 8;
    mine.lpfnWndProc = ProcA;
    mine.hInstance = &Tag;
    mine.lpszClassName = Name.c_str();
    ASSERT_NE(RegisterClassA(&mine), 0);

    HWND w = CreateHiddenWindow(&Tag, Name.c_str(), ProcA);
    ASSERT_NE(w, nullptr);
    WNDCLASSA info = {};
    ASSERT_TRUE(GetClassInfoA(&Tag, Name.c_str(), &info));
    EXPECT_EQ(info.style, 8u) << "same procedure: nothing registered";
    EXPECT_NE(DestroyHiddenWindow(w), 0);

    w = CreateHiddenWindow(&Tag, Name.c_str(), ProcB);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(GetClassInfoA(&Tag, Name.c_str(), &info));
    EXPECT_EQ(info.style, 0u) << "another procedure: registered again";
    EXPECT_EQ(info.lpfnWndProc, &ProcB);
    PostHiddenMessage(w, WM_USER, 1, 2);
    Pump();
    ASSERT_EQ(t_calls.size(), 1u);
    EXPECT_EQ(t_calls[0].Message, WM_USER + 1000);
    DestroyHiddenWindow(w);
}

TEST_F(HiddenWindowTest, ProcedureIsInstalledEvenWhenTheOldClassCannotGo) {
    HWND first = CreateHiddenWindow(&Tag, Name.c_str(), ProcA);
    ASSERT_NE(first, nullptr);
    // The class has a window, so it cannot be replaced; the new window
    // gets its procedure all the same.
    HWND second = CreateHiddenWindow(&Tag, Name.c_str(), ProcB);
    ASSERT_NE(second, nullptr);
    PostHiddenMessage(second, WM_USER, 0, 0);
    PostHiddenMessage(first, WM_USER, 0, 0);
    Pump();
    ASSERT_EQ(t_calls.size(), 2u);
    EXPECT_EQ(t_calls[0].Message, WM_USER + 1000);
    EXPECT_EQ(t_calls[1].Message, WM_USER);
    DestroyHiddenWindow(second);
    DestroyHiddenWindow(first);
}

TEST_F(HiddenWindowTest, MessagesFromWorkersRunOnTheCreatingThread) {
    HWND w = CreateHiddenWindow(&Tag, Name.c_str(), ProcA);
    ASSERT_NE(w, nullptr);
    std::thread worker([&] {
        EXPECT_NE(PostHiddenMessage(w, WM_USER + 2, 7, -7), 0);
        EXPECT_EQ(DestroyHiddenWindow(w), 0) << "only the creating thread can destroy it";
    });
    worker.join();
    Pump();
    ASSERT_EQ(t_calls.size(), 1u);
    EXPECT_EQ(t_calls[0].Thread, std::this_thread::get_id());
    EXPECT_EQ(t_calls[0].W, 7u);
    EXPECT_EQ(t_calls[0].L, -7);
    EXPECT_NE(DestroyHiddenWindow(w), 0);
    EXPECT_EQ(PostHiddenMessage(w, WM_USER, 0, 0), 0) << "no window, no message";
}

TEST_F(HiddenWindowTest, NullProcedureMakesASilentWindow) {
    HWND w = CreateHiddenWindow(&Tag, Name.c_str(), nullptr);
    ASSERT_NE(w, nullptr);
    PostHiddenMessage(w, WM_USER, 0, 0);
    Pump();
    EXPECT_TRUE(t_calls.empty());
    DestroyHiddenWindow(w);
}

} // namespace
