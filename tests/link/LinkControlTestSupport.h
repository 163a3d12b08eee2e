#pragma once
// Shared helpers of the link control tests: a host that records what link
// control asks of the panel, a test double of the reply decoder, and a
// fixture that gives every test a fresh database, fresh tables and flags and
// a recorder of message boxes.

#include "app/BandCatalog.h"
#include "app/DeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/PendingAction.h"
#include "link/LinkControl.h"
#include "link/LinkControlHost.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "link/PanelEffects.h"
#include "link/ReplyDispatcher.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "tests/app/TestDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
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

struct DeviceRow {
    int serialId;
    int id;
    std::string name;
    std::string band;
    int port;
};

// Fresh database, tables and flags; every message box recorded.
class LinkControlFixture : public testing::Test {
protected:
    void SetUp() override {
        g_database.SetFilePath(m_file.path());
        ASSERT_TRUE(g_database.Open());
        m_file.Run(
            "insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values (1, 'A1', 470, 510, 470, 510);"
            "insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values (2, 'B2', 510, 550, 510, 550);");
        LoadBandCatalog();
        ResetLinkState();
        m_savedTarget = TargetIp();
    }

    void TearDown() override {
        ResetLinkState();
        SetTargetIp(m_savedTarget);
        g_database.Close();
    }

    static void ResetLinkState() {
        g_pendingAction = 0;
        g_linkUp = false;
        g_pollInProgress = false;
        g_closeRequested = false;
        g_settingsBusy = false;
        {
            SharedTablesLock lock;
            for (DeviceEntry& entry : g_deviceTable) entry = DeviceEntry{};
            g_deviceCount = 0;
            for (ChannelStatus& status : g_linkData.status) {
                status.online = 0;
                status.lastSeen = 0;
                status.rxid = -1;
            }
            g_onlineReceivers.Reset();
            g_sweepSettings.unitAnswered = 0;
        }
        g_receiveStopEvent.Reset();
    }

    static std::string Quoted(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) quoted += (c == '\'') ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }

    void AddRows(const std::vector<DeviceRow>& rows) {
        std::ostringstream sql;
        for (const DeviceRow& row : rows) {
            sql << "insert into Device1 (SerialID, ID, Name, BandID, Port) values (" << row.serialId << ", " << row.id
                << ", " << Quoted(row.name) << ", " << Quoted(row.band) << ", " << row.port << ");";
        }
        m_file.Run(sql.str());
    }

    // ID, Name, BandID and Port of every row, by serial ID.
    std::vector<DeviceRow> StoredRows() {
        std::vector<DeviceRow> rows;
        RecordsetPtr set = g_database.GetRecordSet("select * from Device1 order by SerialID");
        for (; !set->IsEOF(); set->MoveNext()) {
            rows.push_back({set->GetInt("SerialID"), set->GetInt("ID"), set->GetText("Name"),
                            set->GetText("BandID"), set->GetInt("Port")});
        }
        return rows;
    }

    std::vector<std::string> BoxTexts(platform::MessageBoxKind kind) {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.boxes) {
            if (box.kind == kind) texts.push_back(box.text);
        }
        return texts;
    }

    testdb::TempDatabase m_file;
    testdb::BoxRecorder m_boxes;
    RecordingHost m_host;

private:
    std::string m_savedTarget;
};

inline bool operator==(const DeviceRow& a, const DeviceRow& b) {
    return a.serialId == b.serialId && a.id == b.id && a.name == b.name && a.band == b.band && a.port == b.port;
}

inline std::ostream& operator<<(std::ostream& out, const DeviceRow& row) {
    return out << "{" << row.serialId << ", " << row.id << ", " << row.name << ", " << row.band << ", " << row.port
               << "}";
}

}  // namespace linktest
