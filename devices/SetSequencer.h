#pragma once
// Hands a series of commands to the command service one after the other,
// each when the pause after the one before has run out on the clock. A
// timer calls Tick; nothing sleeps. The pause is also asked of the paced
// queue, so the gap holds on the wire whatever the timer's jitter.

#include <cstdint>
#include <deque>
#include <functional>

class SetSequencer {
public:
    struct Step {
        std::function<void()> send;  // one encoder call
        int pauseAfterMs = 0;        // on top of the encoder's own gap
    };

    // Replaces what is left of an earlier series; the first step goes at once.
    void Start(std::deque<Step> steps, std::int64_t nowMs);
    // Sends every step that is due.
    void Tick(std::int64_t nowMs);
    // Steps are left, or the queue has not run empty since the last one was
    // handed over (other senders' frames may share it).
    bool Running() const;

private:
    std::deque<Step> m_steps;
    std::int64_t m_nextDueMs = 0;
    mutable bool m_awaitingDrain = false;
};
