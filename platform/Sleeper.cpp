/*
 * Sends every pause through an installed sleeper if there is one, else sleeps the thread. The
 * sleeper is copied under the mutex and called outside it, so a long pause does not block
 * SetSleeper.
 */
#include "platform/Sleeper.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace platform {

namespace {

std::mutex g_sleeperMutex;
SleepFunction g_sleeper;

}  // namespace

void SleepMs(int milliseconds) {
    SleepFunction sleeper;
    {
        std::lock_guard lock(g_sleeperMutex);
        sleeper = g_sleeper;
    }
    // An installed sleeper receives every value unchanged. The default returns at once for zero or
    // negative values.
    if (sleeper) sleeper(milliseconds);
    else if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

SleepFunction SetSleeper(SleepFunction sleeper) {
    std::lock_guard lock(g_sleeperMutex);
    SleepFunction previous = std::move(g_sleeper);
    g_sleeper = std::move(sleeper);
    return previous;
}

}  // namespace platform
