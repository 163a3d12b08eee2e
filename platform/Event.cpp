/*
 * Keeps the signalled flag under a mutex and wakes waiters through a condition variable; Wait
 * re-checks the flag, so spurious wakeups never return early.
 */
#include "platform/Event.h"

#include <chrono>

namespace platform {

void Event::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    if (m_manual) m_changed.notify_all();
    else m_changed.notify_one();
}

void Event::Reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool Event::Wait(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs < 0) m_changed.wait(lock, isSet);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet)) return false;
    // Clearing under the same lock lets only one waiter consume an auto-reset signal.
    if (!m_manual) m_set = false;
    return true;
}

bool Event::IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_set;
}

}  // namespace platform
