#include "link/SequenceRunner.h"

#include "link/DeviceCommands.h"
#include "platform/Clock.h"

#include <algorithm>

SequenceRunner::Id SequenceRunner::Start(int target, std::deque<Step> steps, Done done) {
    const Id id = ++m_lastId;
    m_sequences.push_back({id, target, std::move(steps), std::move(done)});
    Tick(platform::CurrentClock().MonotonicMs());
    return id;
}

void SequenceRunner::Cancel(Id id) {
    const auto match = std::find_if(m_sequences.begin(), m_sequences.end(),
                                    [id](const Sequence& sequence) { return sequence.id == id; });
    if (match == m_sequences.end()) return;
    match->steps.clear();
    if (match == m_sequences.begin() && m_headStarted) m_nextDueMs = 0;
    Tick(platform::CurrentClock().MonotonicMs());
}

void SequenceRunner::Tick(std::int64_t nowMs) {
    if (m_inTick) return;
    m_inTick = true;
    while (!m_sequences.empty()) {
        if (!HandOverDueSteps(nowMs)) break;
        // The last frame must have left before its sequence counts as done.
        if (!TheCommandService().WaitUntilSent(std::chrono::milliseconds(0))) break;
        Done done = std::move(m_sequences.front().done);
        m_sequences.pop_front();
        m_headStarted = false;
        if (done) done();
    }
    m_inTick = false;
}

bool SequenceRunner::HandOverDueSteps(std::int64_t nowMs) {
    Sequence& running = m_sequences.front();
    if (!m_headStarted) {
        m_headStarted = true;
        m_nextDueMs = nowMs;
    }
    while (!running.steps.empty()) {
        if (nowMs < m_nextDueMs) return false;
        Step step = std::move(running.steps.front());
        running.steps.pop_front();
        if (step.when && !step.when()) continue;
        if (step.send) step.send();
        if (step.gapAfterMs > 0) TheCommandService().PauseAfterLast(step.gapAfterMs);
        m_nextDueMs = nowMs + std::max(step.gapAfterMs, 0);
    }
    // The gap after the last frame keeps later sequences apart too.
    return nowMs >= m_nextDueMs;
}

bool SequenceRunner::Busy(int target) const {
    return std::any_of(m_sequences.begin(), m_sequences.end(),
                       [target](const Sequence& sequence) { return sequence.target == target; });
}

void SequenceRunner::DropAll() {
    std::deque<Sequence> dropped;
    dropped.swap(m_sequences);
    m_headStarted = false;
    for (Sequence& sequence : dropped) {
        if (sequence.done) sequence.done();
    }
}
