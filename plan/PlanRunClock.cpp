/*
 * Holds the phase and the start and end times under one mutex: Started opens a run, Finished
 * closes only a searching one, and Reset returns to idle. At measures against now while searching
 * and against the recorded end once done. PlanRunText turns that state into the bar's
 * minutes-and-seconds text.
 */
#include "plan/PlanRunClock.h"

#include <algorithm>
#include <cstdio>

PlanRunClock g_planRunClock;

void PlanRunClock::Started(std::int64_t monotonicMs) {
    std::lock_guard lock(m_mutex);
    m_phase = Phase::Searching;
    m_startedMs = monotonicMs;
}

void PlanRunClock::Finished(std::int64_t monotonicMs) {
    std::lock_guard lock(m_mutex);
    // A second Finished, or one after Reset, leaves the phase and the recorded end as they are.
    if (m_phase != Phase::Searching) return;
    m_phase = Phase::Done;
    m_finishedMs = monotonicMs;
}

void PlanRunClock::Reset() {
    std::lock_guard lock(m_mutex);
    m_phase = Phase::Idle;
    m_startedMs = m_finishedMs = 0;
}

PlanRunClock::State PlanRunClock::At(std::int64_t nowMs) const {
    std::lock_guard lock(m_mutex);
    const std::int64_t end = m_phase == Phase::Done ? m_finishedMs : nowMs;
    // The max keeps elapsed at zero when nowMs is earlier than the start.
    return {m_phase, m_phase == Phase::Idle ? 0 : std::max<std::int64_t>(0, end - m_startedMs)};
}

std::string PlanRunText(const PlanRunClock::State& state) {
    if (state.phase == PlanRunClock::Phase::Idle) return {};
    // For example, 83500 ms gives 83 s, which is written as 1:23.
    const long long seconds = state.elapsedMs / 1000;
    char text[48];
    std::snprintf(text, sizeof text, state.phase == PlanRunClock::Phase::Searching ? "Searching... %lld:%02lld"
                                                                                    : "Done in %lld:%02lld",
                  seconds / 60, seconds % 60);
    return text;
}
