// Windows: creation, ownership, handles, procedures.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>

#include "support/msg_fixture.h"

using porttest::g_calls;
using porttest::MsgTest;
using porttest::RecordingProc;

namespace {

// Gives ten times the message number and leaves g_calls untouched, so both the result and an empty
// g_calls tell it apart from RecordingProc.
LRESULT CALLBACK SecondProc(HWND, UINT message, WPARAM, LPARAM) {
    return (LRESULT)message * 10;
}
LRESULT CALLBACK ThrowingProc(HWND, UINT, WPARAM, LPARAM) {
    throw std::runtime_error("no");
}

using MsgWindowTest = MsgTest;

TEST_F(MsgWindowTest, CreationNeedsClassUnderTagAndLiveParent) {
    int other = 0;
    // The class name is right but the tag is the address of a local under which nothing was
    // registered, so the lookup must use both.
    EXPECT_EQ(CreateWindowExA(0, ClassName.c_str(), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              &other, nullptr),
              nullptr);
    EXPECT_EQ(
        CreateWindowExA(0, "no such class", "", 0, 0, 0, 0, 0, nullptr, nullptr, Tag, nullptr),
        nullptr);
    HWND parent = NewWindow();
    HWND child =
        CreateWindowExA(0, ClassName.c_str(), "", 0, 0, 0, 0, 0, parent, nullptr, Tag, nullptr);
    ASSERT_NE(child, nullptr);
    Windows.push_back(child);
    ASSERT_TRUE(DestroyWindow(parent));
    // The same call succeeded above. Only the parent has changed, from a live handle to a
    // destroyed one.
    EXPECT_EQ(
        CreateWindowExA(0, ClassName.c_str(), "", 0, 0, 0, 0, 0, parent, nullptr, Tag, nullptr),
        nullptr);
}

TEST_F(MsgWindowTest, HandlesAreNeverReused) {
    std::set<HWND> seen;
    for (int i = 0; i < 200; ++i) {
        HWND w = CreateWindowExA(0, ClassName.c_str(), "", 0, 0, 0, 0, 0, nullptr, nullptr, Tag,
                                 nullptr);
        ASSERT_NE(w, nullptr);
        // Each window is destroyed before the next is made, so a handle table that recycled its
        // slots would fail here on an early turn.
        EXPECT_TRUE(seen.insert(w).second) << "handle " << w << " came twice";
        ASSERT_TRUE(DestroyWindow(w));
        EXPECT_FALSE(DestroyWindow(w)) << "a destroyed handle stays dead";
    }
}

TEST_F(MsgWindowTest, OnlyTheOwnerDestroys) {
    HWND w = NewWindow();
    // Starts as TRUE so that the FALSE checked below can only have come from the call on the other
    // thread.
    BOOL fromOther = TRUE;
    std::thread([&] { fromOther = DestroyWindow(w); }).join();
    EXPECT_FALSE(fromOther);
    EXPECT_TRUE(PostMessageA(w, WM_USER, 0, 0)) << "still alive";
}

TEST_F(MsgWindowTest, ThreadEndDestroysItsWindows) {
    HWND w = nullptr;
    std::thread([&] {
        w = CreateWindowExA(0, ClassName.c_str(), "", 0, 0, 0, 0, 0, nullptr, nullptr, Tag,
                            nullptr);
    }).join();
    ASSERT_NE(w, nullptr);
    // This is the check that proves the window is gone: posting works from any thread while a
    // window lives, whereas DestroyWindow below would also refuse a live window of another thread.
    EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(w));
    // No window of the class is left, so TearDown can remove it.
}

TEST_F(MsgWindowTest, ProcedureCanBeReplaced) {
    HWND w = NewWindow();
    EXPECT_EQ(SetWindowLongA(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SecondProc)),
              reinterpret_cast<LONG_PTR>(&RecordingProc));
    ASSERT_TRUE(PostMessageA(w, WM_USER + 3, 0, 0));
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // The result is that of SecondProc: with WM_USER at 1024 the message is 1027 and the answer
    // 10270.
    EXPECT_EQ(DispatchMessageA(&m), (LRESULT)(WM_USER + 3) * 10);
    EXPECT_TRUE(g_calls.empty());

    // Refused: other indexes, a null procedure, no window.
    EXPECT_EQ(SetWindowLongA(w, -21, 5), 0);
    EXPECT_EQ(SetWindowLongA(w, GWL_WNDPROC, 0), 0);
    EXPECT_EQ(SetWindowLongA(reinterpret_cast<HWND>(1), GWL_WNDPROC,
                             reinterpret_cast<LONG_PTR>(&SecondProc)),
              0);
}

TEST_F(MsgWindowTest, NoExceptionLeavesDispatch) {
    HWND w = NewWindow();
    SetWindowLongA(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ThrowingProc));
    // The message is built by hand and never passes through the queue, so only DispatchMessageA
    // stands between the throwing procedure and the test.
    MSG m = {w, WM_USER, 0, 0, 0};
    EXPECT_EQ(DispatchMessageA(&m), 0);
}

TEST_F(MsgWindowTest, DispatchOnlyToOwnLiveWindows) {
    HWND w = NewWindow();
    MSG m = {w, WM_USER, 1, 2, 0};
    LRESULT fromOther = -1;
    std::thread([&] { fromOther = DispatchMessageA(&m); }).join();
    EXPECT_EQ(fromOther, 0);
    EXPECT_EQ(DispatchMessageA(&m), (LRESULT)WM_USER + 1);
    // Two dispatches but one recorded call: the one from the other thread returned 0 without
    // reaching the procedure.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].Wnd, w);
    EXPECT_EQ(g_calls[0].WParam, 1u);
    EXPECT_EQ(g_calls[0].LParam, 2);
    EXPECT_EQ(DefWindowProcA(w, WM_USER, 1, 2), 0);
}

} // namespace
