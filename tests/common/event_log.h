// A log of the events that callbacks deliver on other threads, by kind, with
// waits for them. Event is any copyable record; Kind names its kind member.
#ifndef TESTS_COMMON_EVENT_LOG_H
#define TESTS_COMMON_EVENT_LOG_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vxtest {

template <class Event, std::string Event::*Kind> class EventLog {
public:
    // Appends e; under_lock, when given, runs while the log is still locked
    // (to take what the caller must read together with the append).
    void add(const Event &e, const std::function<void()> &under_lock = nullptr) {
        std::lock_guard<std::mutex> l(m_);
        list_.push_back(e);
        if (under_lock) under_lock();
        cv_.notify_all();
    }

    std::vector<Event> all() const {
        std::lock_guard<std::mutex> l(m_);
        return list_;
    }

    // The kind of each event, in order.
    std::vector<std::string> kinds() const {
        std::vector<std::string> k;
        for (const Event &e : all()) k.push_back(e.*Kind);
        return k;
    }

    int count(const std::string &kind) const {
        std::lock_guard<std::mutex> l(m_);
        return count_locked(kind);
    }

    // Waits until at least n events of that kind have come.
    bool wait_count(const std::string &kind, int n, int timeout_ms) const {
        std::unique_lock<std::mutex> l(m_);
        return cv_.wait_for(l, std::chrono::milliseconds(timeout_ms),
                            [&] { return count_locked(kind) >= n; });
    }

    // Waits until at least n events of any kind have come.
    bool wait_total(size_t n, int timeout_ms) const {
        std::unique_lock<std::mutex> l(m_);
        return cv_.wait_for(l, std::chrono::milliseconds(timeout_ms),
                            [&] { return list_.size() >= n; });
    }

    void clear() {
        std::lock_guard<std::mutex> l(m_);
        list_.clear();
    }

private:
    int count_locked(const std::string &kind) const {
        int n = 0;
        for (const Event &e : list_) n += e.*Kind == kind;
        return n;
    }

    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::vector<Event> list_;
};

} // namespace vxtest

#endif
