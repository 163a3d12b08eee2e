#pragma once
// What the reply decoder asks of the device panel's windows. The decoder runs
// on the receive thread and never touches a window: it changes the shared
// tables, releases their lock, and then calls these. The panel's
// implementation hands each request to the UI thread, where a refresh reads
// the tables as they are when it runs.

#include <string>

class IPanelEffects {
public:
    virtual ~IPanelEffects() = default;

    // Strip operations on the first strip, shown or hidden, whose device ID is
    // the RXID; nothing when no strip has it.
    virtual void RefreshStrip(int rxid) = 0;       // every text of the strip
    virtual void RefreshLevels(int rxid) = 0;      // texts, status lamp and meters
    virtual void RefreshIndicator(int rxid) = 0;   // online indicator

    // Strip operations on every shown strip of the RXID.
    virtual void UpdateNameLabel(int rxid) = 0;
    virtual void ResetMeters(int rxid) = 0;
    // Every shown strip of oldRxid takes newRxid as its device ID and
    // refreshes its ID label.
    virtual void UpdateIdLabel(int oldRxid, int newRxid) = 0;

    // The status button shows the link state (connected or not).
    virtual void SetStatusConnected(bool connected) = 0;
    // Starts the panel's status-poll retry timer.
    virtual void StartStatusPollTimer() = 0;
    // The standard message box with an OK button and the program's title;
    // returns at once, the box is shown on the UI thread.
    virtual void ShowNotice(const std::string& text) = 0;
};
