#pragma once
// What the main frame does with the flags that other threads raise: the
// plan calculation's show and hide requests for the display bar, and the
// deferred close while a link is up. No window here, so it can be driven by
// a test tick by tick.

#include <atomic>

// Set with g_closeRequested when the frame is closed while linked; the
// frame's timer takes it once link control has disconnected.
extern std::atomic<bool> g_closePending;

class MainFrameFlagHandler {
public:
    enum class CloseDecision {
        CloseNow,  // no link: close at once
        Deferred,  // link up: link control disconnects first
    };

    struct TickActions {
        bool startClose = false;  // the receive thread has ended after a deferred close
        bool showBar = false;
        bool hideBar = false;     // runs after showBar when both are set
    };

    // The frame was asked to close.
    CloseDecision OnCloseRequest();

    // One tick of the frame's 300 ms timer. Each request flag is cleared
    // before its action, so a request raised again is seen on a later tick.
    TickActions OnTick();
};
