#include "link/PacedFrameQueue.h"

#include <algorithm>

PacedFrameQueue::~PacedFrameQueue() {
    // The sender empties the queue before it sees the stop.
    m_sender.StopAndJoin(std::chrono::hours(1));
}

void PacedFrameQueue::SendFrame(const std::string& frame, int gapAfterMs) {
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back({frame, std::max(gapAfterMs, 0)});
        ++m_handedOver;
        if (!m_started) {
            m_started = true;
            m_sender.Start([this](std::stop_token stop) { Run(stop); });
        }
    }
    m_changed.notify_all();
}

void PacedFrameQueue::ExtendGap(int ms) {
    if (ms <= 0) return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending.empty())
            m_pending.back().gapAfterMs += ms;
        else
            m_lastGapMs += ms;  // the frame has left: its gap counts from then
    }
    m_changed.notify_all();
}

bool PacedFrameQueue::WaitUntilSent(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return AllSent(); });
}

void PacedFrameQueue::DiscardPending() {
    {
        std::lock_guard lock(m_mutex);
        m_left += m_pending.size();
        m_pending.clear();
    }
    m_changed.notify_all();
}

void PacedFrameQueue::Run(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    while (true) {
        // A stop request ends the thread only once the queue is empty.
        m_changed.wait(lock, stop, [this] { return !m_pending.empty(); });
        if (m_pending.empty()) return;
        const Clock::time_point due = m_lastSent + std::chrono::milliseconds(m_lastGapMs);
        if (Clock::now() < due) {
            // A gap that grows or a discarded queue wakes this wait early.
            m_changed.wait_until(lock, due);
            continue;
        }
        Entry entry = std::move(m_pending.front());
        m_pending.pop_front();
        m_writing = true;
        ++m_left;
        m_lastGapMs = entry.gapAfterMs;  // ExtendGap may lengthen it meanwhile
        lock.unlock();
        m_wire(entry.frame);
        lock.lock();
        // The gap counts from when the frame has left.
        m_lastSent = Clock::now();
        m_writing = false;
        m_changed.notify_all();
    }
}
