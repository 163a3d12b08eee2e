#pragma once
// What link control needs from the window that hosts it (the device panel):
// its modal dialogs, its strips, its status button and its poll timer. The
// panel implements it; tests use a recorder, so the link runs without a window.

#include <vector>

class ILinkControlHost {
public:
    virtual ~ILinkControlHost() = default;

    // Runs the search dialog modally. IDOK when the operator chose an address,
    // which the dialog has stored as the target (and in the profile).
    virtual int RunSearchDialog() = 0;
    // Runs the modal dialog of a pending action code 3 to 10; returns its result.
    virtual int RunActionDialog(int actionCode) = 0;

    // Shows one strip per row of Device1 in ID order.
    virtual void ReloadChannelStrips() = 0;
    // Every visible strip that shows the RXID takes its online state again;
    // false when no visible strip shows it.
    virtual bool RefreshIndicator(int rxid) = 0;
    // Every visible strip: online indicator off, meters idle. The strips of
    // the receivers in renamed show the name their status record holds now,
    // the one the link's end settled.
    virtual void ResetStripsAfterDisconnect(const std::vector<int>& renamed) = 0;

    // The status button shows the link as down.
    virtual void ShowDisconnected() = 0;
    // The status button shows that the link is closing: the exchanges in
    // progress are sending their last frames.
    virtual void ShowClosing() = 0;

    // The poll retry timer of the host window. Callable from any thread.
    virtual void StartPollRetryTimer() = 0;
    virtual void StopPollRetryTimer() = 0;
};
