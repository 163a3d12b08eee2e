// The stop signals reach the UI thread as calls, one for each signal, and
// get their earlier handling back once the notifier goes; one ignored when
// the notifier came (nohup, a job a shell starts in the background) stays
// ignored.

#include "platform/StopSignalNotifier.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> g_earlierHandlerRuns{0};
extern "C" void EarlierHandler(int) { ++g_earlierHandlerRuns; }

// The handling a signal has now.
void (*HandlerOf(int signalNumber))(int) {
    struct sigaction current = {};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

TEST(StopSignalNotifier, EachSignalIsOneCallOnTheUiThreadAndTheEarlierHandlingComesBack) {
    struct Case {
        const char* name;
        int number;
        bool ignoredBefore;  // else caught by EarlierHandler
    };
    // A signal the notifier does not take fails the test rather than ending
    // the test program: it finds a handler or is ignored.
    const Case cases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGINT", SIGINT, false},
        {"SIGHUP", SIGHUP, false},
        {"SIGHUP ignored", SIGHUP, true},
        {"SIGINT ignored", SIGINT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct sigaction earlier = {};
        earlier.sa_handler = c.ignoredBefore ? SIG_IGN : EarlierHandler;
        sigemptyset(&earlier.sa_mask);
        struct sigaction before = {};
        ASSERT_EQ(::sigaction(c.number, &earlier, &before), 0);
        g_earlierHandlerRuns = 0;
        const int expectedCalls = c.ignoredBefore ? 0 : 2;
        {
            int calls = 0;
            platform::StopSignalNotifier notifier([&calls] { ++calls; });
            ASSERT_TRUE(notifier.Installed());
            EXPECT_EQ(HandlerOf(c.number) == SIG_IGN, c.ignoredBefore);
            // Two signals before the UI thread looks: two calls.
            ASSERT_EQ(::raise(c.number), 0);
            ASSERT_EQ(::raise(c.number), 0);
            EXPECT_EQ(calls, 0) << "called inside the signal handler";
            if (expectedCalls > 0) {
                EXPECT_TRUE(testsupport::PumpUntil([&calls] { return calls == 2; }));
            }
            testsupport::PumpPending();
            EXPECT_EQ(calls, expectedCalls);
            EXPECT_EQ(g_earlierHandlerRuns, 0);
        }
        EXPECT_EQ(HandlerOf(c.number), earlier.sa_handler);
        if (!c.ignoredBefore) {
            ASSERT_EQ(::raise(c.number), 0);
            EXPECT_TRUE(testsupport::PumpUntil([] { return g_earlierHandlerRuns == 1; }));
        }
        ASSERT_EQ(::sigaction(c.number, &before, nullptr), 0);
    }
}

}  // namespace
