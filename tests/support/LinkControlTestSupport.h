#pragma once
// Shared helpers of the link control tests: a host that records what link
// control asks of the panel, a test double of the reply decoder, and a
// fixture that gives every test a fresh database, fresh tables and flags and
// a recorder of message boxes.

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/PendingAction.h"
#include "link/LinkControl.h"
#include "link/ILinkControlHost.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "link/IPanelEffects.h"
#include "link/ReplyDispatcher.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace linktest {

// Records what link control asks of its window; dialogs answer as scripted.
class RecordingHost : public ILinkControlHost {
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
    void ResetStripsAfterDisconnect() override { ++stripResets; }
    void ShowDisconnected() override { ++disconnectedShown; }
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
    int disconnectedShown = 0;
    std::atomic<bool> pollTimerRunning{false};
    std::atomic<int> pollTimerStarts{0};
};

// The window effects of the reply dispatcher, for link control without a
// panel: the poll timer goes to the recording host, the rest is not drawn.
class HostPanelEffects : public IPanelEffects {
public:
    explicit HostPanelEffects(RecordingHost& host) : m_host(host) {}
    void RefreshStrip(int) override {}
    void RefreshLevels(int) override {}
    void RefreshIndicator(int) override {}
    void UpdateNameLabel(int) override {}
    void ResetMeters(int) override {}
    void UpdateIdLabel(int, int) override {}
    void SetStatusConnected(bool) override {}
    void StartStatusPollTimer() override { m_host.StartPollRetryTimer(); }
    void ShowNotice(const std::string& text) override { platform::StandardMessageBox(text, "", MB_OK); }

private:
    RecordingHost& m_host;
};

using testsupport::DeviceRow;

// Fresh database, tables and flags; every message box recorded.
class LinkControlFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        m_rows.Bands({{1, "A1", 470, 510, 470, 510}, {2, "B2", 510, 550, 510, 550}});
        LoadBandCatalog();
    }

    void AddRows(const std::vector<DeviceRow>& rows) { m_rows.Devices(rows); }
    std::vector<DeviceRow> StoredRows() const { return m_rows.StoredDevices(); }
    std::vector<std::string> BoxTexts(platform::MessageBoxKind kind) const { return m_boxes.Texts(kind); }

    testsupport::SharedStateReset m_sharedState;
    testsupport::TempDatabase m_file;
    testsupport::DatabaseRows m_rows{m_file.path()};
    testsupport::MessageBoxRecorder m_boxes;
    RecordingHost m_host;
};

}  // namespace linktest
