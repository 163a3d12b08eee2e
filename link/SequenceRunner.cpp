/*
 * Queues sequences of timed frame steps and hands them to the command service one sequence at a
 * time, oldest first. Start and Cancel both run Tick at once. Tick hands over every due step of
 * the head sequence, then waits until the command service reports its frames sent before ending
 * the sequence and running its done callback. m_headStarted, m_nextDueMs and m_waitingForWire
 * describe only the head sequence and feed NextDueMs. m_inTick turns away a Tick re-entered from a
 * step's send or a done callback; the outer loop then picks up what was queued.
 */
#include "link/SequenceRunner.h"

#include "link/DeviceCommands.h"
#include "platform/Clock.h"
#include "platform/UiThread.h"

#include <algorithm>
#include <cassert>

SequenceRunner::Id SequenceRunner::Start(int target, std::deque<Step> steps, Done done) {
    assert(platform::IsUiThread());
    // Ids start at 1 and are not reused, so a stale id never matches a newer sequence.
    const Id id = ++m_lastId;
    m_sequences.push_back({id, target, std::move(steps), std::move(done)});
    Tick(platform::CurrentClock().MonotonicMs());
    return id;
}

void SequenceRunner::Cancel(Id id) {
    const auto match = std::find_if(m_sequences.begin(), m_sequences.end(),
                                    [id](const Sequence& sequence) { return sequence.id == id; });
    if (match == m_sequences.end()) return;
    // The sequence stays queued with no steps, so Tick ends it the usual way and its done still
    // runs.
    match->steps.clear();
    // Only a head that has begun has a due time; zeroing it lets Tick end the head without waiting
    // out its last gap on the clock.
    if (match == m_sequences.begin() && m_headStarted) m_nextDueMs = 0;
    Tick(platform::CurrentClock().MonotonicMs());
}

void SequenceRunner::Tick(std::int64_t nowMs) {
    assert(platform::IsUiThread());
    if (m_inTick) return;
    m_inTick = true;
    // Cleared each pass and set again only when the wire still holds the last frame.
    m_waitingForWire = false;
    while (!m_sequences.empty()) {
        if (!HandOverDueSteps(nowMs)) break;
        // The last frame must have left before its sequence counts as done.
        if (!m_commands.WaitUntilSent(std::chrono::milliseconds(0))) {
            m_waitingForWire = true;
            break;
        }
        // done is taken out before the pop, so it runs with its sequence already gone from the
        // queue.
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
        // The first step of a newly headed sequence is due at once.
        m_nextDueMs = nowMs;
    }
    while (!running.steps.empty()) {
        if (nowMs < m_nextDueMs) return false;
        Step step = std::move(running.steps.front());
        running.steps.pop_front();
        // A skipped step leaves the due time as it was, so the next step may go in the same pass.
        if (step.when && !step.when()) continue;
        if (step.send) step.send(m_commands);
        // Read after the send, so the tickets take the number of this step's frame.
        const std::uint64_t wireNumber = m_commands.FramesHandedOver();
        for (const ConfirmationRouter::TicketPtr& ticket : step.arms) {
            if (ticket) ConfirmationRouter::Arm(*ticket, wireNumber);
        }
        if (step.gapAfterMs > 0) m_commands.PauseAfterLast(step.gapAfterMs);
        // At nowMs 1000 a gap of 50 makes the next step due at 1050; a gap of 0 or below lets the
        // next step go in the same pass.
        m_nextDueMs = nowMs + std::max(step.gapAfterMs, 0);
    }
    // The gap after the last frame keeps later sequences apart too.
    return nowMs >= m_nextDueMs;
}

std::optional<std::int64_t> SequenceRunner::NextDueMs() const {
    if (m_sequences.empty()) return std::nullopt;
    const std::int64_t now = platform::CurrentClock().MonotonicMs();
    // The sent state is polled again after WIRE_RECHECK_MS.
    if (m_waitingForWire) return now + WIRE_RECHECK_MS;
    if (!m_headStarted) return now;
    // A due time already past is reported as now.
    return std::max(m_nextDueMs, now);
}

bool SequenceRunner::Busy(int target) const {
    return std::any_of(m_sequences.begin(), m_sequences.end(),
                       [target](const Sequence& sequence) { return sequence.target == target; });
}

bool SequenceRunner::Queued(Id id) const {
    return std::any_of(m_sequences.begin(), m_sequences.end(),
                       [id](const Sequence& sequence) { return sequence.id == id; });
}

bool SequenceRunner::Unsent(Id id) const {
    const auto match = std::find_if(m_sequences.begin(), m_sequences.end(),
                                    [id](const Sequence& sequence) { return sequence.id == id; });
    return match != m_sequences.end() && !(match == m_sequences.begin() && m_headStarted);
}

std::optional<SequenceRunner::Id> SequenceRunner::Running() const {
    if (m_sequences.empty() || !m_headStarted) return std::nullopt;
    return m_sequences.front().id;
}

std::vector<int> SequenceRunner::Targets() const {
    std::vector<int> targets;
    for (const Sequence& sequence : m_sequences) targets.push_back(sequence.target);
    return targets;
}

void SequenceRunner::DropAll() {
    std::deque<Sequence> dropped;
    // Swapped out first, so a done that starts a sequence queues it on the emptied runner and not
    // into the list being walked.
    dropped.swap(m_sequences);
    m_headStarted = false;
    m_waitingForWire = false;
    for (Sequence& sequence : dropped) {
        if (sequence.done) sequence.done();
    }
}
