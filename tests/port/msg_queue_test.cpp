// Message queues: posting from any thread, retrieval on the owner, dropped
// messages of destroyed windows, quit, limits and the wake-up descriptor.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/msg_fixture.h"

using porttest::g_calls;
using porttest::MsgTest;

namespace {

using Clock = std::chrono::steady_clock;

// A timeout of 0 makes poll report the present state without waiting.
bool Readable(int fd) {
    struct pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

using MsgQueueTest = MsgTest;

// The poster is joined before the pump starts, so the five messages are already queued and their
// order is that of the queue alone.
TEST_F(MsgQueueTest, PostsFromOtherThreadsArriveInOrder) {
    HWND w = NewWindow();
    std::thread([&] {
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(PostMessageA(w, WM_USER + i, i, -i));
    }).join();
    EXPECT_EQ(Pump(), 5);
    ASSERT_EQ(g_calls.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_calls[i].Message, WM_USER + (UINT)i);
        EXPECT_EQ(g_calls[i].WParam, (WPARAM)i);
        EXPECT_EQ(g_calls[i].LParam, (LPARAM)-i);
    }
}

// The queue is empty when GetMessageA is called, so it has to block until the other thread posts.
TEST_F(MsgQueueTest, GetMessageWaitsForAPost) {
    HWND w = NewWindow();
    Clock::time_point start = Clock::now();
    std::thread poster([&] {
        Sleep(100);
        PostMessageA(w, WM_USER + 9, 0, 0);
    });
    MSG m;
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    poster.join();
    // The start is read before the thread exists, so its sleep lies inside the measured time. The
    // bound is 10 ms below that sleep.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(90));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.message, WM_USER + 9);
    // The window procedure's result comes back through the dispatch: WM_USER + 10 for message
    // WM_USER + 9.
    EXPECT_EQ(DispatchMessageA(&m), (LRESULT)WM_USER + 10);
}

TEST_F(MsgQueueTest, MessagesOfDestroyedWindowsAreDropped) {
    HWND old = NewWindow();
    ASSERT_TRUE(PostMessageA(old, WM_USER, 1, 0));
    ASSERT_TRUE(DestroyWindow(old));
    Windows.clear();
    EXPECT_FALSE(PostMessageA(old, WM_USER, 2, 0));
    HWND fresh = NewWindow();
    // The new window must not get the old handle's value, or the post below would reach it.
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(PostMessageA(old, WM_USER, 3, 0)) << "the old handle never names the new window";
    // Covers the message accepted before the window was destroyed as well as the two refused after
    // it.
    EXPECT_EQ(Pump(), 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MsgQueueTest, FiltersByWindowAndRange) {
    HWND a = NewWindow(), b = NewWindow();
    PostMessageA(a, WM_USER + 1, 0, 0);
    PostMessageA(b, WM_USER + 2, 0, 0);
    PostMessageA(a, WM_USER + 5, 0, 0);
    MSG m;
    // With min and max both 0 the range is not applied. Otherwise both ends belong to it: the last
    // row finds WM_USER + 2 in a range of that one number.
    struct Case {
        HWND wnd;
        UINT min, max;
        bool found;
        UINT message;
    } cases[] = {
        {b, 0, 0, true, WM_USER + 2},
        {a, WM_USER + 2, WM_USER + 9, true, WM_USER + 5},
        {nullptr, WM_USER + 3, WM_USER + 4, false, 0},
        {nullptr, WM_USER + 2, WM_USER + 2, true, WM_USER + 2},
    };
    for (const Case &c : cases) {
        // PM_NOREMOVE leaves the queue as it is, so each row searches the same three messages.
        BOOL got = PeekMessageA(&m, c.wnd, c.min, c.max, PM_NOREMOVE);
        EXPECT_EQ(got != 0, c.found) << c.min << ".." << c.max;
        if (got) {
            EXPECT_EQ(m.message, c.message);
        }
    }
    // Taking one from the middle leaves the others in order.
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
    // Window b's message was in the middle and is gone; WM_USER + 1 and WM_USER + 5 of window a
    // follow in their old order.
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(GetMessageA(&m, a, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 5);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MsgQueueTest, ForeignOrDeadWindowIsAnError) {
    HWND mine = NewWindow();
    // Carries the handle from the other thread to this one, while done goes the other way. The
    // other thread has to live until the checks are over, since it owns the window and destroys
    // it.
    std::atomic<HWND> foreign{nullptr};
    std::atomic<bool> done{false};
    std::thread other([&] {
        foreign = CreateWindowExA(0, ClassName.c_str(), "", 0, 0, 0, 0, 0, nullptr, nullptr, Tag,
                                  nullptr);
        EXPECT_NE(foreign.load(), nullptr);
        while (!done) Sleep(1);
        DestroyWindow(foreign.load());
    });
    while (foreign == nullptr) Sleep(1);
    MSG m;
    // -1 is the error result and differs from the 0 that stands for quit. PeekMessageA has no such
    // third value and reports that nothing was found.
    EXPECT_EQ(GetMessageA(&m, foreign.load(), 0, 0), -1);
    EXPECT_FALSE(PeekMessageA(&m, foreign.load(), 0, 0, PM_REMOVE));
    EXPECT_EQ(GetMessageA(nullptr, mine, 0, 0), -1);
    done = true;
    other.join();
}

TEST_F(MsgQueueTest, QuitComesAfterOtherMessages) {
    HWND w = NewWindow();
    // Posted before the other message and still delivered after it: quit waits until nothing else
    // is there to be taken.
    PostQuitMessage(42);
    PostMessageA(w, WM_USER, 0, 0);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, w, 0, 0, PM_NOREMOVE) && m.message == WM_QUIT);
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_FALSE(PeekMessageA(&m, w, 0, 0, PM_REMOVE)) << "a loop over one window never sees quit";
    // The range does not include WM_QUIT, yet quit is delivered: a range does not hold it back,
    // while the window filter above does.
    ASSERT_EQ(GetMessageA(&m, nullptr, WM_USER, WM_USER), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 42u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "quit is taken once";
}

// A post that no window receives fails, so the poster frees what it
// attached to the message.
TEST_F(MsgQueueTest, PostsToNoWindowFail) {
    HWND w = NewWindow();
    // On Windows a null window posts to the calling thread's own queue; here it is refused, as the
    // empty queue at the end confirms.
    EXPECT_FALSE(PostMessageA(nullptr, WM_USER + 1, 5, 6));
    ASSERT_TRUE(DestroyWindow(w));
    Windows.clear();
    EXPECT_FALSE(PostMessageA(w, WM_USER + 1, 5, 6));
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MsgQueueTest, FullQueueRefusesPosts) {
    HWND w = NewWindow();
    int accepted = 0;
    // One more than the queue holds: the first 10000 are accepted and the last is refused, not put
    // in place of an older one.
    for (int i = 0; i < 10001; ++i) accepted += PostMessageA(w, WM_USER, 0, 0) ? 1 : 0;
    EXPECT_EQ(accepted, 10000);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PostMessageA(w, WM_USER, 0, 0)) << "room again after one is taken";
}

// The descriptor is readable exactly while the thread has something to retrieve, so a poll loop
// can wait on it along with others.
TEST_F(MsgQueueTest, WakeDescriptorFollowsTheQueue) {
    HWND w = NewWindow();
    int fd = vx_msg_wake_fd();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(vx_msg_wake_fd(), fd);
    EXPECT_FALSE(Readable(fd));
    // Posted from other threads, as this is the case in which a waiting owner must be woken. The
    // joins make sure that both posts are done before the check.
    std::thread([&] { PostMessageA(w, WM_USER, 0, 0); }).join();
    std::thread([&] { PostMessageA(w, WM_USER, 0, 0); }).join();
    EXPECT_TRUE(Readable(fd));
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // Two posts were made and one was taken. Had the first retrieval cleared the signal, a loop
    // that takes one message per wake-up would stall here.
    EXPECT_TRUE(Readable(fd)) << "one message still waits";
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(Readable(fd));

    PostMessageA(w, WM_USER, 0, 0);
    ASSERT_TRUE(DestroyWindow(w));
    Windows.clear();
    EXPECT_FALSE(Readable(fd)) << "the destroyed window's message went with it";

    PostQuitMessage(0);
    // Quit is not an ordinary queued message but has to wake the loop too, and taking it clears
    // the signal.
    EXPECT_TRUE(Readable(fd));
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_FALSE(Readable(fd));

    int otherFd = -1;
    // Asked on a new thread, because the descriptor belongs to the calling thread. This thread's
    // fd is still open, so an equal number would mean a shared queue.
    std::thread([&] { otherFd = vx_msg_wake_fd(); }).join();
    EXPECT_GE(otherFd, 0);
    EXPECT_NE(otherFd, fd) << "every thread has its own queue";
}

TEST_F(MsgQueueTest, ManyPostersOneLoop) {
    HWND w = NewWindow();
    const int posters = 8, each = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < posters; ++t)
        threads.emplace_back([&, t] {
            // A refused post is repeated after a short sleep, so no number is skipped. The 8 * 500
            // = 4000 messages stay below the limit of 10000.
            for (int i = 0; i < each; ++i)
                while (!PostMessageA(w, WM_USER, (WPARAM)t, i)) Sleep(1);
        });
    // next[t] is the number expected next from poster t. The posters interleave freely, so order
    // can be checked per poster but not across them.
    std::vector<int> next(posters, 0);
    MSG m;
    for (int n = 0; n < posters * each; ++n) {
        ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
        // Has to stop the test before wParam is used as an index into next.
        ASSERT_LT(m.wParam, (WPARAM)posters);
        EXPECT_EQ(m.lParam, next[m.wParam]++) << "each poster's messages stay in order";
    }
    for (std::thread &t : threads) t.join();
    // As many messages as were posted have been taken, so one left over would be a duplicate.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST(MsgSleep, SleepsAtLeastTheTime) {
    Clock::time_point start = Clock::now();
    Sleep(60);
    // Just the lower bound is checked, since a busy system may wake the thread later.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(60));
}

} // namespace
