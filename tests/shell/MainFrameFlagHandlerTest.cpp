// The main frame's flag handling without a window: display bar requests and
// the deferred close, with a fake receive thread that runs until stopped.
#include "link/LinkFlags.h"
#include "plan/PlanFlags.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/SharedStateReset.h"
#include "shell/MainFrameFlagHandler.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>

namespace {

// Runs like the receive thread: raises g_receiveThreadRunning while it runs.
class FakeReceiveThread {
public:
    FakeReceiveThread() {
        g_receiveThreadRunning = true;
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            m_stopped.wait(lock, [this] { return m_stop; });
            g_receiveThreadRunning = false;
        });
    }
    ~FakeReceiveThread() { StopAndJoin(); }

    void StopAndJoin() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_stopped.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::thread m_thread;
};

class MainFrameFlagHandlerTest : public testing::Test {
protected:
    testsupport::SharedStateReset m_sharedState;
    MainFrameFlagHandler m_handler;
};

// Each request is handled once; the hide comes on the first tick two
// seconds after the request was taken, so that "Done in m:ss" can be read.
TEST_F(MainFrameFlagHandlerTest, DisplayBarRequests) {
    struct Case {
        bool show, hide;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "show " << c.show << ", hide " << c.hide);
        testsupport::ScopedManualClock clock;
        MainFrameFlagHandler handler;
        g_showDisplayBar = c.show;
        g_hideDisplayBar = c.hide;
        const auto actions = handler.OnTick();
        EXPECT_EQ(actions.showBar, c.show);
        EXPECT_FALSE(actions.hideBar) << "the bar closes at once";
        EXPECT_FALSE(actions.startClose);
        EXPECT_FALSE(g_showDisplayBar);
        EXPECT_FALSE(g_hideDisplayBar);
        bool hidden = false;
        for (int tick = 1; tick <= 6; ++tick) {  // the frame's 300 ms ticks up to 1.8 s
            clock.AdvanceMs(300);
            const auto next = handler.OnTick();
            EXPECT_FALSE(next.showBar);
            hidden = hidden || next.hideBar;
        }
        EXPECT_FALSE(hidden) << "the bar closes before two seconds";
        clock.AdvanceMs(200);  // two seconds after the request was taken
        EXPECT_EQ(handler.OnTick().hideBar, c.hide);
        clock.AdvanceMs(300);
        const auto after = handler.OnTick();
        EXPECT_FALSE(after.showBar);
        EXPECT_FALSE(after.hideBar) << "hidden once";
    }
}

// A calculation started while the last one's time is still shown keeps the
// bar until its own end.
TEST_F(MainFrameFlagHandlerTest, AShowRequestKeepsTheBarThatWasToClose) {
    testsupport::ScopedManualClock clock;
    g_hideDisplayBar = true;
    EXPECT_FALSE(m_handler.OnTick().hideBar);
    clock.AdvanceMs(900);
    g_showDisplayBar = true;
    const auto shown = m_handler.OnTick();
    EXPECT_TRUE(shown.showBar);
    EXPECT_FALSE(shown.hideBar);
    clock.AdvanceMs(MainFrameFlagHandler::kDoneShownMs * 10);
    EXPECT_FALSE(m_handler.OnTick().hideBar);

    g_hideDisplayBar = true;
    EXPECT_FALSE(m_handler.OnTick().hideBar);
    clock.AdvanceMs(MainFrameFlagHandler::kDoneShownMs);
    EXPECT_TRUE(m_handler.OnTick().hideBar);
}

TEST_F(MainFrameFlagHandlerTest, CloseWithoutLinkIsImmediate) {
    EXPECT_EQ(m_handler.OnCloseRequest(), MainFrameFlagHandler::CloseDecision::CloseNow);
    EXPECT_FALSE(g_closeRequested);
    EXPECT_FALSE(g_closePending);
    EXPECT_FALSE(m_handler.OnTick().startClose);
}

TEST_F(MainFrameFlagHandlerTest, DeferredCloseFollowsDisconnectAndThreadEnd) {
    FakeReceiveThread receiveThread;
    g_linkUp = true;
    EXPECT_EQ(m_handler.OnCloseRequest(), MainFrameFlagHandler::CloseDecision::Deferred);
    EXPECT_TRUE(g_closeRequested);
    EXPECT_TRUE(g_closePending);

    // Link control has not taken the request yet.
    EXPECT_FALSE(m_handler.OnTick().startClose);

    // Link control disconnects: the request is taken, the link goes down and
    // the receive thread is asked to stop.
    g_closeRequested = false;
    g_linkUp = false;
    EXPECT_FALSE(m_handler.OnTick().startClose);  // thread still running
    receiveThread.StopAndJoin();
    EXPECT_FALSE(g_receiveThreadRunning);

    EXPECT_TRUE(m_handler.OnTick().startClose);
    EXPECT_FALSE(g_closePending);
    EXPECT_FALSE(m_handler.OnTick().startClose);  // only once
}

TEST_F(MainFrameFlagHandlerTest, ThreadAlreadyEndedStillWaitsForLinkControl) {
    g_linkUp = true;
    g_receiveThreadRunning = false;  // it could not set up its socket
    EXPECT_EQ(m_handler.OnCloseRequest(), MainFrameFlagHandler::CloseDecision::Deferred);
    EXPECT_FALSE(m_handler.OnTick().startClose);
    g_closeRequested = false;
    EXPECT_TRUE(m_handler.OnTick().startClose);
}

TEST_F(MainFrameFlagHandlerTest, CloseAndBarRequestsInOneTick) {
    g_linkUp = true;
    m_handler.OnCloseRequest();
    g_closeRequested = false;
    g_showDisplayBar = true;
    const auto actions = m_handler.OnTick();
    EXPECT_TRUE(actions.startClose);
    EXPECT_TRUE(actions.showBar);
}

}  // namespace
