#pragma once
// What the panel's message handler carries out on the panel: the strip
// refreshes, the status button's state and the poll's retry timer. The device
// panel implements it; the handler needs nothing else of the panel.

class IPanelMessageTarget {
public:
    virtual ~IPanelMessageTarget() = default;

    // Carries out the strip refreshes the receive thread asked for.
    virtual void DrainStripRefreshes() = 0;
    // The link state the status button shows (1 connected and lit, 0 not).
    virtual void SetStatusConnected(int connected) = 0;
    virtual void StartPollRetryTimer() = 0;
};
