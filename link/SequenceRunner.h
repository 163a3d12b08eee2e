#pragma once
// Runs the link's timed frames to the unit. A sequence is a list of steps,
// each one frame handed to the command service the runner holds (a step's
// send receives it), then at least a gap on the wire before the next step's
// frame. The gap is asked of the paced queue, which counts it from the moment
// the frame left, so it holds whatever else is queued in front; the runner
// hands the next step over only once the gap has also run out on the clock.
// A step may carry a condition, checked when its turn comes: false skips the
// step and its gap. A step may arm confirmation tickets with the wire number
// of its frame: they take only answers raised after that frame left.
//
// Sequences run one after another in the order they were started, so the
// frames of two sequences never interleave. Every frame to the unit while the
// link is up goes through here: the exchanges' frames and follow-ups, report
// lists (also those the receive thread asks for), status polls and their
// retry rounds, a new receiver's first query. No frame may land between two
// steps of a sequence. Only two frames are handed to the command service
// directly, when no sequence can be running: the hello, right after a new
// link has reset the runner, and the stop frame at the link's end, once the
// runner has emptied or the end's bound has run out (LinkExchanges::EndLink).
// Firmware blocks use a socket of their own while no link runs.
//
// The runner belongs to the link, not to a dialog: a sequence started by a
// window completes after it closed. Tick runs when the next step is due
// (LinkExchanges arms a single-shot timer for NextDueMs) and on the link's
// 100 ms timer. UI thread only.

#include "link/ConfirmationRouter.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class DeviceCommands;

class SequenceRunner {
public:
    // The target of a sequence that addresses the unit as a whole.
    static constexpr int WHOLE_UNIT = -1;
    // While the last frame of a sequence has not left, the runner looks again after this.
    static constexpr int WIRE_RECHECK_MS = 5;

    struct Step {
        using Send = std::function<void(DeviceCommands&)>;
        Step(Send sendFrame, int gapMs = 0, std::function<bool()> condition = {})
            : send(std::move(sendFrame)), gapAfterMs(gapMs), when(std::move(condition)) {}
        // The tickets this step's frame is awaited by.
        Step&& Arming(ConfirmationRouter::TicketPtr ticket) && {
            arms.push_back(std::move(ticket));
            return std::move(*this);
        }

        Send send;                     // hands one frame to the command service
        int gapAfterMs = 0;            // beyond the encoder's own gap
        std::function<bool()> when;    // empty: always
        std::vector<ConfirmationRouter::TicketPtr> arms;
    };
    using Done = std::function<void()>;
    using Id = std::uint64_t;

    explicit SequenceRunner(DeviceCommands& commands) : m_commands(commands) {}

    DeviceCommands& Commands() const { return m_commands; }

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
    // When Tick has something to do next; none while the runner is idle.
    std::optional<std::int64_t> NextDueMs() const;
    // A sequence for this receiver is queued or runs.
    bool Busy(int target) const;
    // The sequence has not ended yet.
    bool Queued(Id id) const;
    // The sequence waits and has handed over none of its frames.
    bool Unsent(Id id) const;
    // The sequence that has begun handing over its frames, if any.
    std::optional<Id> Running() const;
    bool Idle() const { return m_sequences.empty(); }
    // The targets of the sequences not ended, in order.
    std::vector<int> Targets() const;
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

    DeviceCommands& m_commands;
    std::deque<Sequence> m_sequences;
    Id m_lastId = 0;
    std::int64_t m_nextDueMs = 0;   // when the running sequence's next step may go
    bool m_headStarted = false;     // the first sequence has handed over a step
    bool m_waitingForWire = false;  // the first sequence's last frame has not left
    bool m_inTick = false;          // a step's send ran Start or Tick again
};
