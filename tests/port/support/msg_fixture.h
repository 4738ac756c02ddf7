// A registered window class and its calls, for the messaging tests.
#ifndef MSG_FIXTURE_H
#define MSG_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/win_msg.h"

namespace porttest {

// Each call of the recording procedure, in order. Used on one thread.
struct MsgCall {
    HWND Wnd;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
};
extern thread_local std::vector<MsgCall> g_calls;

// Records the call; returns the message number plus 1.
LRESULT CALLBACK RecordingProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);

// Registers a class named after the current test under its own tag and
// removes it (and any window left) at the end.
class MsgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND NewWindow();
    // Dispatches every message waiting for this thread.
    int Pump();

    std::string ClassName;
    int TagStorage = 0;
    HINSTANCE Tag = &TagStorage;
    std::vector<HWND> Windows;
};

} // namespace porttest

#endif
