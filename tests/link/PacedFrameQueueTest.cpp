/*
 * Exercises PacedFrameQueue, which takes frames from a caller and writes them to a wire function
 * from its own sender, keeping a minimum gap after each frame. RecordingWire serves as that wire.
 * It timestamps each write, and while its gate is closed it holds the sender inside the write, so
 * tests can queue frames behind it. The tests check order, gaps measured between write timestamps,
 * discarding, and sending on destruction.
 */
#include "link/PacedFrameQueue.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kWait{testsupport::kFailSafeMs};  // a fail-safe for waiting on the sender

// The wire of a queue under test: records each frame with the time it was
// written; a closed gate holds the sender inside its write.
class RecordingWire {
public:
    struct Write {
        std::string frame;
        Clock::time_point at;
    };

    // The function captures this, so the RecordingWire must outlive the queue; the fixture
    // declares wire before queue for that reason.
    PacedFrameQueue::Wire Function() {
        return [this](const std::string& frame) { Written(frame); };
    }

    void CloseGate() {
        std::lock_guard lock(m_mutex);
        m_gateOpen = false;
    }
    void OpenGate() {
        {
            std::lock_guard lock(m_mutex);
            m_gateOpen = true;
        }
        m_changed.notify_all();
    }
    // Waits until the sender is held at the gate with count frames written.
    bool WaitUntilHeldAt(std::size_t count) {
        std::unique_lock lock(m_mutex);
        // The wait needs both the sender held and exactly count writes, so a later write cannot
        // satisfy an earlier wait.
        return m_changed.wait_for(lock, kWait, [&] { return m_held && m_writes.size() == count; });
    }

    std::vector<Write> Writes() const {
        std::lock_guard lock(m_mutex);
        return m_writes;
    }
    std::vector<std::string> Frames() const {
        std::vector<std::string> frames;
        for (const Write& write : Writes()) frames.push_back(write.frame);
        return frames;
    }

private:
    void Written(const std::string& frame) {
        std::unique_lock lock(m_mutex);
        m_writes.push_back({frame, Clock::now()});
        // m_held is true only while the gate is closed. The notify wakes WaitUntilHeldAt, and the
        // wait then releases the mutex so OpenGate can run.
        m_held = !m_gateOpen;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_gateOpen; });
        m_held = false;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Write> m_writes;
    bool m_gateOpen = true;
    bool m_held = false;
};

milliseconds Between(const RecordingWire::Write& earlier, const RecordingWire::Write& later) {
    return std::chrono::duration_cast<milliseconds>(later.at - earlier.at);
}

class PacedFrameQueueTest : public testing::Test {
protected:
    // "%A#" goes out and the sender stays inside its write until the gate opens.
    void HoldTheSenderInTheFirstWrite() {
        wire.CloseGate();
        queue.SendFrame("%A#", 10);
        ASSERT_TRUE(wire.WaitUntilHeldAt(1));
    }

    RecordingWire wire;
    PacedFrameQueue queue{wire.Function()};
};

TEST_F(PacedFrameQueueTest, FramesLeaveInOrderWithAtLeastTheirGaps) {
    struct Handed {
        std::string frame;
        int gapAfterMs;
        int extendMs;  // ExtendGap right after handing it over
    };
    const std::vector<Handed> handed = {
        {"%A#", 30, 0}, {"%B#", 0, 0}, {"%C#", 10, 50}, {"%D#", 20, 0}, {"%E#", 0, 0},
    };
    for (const Handed& h : handed) {
        queue.SendFrame(h.frame, h.gapAfterMs);
        if (h.extendMs > 0) queue.ExtendGap(h.extendMs);
    }
    ASSERT_TRUE(queue.WaitUntilSent(kWait));

    const auto writes = wire.Writes();
    ASSERT_EQ(wire.Frames(), (std::vector<std::string>{"%A#", "%B#", "%C#", "%D#", "%E#"}));
    // Gap i runs from write i to write i+1 and must cover gapAfterMs plus any extension, so %D#
    // comes at least 10 + 50 = 60 ms after %C#.
    for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
        SCOPED_TRACE(writes[i].frame);
        // The sender keeps a minimum; no upper bound is asserted.
        EXPECT_GE(Between(writes[i], writes[i + 1]), milliseconds(handed[i].gapAfterMs + handed[i].extendMs));
    }
}

TEST_F(PacedFrameQueueTest, HandingOverNeverWaitsForTheWire) {
    HoldTheSenderInTheFirstWrite();
    // The sender is stuck in its write; the caller still hands frames over.
    queue.SendFrame("%B#", 10);
    queue.SendFrame("%C#", 10);
    // A 1 ms wait fails because %A# is still held in its write, yet both SendFrame calls above had
    // already returned.
    EXPECT_FALSE(queue.WaitUntilSent(milliseconds(1)));
    EXPECT_EQ(wire.Frames(), std::vector<std::string>{"%A#"});
    wire.OpenGate();
    ASSERT_TRUE(queue.WaitUntilSent(kWait));
    EXPECT_EQ(wire.Frames(), (std::vector<std::string>{"%A#", "%B#", "%C#"}));
}

TEST_F(PacedFrameQueueTest, AGapExtendedAfterItsFrameLeftStillCountsFromThatFrame) {
    queue.SendFrame("%A#", 0);
    ASSERT_TRUE(queue.WaitUntilSent(kWait));
    // %A# has already left with a zero gap, but the 40 ms still counts from its write, even though
    // %B# also asks for 0.
    queue.ExtendGap(40);
    queue.SendFrame("%B#", 0);
    ASSERT_TRUE(queue.WaitUntilSent(kWait));
    const auto writes = wire.Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_GE(Between(writes[0], writes[1]), milliseconds(40));
}

TEST_F(PacedFrameQueueTest, DiscardDropsOnlyWhatHasNotLeft) {
    HoldTheSenderInTheFirstWrite();
    queue.SendFrame("%B#", 0);
    queue.SendFrame("%C#", 0);
    // %B# and %C# are still queued behind the held %A#, so they are dropped, while %A#, already
    // inside the wire, completes.
    queue.DiscardPending();
    queue.SendFrame("%K#", 0);
    wire.OpenGate();
    ASSERT_TRUE(queue.WaitUntilSent(kWait));
    EXPECT_EQ(wire.Frames(), (std::vector<std::string>{"%A#", "%K#"}));
}

TEST(PacedFrameQueue, EndingSendsWhatIsStillQueued) {
    RecordingWire wire;
    {
        PacedFrameQueue queue(wire.Function());
        for (const char* frame : {"%A#", "%B#", "%C#"}) queue.SendFrame(frame, 5);
    }
    EXPECT_EQ(wire.Frames(), (std::vector<std::string>{"%A#", "%B#", "%C#"}));
}

TEST(PacedFrameQueue, WithNothingHandedOverEverythingCountsAsSent) {
    RecordingWire wire;
    PacedFrameQueue queue(wire.Function());
    // With nothing queued, a zero wait succeeds, and extending or discarding writes nothing.
    EXPECT_TRUE(queue.WaitUntilSent(milliseconds(0)));
    queue.ExtendGap(100);
    queue.DiscardPending();
    EXPECT_TRUE(wire.Frames().empty());
}

}  // namespace
