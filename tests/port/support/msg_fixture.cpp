/*
 * Gives each messaging test a window class of its own whose procedure logs what it receives in a
 * per-thread list. SetUp registers the class and empties the log, NewWindow keeps each handle it
 * gets, and TearDown destroys those windows first, because a class with living windows cannot be
 * unregistered.
 */
#include "msg_fixture.h"

namespace porttest {

thread_local std::vector<MsgCall> g_calls;

LRESULT CALLBACK RecordingProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
    g_calls.push_back(MsgCall{wnd, message, wparam, lparam});
    return (LRESULT)message + 1;
}

void MsgTest::SetUp() {
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    ClassName = std::string(info->test_suite_name()) + "." + info->name();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = Tag;
    wc.lpszClassName = ClassName.c_str();
    ASSERT_NE(RegisterClassA(&wc), 0);
    g_calls.clear();
}

void MsgTest::TearDown() {
    for (HWND w : Windows) DestroyWindow(w);
    MSG m;
    // Left-over messages are taken out undispatched, so the next test on this thread starts with
    // an empty queue.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_TRUE(UnregisterClassA(ClassName.c_str(), Tag));
}

HWND MsgTest::NewWindow() {
    HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, ClassName.c_str(), "", WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, Tag, nullptr);
    EXPECT_NE(w, nullptr);
    if (w != nullptr) Windows.push_back(w);
    return w;
}

int MsgTest::Pump() {
    int n = 0;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&m);
        ++n;
    }
    return n;
}

} // namespace porttest
