// The link's sequence runner: frames with their gaps through the recording
// transport, time on a manual clock.

#include "link/CommandFrames.h"
#include "link/DeviceCommands.h"
#include "link/SequenceRunner.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SentFrame;

class SequenceRunnerTest : public testing::Test {
protected:
    // Builds a step that sends a status query for rxid and then waits gapAfterMs; when, if given,
    // is checked only at the step's turn.
    SequenceRunner::Step Status(int rxid, int gapAfterMs, std::function<bool()> when = {}) {
        return {[rxid](DeviceCommands& commands) { commands.SendStatusQuery(rxid, 0, 1); }, gapAfterMs,
                std::move(when)};
    }
    // The clock moves 1 ms at a time with a Tick after each, so a step due at a given millisecond
    // goes out exactly then.
    void TickFor(int ms) {
        for (int elapsed = 0; elapsed < ms; ++elapsed) {
            m_clock.AdvanceMs(1);
            m_runner.Tick(m_clock.MonotonicMs());
        }
    }
    std::size_t Count() const { return m_sent.Sent().size(); }

    testsupport::ScopedManualClock m_clock;
    testsupport::RecordedCommands m_sent;
    // The runner hands its frames to the command service, whose frames m_sent records.
    SequenceRunner m_runner{TheCommandService()};
};

TEST_F(SequenceRunnerTest, EachStepWaitsItsGapOnTheClockAndAsksItOfTheQueue) {
    bool done = false;
    // Timeline: the first frame goes at Start, the second after 100 ms, the third 1000 ms later,
    // then done runs with no further gap.
    m_runner.Start(4, {Status(1, 100), Status(2, 1000), Status(3, 0)}, [&done] { done = true; });
    EXPECT_EQ(Count(), 1u) << "the first step goes at once";
    // Busy answers only for the key the sequence was started with (4).
    EXPECT_TRUE(m_runner.Busy(4));
    EXPECT_FALSE(m_runner.Busy(5));
    TickFor(99);
    EXPECT_EQ(Count(), 1u);
    TickFor(1);
    EXPECT_EQ(Count(), 2u);
    TickFor(999);
    EXPECT_EQ(Count(), 2u);
    TickFor(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(m_runner.Idle());
    EXPECT_EQ(m_sent.Sent(), (std::vector<SentFrame>{{BuildStatusQueryFrame(1, 0), 110},
                                                     {BuildStatusQueryFrame(2, 0), 1010},
                                                     {BuildStatusQueryFrame(3, 0), 10}}));
}

TEST_F(SequenceRunnerTest, SequencesRunOneAfterAnotherAndAConditionIsCheckedWhenItsTurnComes) {
    bool allowed = true;
    // Sequence 2 is queued behind sequence 1 even though its key differs.
    m_runner.Start(1, {Status(1, 100), Status(2, 100, [&allowed] { return allowed; })});
    m_runner.Start(2, {Status(3, 0)});
    EXPECT_EQ(Count(), 1u) << "the second sequence waits for the first";
    allowed = false;  // changed after the start: the step sees it at its turn
    // After the 100 ms gap the condition is false, so step 2 is skipped and sequence 2's frame
    // goes at once.
    TickFor(100);
    EXPECT_EQ(m_sent.Sent(), (std::vector<SentFrame>{{BuildStatusQueryFrame(1, 0), 110},
                                                     {BuildStatusQueryFrame(3, 0), 10}}));
    EXPECT_TRUE(m_runner.Idle());
}

TEST_F(SequenceRunnerTest, TheLastGapKeepsTheNextSequenceApart) {
    // Two sequences with one key: the second starts only after the first's last 200 ms gap.
    m_runner.Start(1, {Status(1, 200)});
    m_runner.Start(1, {Status(2, 0)});
    TickFor(199);
    EXPECT_EQ(Count(), 1u);
    TickFor(1);
    EXPECT_EQ(Count(), 2u);
}

TEST_F(SequenceRunnerTest, ACancelledSequenceSendsNothingMoreAndTheOneBehindGoesAtOnce) {
    int ended = 0;
    const SequenceRunner::Id running = m_runner.Start(1, {Status(1, 100), Status(2, 0)}, [&ended] { ++ended; });
    m_runner.Start(2, {Status(3, 100)});
    // Three sequences are queued; only the first has sent its frame.
    const SequenceRunner::Id waiting = m_runner.Start(3, {Status(4, 0)}, [&ended] { ++ended; });
    m_runner.Cancel(waiting);  // not its turn yet
    m_runner.Cancel(running);  // its first frame has gone
    // Cancelling the running sequence starts sequence 2 at once, before any tick.
    EXPECT_EQ(m_sent.Sent(), (std::vector<SentFrame>{{BuildStatusQueryFrame(1, 0), 110},
                                                     {BuildStatusQueryFrame(3, 0), 110}}))
        << "the frame handed over keeps its gap on the wire; the clock does not wait for a step that will not come";
    TickFor(500);
    EXPECT_EQ(Count(), 2u);
    // Both cancelled sequences still ran their end callbacks, one each.
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(m_runner.Idle());
    // Cancelling an id that has already ended sends nothing and changes nothing.
    m_runner.Cancel(running);  // finished: nothing happens
    EXPECT_EQ(Count(), 2u);
}

TEST_F(SequenceRunnerTest, DroppingWithTheLinkSendsNothingMoreButEndsEverySequence) {
    int ended = 0;
    m_runner.Start(1, {Status(1, 100), Status(2, 0)}, [&ended] { ++ended; });
    m_runner.Start(2, {Status(3, 0)}, [&ended] { ++ended; });
    // DropAll stops the frame already in flight's sequence and the queued one alike.
    m_runner.DropAll();
    TickFor(500);
    EXPECT_EQ(Count(), 1u);
    // Both end callbacks ran, though only the first frame went out.
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(m_runner.Idle());
}

}  // namespace
