#pragma once
// Runs the program's timed exchanges with the unit: a sequence is a list of
// steps, each one frame handed to the command service and then at least a
// gap on the wire before the next step's frame. The gap is asked of the
// paced queue, which counts it from the moment the frame left, so it holds
// whatever else is queued in front; the runner hands the next step over only
// once the gap has also run out on the clock. A step may carry a condition,
// checked when its turn comes: false skips the step and its gap.
//
// Sequences run one after another in the order they were started, so the
// frames of two sequences never interleave. The runner belongs to the link,
// not to a dialog: a sequence started by a window completes after it closed.
// Tick runs on the UI thread (the link's timer, and dialogs that want their
// steps sooner); Start may be called from the same thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

class SequenceRunner {
public:
    // The target of a sequence that addresses the unit as a whole.
    static constexpr int WHOLE_UNIT = -1;

    struct Step {
        Step(std::function<void()> sendFrame, int gapMs = 0, std::function<bool()> condition = {})
            : send(std::move(sendFrame)), gapAfterMs(gapMs), when(std::move(condition)) {}

        std::function<void()> send;   // hands one frame to the command service
        int gapAfterMs = 0;           // beyond the encoder's own gap
        std::function<bool()> when;   // empty: always
    };
    using Done = std::function<void()>;
    using Id = std::uint64_t;

    // Queues a sequence for a receiver (or the whole unit); its first step
    // goes at once when nothing runs before it. done runs once its last
    // frame has left (or the sequence was dropped with the link). The id
    // names it for Cancel.
    Id Start(int target, std::deque<Step> steps, Done done = {});
    // Drops the steps of the sequence that have not been handed over: a
    // start the operator withdrew sends nothing more. A frame already handed
    // over keeps its gap on the wire; the clock wait after it is dropped, as
    // no step of the sequence follows. Unknown or finished ids are ignored.
    void Cancel(Id id);
    // Hands over every step that is due at nowMs and ends finished sequences.
    void Tick(std::int64_t nowMs);
    // A sequence for this receiver is queued or runs.
    bool Busy(int target) const;
    bool Idle() const { return m_sequences.empty(); }
    // The link ended: what has not gone out is dropped; done still runs.
    void DropAll();

private:
    struct Sequence {
        Id id = 0;
        int target = WHOLE_UNIT;
        std::deque<Step> steps;
        Done done;
    };

    bool HandOverDueSteps(std::int64_t nowMs);

    std::deque<Sequence> m_sequences;
    Id m_lastId = 0;
    std::int64_t m_nextDueMs = 0;   // when the running sequence's next step may go
    bool m_headStarted = false;     // the first sequence has handed over a step
    bool m_inTick = false;          // a step's send ran Start or Tick again
};
