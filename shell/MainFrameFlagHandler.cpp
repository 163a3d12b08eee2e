#include "shell/MainFrameFlagHandler.h"

#include "link/LinkFlags.h"
#include "plan/PlanFlags.h"
#include "platform/Clock.h"

std::atomic<bool> g_closePending{false};

MainFrameFlagHandler::CloseDecision MainFrameFlagHandler::OnCloseRequest() {
    g_quitting = true;
    if (!g_linkUp) return CloseDecision::CloseNow;
    g_closeRequested = true;
    g_closePending = true;
    return CloseDecision::Deferred;
}

MainFrameFlagHandler::TickActions MainFrameFlagHandler::OnTick() {
    TickActions actions;
    // Link control clears g_closeRequested when it has disconnected; only
    // then, and once the receive thread is gone, may the frame close.
    if (g_closePending && !g_closeRequested && !g_receiveThreadRunning) {
        g_closePending = false;
        actions.startClose = true;
    }
    const std::int64_t now = platform::CurrentClock().MonotonicMs();
    if (g_showDisplayBar.exchange(false)) {
        actions.showBar = true;
        m_hideAtMs.reset();  // a new calculation: the bar stays until its own end
    }
    if (g_hideDisplayBar.exchange(false)) m_hideAtMs = now + kDoneShownMs;
    if (m_hideAtMs && now >= *m_hideAtMs) {
        m_hideAtMs.reset();
        actions.hideBar = true;
    }
    return actions;
}
