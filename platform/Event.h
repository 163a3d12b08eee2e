#pragma once
// A signalled/unsignalled event that threads wait on. An auto-reset event
// releases one waiter and returns to unsignalled; a manual-reset event stays
// signalled until Reset.

#include <condition_variable>
#include <mutex>

namespace platform {

class Event {
public:
    enum class Reset { Auto, Manual };

    explicit Event(Reset mode, bool initiallySet = false) : m_manual(mode == Reset::Manual), m_set(initiallySet) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // Waits up to timeoutMs (negative: forever). True when the event was set;
    // an auto-reset event is consumed by the waiter that sees it.
    bool Wait(int timeoutMs = -1);
    bool IsSet() const;

private:
    const bool m_manual;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set;
};

}  // namespace platform
