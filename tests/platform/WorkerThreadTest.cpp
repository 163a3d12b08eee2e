/*
 * Exercises platform::WorkerThread's life cycle. Start runs a body that takes a std::stop_token,
 * and Running reports whether that body is still going. Join waits up to a limit, and StopAndJoin
 * requests a stop before it joins. The static WaitForStop returns true when a stop arrives and
 * false when its time runs out. Two tests run Join on the UI thread: it serves UI tasks while it
 * waits, so a worker that sends to the UI thread cannot block it, and a join made from a served
 * task leaves the outer join nothing to collect.
 */
#include "platform/UiThread.h"
#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

using namespace std::chrono_literals;

namespace {

TEST(WorkerThread, StopRequestEndsAWaitingBodyAndJoinCollectsIt) {
    platform::WorkerThread worker;
    std::atomic<bool> sawStop{false};
    ASSERT_TRUE(worker.Start([&](std::stop_token token) {
        // The one-hour limit means the body ends in time only because the stop request wakes it,
        // and sawStop records that the wait ended for the stop rather than the clock.
        sawStop = platform::WorkerThread::WaitForStop(token, 1h);
    }));
    EXPECT_TRUE(worker.Running());
    // StopAndJoin requests the stop itself. Without that request the body would still be waiting
    // and the join would run into its 10 s limit.
    EXPECT_TRUE(worker.StopAndJoin(10s));
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(worker.Running());
}

TEST(WorkerThread, JoinGivesUpAtItsLimitWhileTheBodyRuns) {
    platform::WorkerThread worker;
    std::atomic<bool> release{false};
    ASSERT_TRUE(worker.Start([&](std::stop_token) {
        while (!release) std::this_thread::yield();
    }));
    // The body spins until release is set, so a 20 ms join must give up and return false while
    // leaving the thread running. The later 10 s join succeeds once the body can end.
    EXPECT_FALSE(worker.Join(20ms));
    EXPECT_TRUE(worker.Running());
    release = true;
    EXPECT_TRUE(worker.Join(10s));
}

TEST(WorkerThread, JoinOnTheUiThreadServesAWorkerThatSendsToIt) {
    // The worker waits until the UI thread has run its task; a join that did
    // not serve the queue would never return.
    platform::WorkerThread worker;
    std::atomic<bool> ranOnUi{false};
    ASSERT_TRUE(platform::IsUiThread());
    ASSERT_TRUE(worker.Start([&](std::stop_token) {
        // The worker's body cannot end before this task has run on the UI thread. The Join below
        // therefore returns true only if it runs queued UI tasks while waiting.
        platform::SendToUiThread([&] { ranOnUi = platform::IsUiThread(); });
    }));
    EXPECT_TRUE(worker.Join(10s));
    EXPECT_TRUE(ranOnUi);
}

TEST(WorkerThread, AJoinServedByAnOuterJoinLeavesTheOuterOneNothingToCollect) {
    // A message the outer join serves closes the owner again: the inner join
    // collects the thread, the outer one must not join it a second time.
    platform::WorkerThread worker;
    std::atomic<bool> innerStarted{false};
    bool innerJoined = false;
    ASSERT_TRUE(worker.Start([&](std::stop_token) {
        platform::PostToUiThread([&] {
            innerStarted = true;
            // This inner Join runs inside a task that the outer Join serves on the UI thread. It
            // collects the thread itself, yet the outer Join still returns true and Running ends
            // false.
            innerJoined = worker.Join(10s);
        });
        while (!innerStarted) std::this_thread::yield();
    }));
    EXPECT_TRUE(worker.Join(10s));
    EXPECT_TRUE(innerJoined);
    EXPECT_FALSE(worker.Running());
}

TEST(WorkerThread, StartAfterAnEndedBodyRunsTheNewOne) {
    platform::WorkerThread worker;
    std::atomic<int> runs{0};
    ASSERT_TRUE(worker.Start([&](std::stop_token) { ++runs; }));
    ASSERT_TRUE(worker.Join(10s));
    ASSERT_TRUE(worker.Start([&](std::stop_token token) {
        // A second Start after a finished body hands the new body a token with no stop pending,
        // and runs counts both bodies.
        EXPECT_FALSE(token.stop_requested());
        ++runs;
    }));
    EXPECT_TRUE(worker.Join(10s));
    EXPECT_EQ(runs, 2);
}

TEST(WorkerThread, WaitForStopReturnsFalseWhenTheTimeRunsOut) {
    std::stop_source source;
    // With no stop requested, a 1 ms wait times out and returns false. After request_stop, the
    // same call returns true at once even with a one-hour limit.
    EXPECT_FALSE(platform::WorkerThread::WaitForStop(source.get_token(), 1ms));
    source.request_stop();
    EXPECT_TRUE(platform::WorkerThread::WaitForStop(source.get_token(), 1h));
}

}  // namespace
