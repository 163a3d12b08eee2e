#pragma once
// A stand-in for the window link control works for: it records what it is
// asked and answers the dialogs as scripted.

#include "link/ILinkControlHost.h"
#include "link/LinkGlobals.h"
#include "platform/PlatformConstants.h"

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace linktest {

// Records what link control asks of its window; dialogs answer as scripted.
class RecordingLinkHost : public ILinkControlHost {
public:
    int RunSearchDialog() override {
        ++searchDialogRuns;
        if (duringSearchDialog) duringSearchDialog();
        if (searchResult == IDOK && !searchAddress.empty()) SetTargetIp(searchAddress);
        return searchResult;
    }
    int RunActionDialog(int actionCode) override {
        dialogsOpened.push_back(actionCode);
        return dialogResult;
    }
    void ReloadChannelStrips() override { ++stripReloads; }
    bool RefreshIndicator(int rxid) override {
        indicatorRefreshes.push_back(rxid);
        return visibleStrips.count(rxid) > 0;
    }
    void ResetStripsAfterDisconnect(const std::vector<int>& renamed) override {
        ++stripResets;
        renamedAtReset = renamed;
    }
    void ShowDisconnected() override { ++disconnectedShown; }
    void ShowClosing() override { ++closingShown; }
    void StartPollRetryTimer() override { pollTimerRunning = true; ++pollTimerStarts; }
    void StopPollRetryTimer() override { pollTimerRunning = false; }

    int searchResult = IDOK;
    std::string searchAddress;  // stored as the target on OK
    std::function<void()> duringSearchDialog;  // runs while the dialog is "open"
    int dialogResult = IDOK;
    std::set<int> visibleStrips;

    int searchDialogRuns = 0;
    std::vector<int> dialogsOpened;
    int stripReloads = 0;
    std::vector<int> indicatorRefreshes;
    int stripResets = 0;
    std::vector<int> renamedAtReset;  // the strips told to show their settled name at the last reset
    int disconnectedShown = 0;
    int closingShown = 0;
    std::atomic<bool> pollTimerRunning{false};
    std::atomic<int> pollTimerStarts{0};
};

}  // namespace linktest
