#pragma once
// Link control's window effects without a panel to draw on.

#include "link/IPanelEffects.h"
#include "platform/MessageBoxes.h"
#include "platform/UiThread.h"
#include "tests/support/RecordingLinkHost.h"

#include <string>

namespace linktest {

// The window effects of the reply dispatcher, for link control without a
// panel: the poll timer goes to the recording host, the rest is not drawn.
class HostPanelEffects : public IPanelEffects {
public:
    explicit HostPanelEffects(RecordingLinkHost& host) : m_host(host) {}
    void RefreshStrip(int) override {}
    void RefreshLevels(int) override {}
    void RefreshIndicator(int) override {}
    void UpdateNameLabel(int) override {}
    void ResetMeters(int) override {}
    void UpdateIdLabel(int, int) override {}
    void SetStatusConnected(bool) override {}
    void StartStatusPollTimer() override { m_host.StartPollRetryTimer(); }
    // Posted as the panel posts it: the receive thread never waits for the box.
    void ShowNotice(const std::string& text) override {
        const auto show = [text] { platform::StandardMessageBox(text, "", MB_OK); };
        if (!platform::PostToUiThread(show)) show();
    }

private:
    RecordingLinkHost& m_host;
};

}  // namespace linktest
