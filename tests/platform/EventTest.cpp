/*
 * Exercises the event's auto and manual reset modes with zero-timeout waits and a wake across
 * threads, then the clock override that makes a manual clock current inside one scope.
 */
#include "platform/Clock.h"
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Event, AutoResetReleasesOneWaitAndReturnsToUnset) {
    platform::Event event(platform::Event::Reset::Auto);
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    // The successful wait consumed the auto-reset signal, so a second zero wait finds the event
    // unset.
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, ManualResetStaysSetUntilReset) {
    platform::Event event(platform::Event::Reset::Manual);
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, WakesAWaiterOnAnotherThread) {
    platform::Event event(platform::Event::Reset::Auto);
    std::atomic<bool> woke{false};
    std::thread waiter([&] { woke = event.Wait(10'000); });
    event.Set();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(Clock, ManualClockReplacesTheSystemClockForAScope) {
    platform::ManualClock clock;
    clock.SetUtc({2026, 12, 31, 23, 59, 30});
    {
        platform::ScopedClock scoped(clock);
        const auto start = platform::CurrentClock().MonotonicMs();
        clock.AdvanceMs(6000);
        EXPECT_EQ(platform::CurrentClock().MonotonicMs() - start, 6000);
        EXPECT_EQ(platform::CurrentClock().UtcNow().minute, 59);
    }
    // Leaving the scope puts the earlier clock back, so the current clock is no longer the manual
    // one.
    EXPECT_NE(&platform::CurrentClock(), &clock);
}

}  // namespace
