#pragma once
// What the main frame does with the flags that other threads raise: the
// plan calculation's show and hide requests for the display bar, and the
// deferred close while a link is up. No window here, so it can be driven by
// a test tick by tick.

#include <atomic>
#include <cstdint>
#include <optional>

// Set with g_closeRequested when the frame is closed while linked; the
// frame's timer takes it once link control has disconnected.
extern std::atomic<bool> g_closePending;

class MainFrameFlagHandler {
public:
    // How long the bar stays after the calculation's hide request, so that
    // the operator can read the search's total time ("Done in 1:58") on it.
    static constexpr std::int64_t kDoneShownMs = 2000;

    enum class CloseDecision {
        CloseNow,  // no link: close at once
        Deferred,  // link up: link control disconnects first
    };

    struct TickActions {
        bool startClose = false;  // the receive thread has ended after a deferred close
        bool showBar = false;
        bool hideBar = false;     // runs after showBar when both are set
    };

    // The frame was asked to close: from now on the program is quitting
    // (g_quitting), and no action pressed runs.
    CloseDecision OnCloseRequest();

    // One tick of the frame's 300 ms timer. Each request flag is cleared
    // before its action, so a request raised again is seen on a later tick.
    // A hide request hides the bar on the first tick kDoneShownMs after it
    // was taken (on the program clock); a show request meanwhile keeps it.
    TickActions OnTick();

private:
    std::optional<std::int64_t> m_hideAtMs;
};
