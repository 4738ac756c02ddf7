// Counts the calls that reach a point on a library's worker and can hold
// the worker there until the test lets it go. Kept apart from the object
// under test (shared), so it may be released while the object is destroyed.
#ifndef SDK_GATE_H
#define SDK_GATE_H

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sdktest {

class Gate {
public:
    void Hold() {
        std::lock_guard<std::mutex> l(M);
        Holding = true;
    }
    void Release() {
        std::lock_guard<std::mutex> l(M);
        Holding = false;
        C.notify_all();
    }
    // True once n calls have passed (or are held).
    bool WaitCalls(int n, int ms) {
        std::unique_lock<std::mutex> l(M);
        return C.wait_for(l, std::chrono::milliseconds(ms), [&] { return Calls >= n; });
    }
    // Called at the point: counts, then waits while held.
    void Pass() {
        std::unique_lock<std::mutex> l(M);
        ++Calls;
        C.notify_all();
        C.wait(l, [&] { return !Holding; });
    }

private:
    std::mutex M;
    std::condition_variable C;
    bool Holding = false;
    int Calls = 0;
};

} // namespace sdktest

#endif
