/*
 * Hands out command steps as a caller-supplied clock makes them due, and tracks whether the
 * command service has drained since the last one.
 */
#include "devices/SetSequencer.h"

#include "link/DeviceCommands.h"

void SetSequencer::Start(std::deque<Step> steps, std::int64_t nowMs) {
    m_steps = std::move(steps);
    m_nextDueMs = nowMs;
    Tick(nowMs);
}

void SetSequencer::Tick(std::int64_t nowMs) {
    while (!m_steps.empty() && nowMs >= m_nextDueMs) {
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step.send();
        if (step.pauseAfterMs > 0) TheCommandService().PauseAfterLast(step.pauseAfterMs);
        // Zero pauses keep the loop going: pauses 0, 0, 200 started at 1000 send all three at
        // once.
        m_nextDueMs = nowMs + step.pauseAfterMs;
        m_awaitingDrain = true;
    }
}

bool SetSequencer::Running() const {
    if (!m_steps.empty()) return true;
    if (m_awaitingDrain && TheCommandService().WaitUntilSent(std::chrono::milliseconds(0))) m_awaitingDrain = false;
    return m_awaitingDrain;
}
