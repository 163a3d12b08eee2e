// The main frame's flag handling without a window: display bar requests and
// the deferred close, with a fake receive thread that runs until stopped.
#include "link/LinkFlags.h"
#include "plan/PlanFlags.h"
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

TEST_F(MainFrameFlagHandlerTest, DisplayBarRequests) {
    struct Case {
        bool show, hide;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        g_showDisplayBar = c.show;
        g_hideDisplayBar = c.hide;
        const auto actions = m_handler.OnTick();
        EXPECT_EQ(actions.showBar, c.show);
        EXPECT_EQ(actions.hideBar, c.hide);
        EXPECT_FALSE(actions.startClose);
        EXPECT_FALSE(g_showDisplayBar);
        EXPECT_FALSE(g_hideDisplayBar);
        const auto next = m_handler.OnTick();  // each request is handled once
        EXPECT_FALSE(next.showBar);
        EXPECT_FALSE(next.hideBar);
    }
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
