/*
 * Tests the hidden message window: a send from a worker blocks until the UI thread handles it, a
 * send on the UI thread runs the handler directly, posts queue in order, dead handles are refused,
 * and timers tick by id through the UI thread's pump.
 */
#include "platform/MessageWindow.h"
#include "platform/UiThread.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Logs every message and timer tick; OnMessage answers twice its wParam so a test can see the
// handler's result reach the sender.
class RecordingWindow : public platform::MessageWindow {
public:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam});
        // Latches false once any message is handled off the UI thread.
        handledOnUiThread = handledOnUiThread && platform::IsUiThread();
        return static_cast<LRESULT>(wParam) * 2;
    }
    void OnTimer(UINT id) override { ticks.push_back(id); }

    std::vector<Received> received;
    std::vector<UINT> ticks;
    bool handledOnUiThread = true;
};

TEST(MessageWindow, SentFromWorkerWaitsForTheUiThreadAndReturnsItsAnswer) {
    RecordingWindow window;
    std::atomic<LRESULT> answer{-1};
    std::thread worker([&] { answer = platform::SendWindowMessage(window.Handle(), WM_USER + 1, 21, 0); });
    // The worker is blocked inside the send, so the UI thread must pump until the answer arrives;
    // joining the worker first would leave both waiting on each other.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return answer.load() != -1; }));
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_TRUE(window.handledOnUiThread);
}

TEST(MessageWindow, SentOnUiThreadIsADirectCall) {
    RecordingWindow window;
    EXPECT_EQ(platform::SendWindowMessage(window.Handle(), WM_USER, 5, 0), 10);
    EXPECT_EQ(window.received.size(), 1u);
}

TEST(MessageWindow, PostedMessagesArriveInOrderOnTheUiThread) {
    RecordingWindow window;
    std::thread worker([&] {
        for (WPARAM i = 0; i < 50; ++i) platform::PostWindowMessage(window.Handle(), WM_USER + 2, i, -static_cast<LPARAM>(i));
    });
    worker.join();
    // The worker has returned from all 50 posts, yet no handler has run.
    EXPECT_TRUE(window.received.empty()) << "posting must not run the handler on the worker";
    ASSERT_TRUE(testsupport::PumpUntil([&] { return window.received.size() == 50; }));
    for (WPARAM i = 0; i < 50; ++i) {
        EXPECT_EQ(window.received[i].wParam, i);
        EXPECT_EQ(window.received[i].lParam, -static_cast<LPARAM>(i));
    }
    EXPECT_TRUE(window.handledOnUiThread);
}

TEST(MessageWindow, MessagesToAWindowThatIsGoneAreDropped) {
    platform::WindowHandle handle;
    {
        RecordingWindow window;
        handle = window.Handle();
        EXPECT_TRUE(platform::PostWindowMessage(handle, WM_USER));
    }
    // The window was destroyed while its post was still queued, so pumping hands that message to a
    // handle with no window.
    testsupport::PumpPending();  // the queued message must find no window
    EXPECT_FALSE(platform::WindowExists(handle));
    EXPECT_FALSE(platform::PostWindowMessage(handle, WM_USER));
    // A send to a vanished window yields 0 without calling any handler.
    EXPECT_EQ(platform::SendWindowMessage(handle, WM_USER, 1, 0), 0);
}

TEST(MessageWindow, TimersTickByIdAndStopWhenKilled) {
    RecordingWindow window;
    window.SetTimer(7, 5);
    window.SetTimer(9, 5);
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        return std::count(window.ticks.begin(), window.ticks.end(), 7u) >= 2 &&
               std::count(window.ticks.begin(), window.ticks.end(), 9u) >= 2;
    }));
    window.KillTimer(7);
    EXPECT_FALSE(window.IsTimerRunning(7));
    EXPECT_TRUE(window.IsTimerRunning(9));
    window.ticks.clear();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return window.ticks.size() >= 3; }));
    EXPECT_EQ(std::count(window.ticks.begin(), window.ticks.end(), 7u), 0);
}

TEST(MessageWindow, TimerStartedFromWorkerRunsOnTheUiThread) {
    RecordingWindow window;
    // The worker has ended before any pumping, yet the timer it set ticks through the UI thread's
    // pump.
    std::thread([&] { window.SetTimer(3, 5); }).join();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !window.ticks.empty(); }));
    EXPECT_TRUE(window.IsTimerRunning(3));
}

}  // namespace
