#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/DialogTable.h"
#include "app/PendingAction.h"
#include "devices/CDevicePanelDlg.h"
#include "link/CommandFrames.h"
#include "link/DeviceTableStore.h"
#include "link/LinkFlags.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldOpenClose.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "ui/PngButton.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

class DevicePanelLinkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        testsupport::DatabaseRows(m_file.path()).Devices({{1, 3, "R3"}, {2, 8, "R8"}});
        m_panel = std::make_unique<CDevicePanelDlg>(&m_host);
    }
    void TearDown() override { m_panel.reset(); }
    static void SetOnline(int rxid, bool online) {
        SharedTablesLock lock;
        g_linkData.status[rxid].online = online ? 1 : 0;
    }

    testsupport::SharedStateReset m_sharedState;
    testsupport::TempDatabase m_file;
    testsupport::MessageBoxRecorder m_boxes;
    QWidget m_host;
    std::unique_ptr<CDevicePanelDlg> m_panel;
};

TEST_F(DevicePanelLinkTest, ThePanelRunsThePendingActionAndOfflineTimersFromTheStart) {
    EXPECT_TRUE(m_panel->IsTimerRunning(LinkControl::TIMER_PENDING_ACTION));
    EXPECT_TRUE(m_panel->IsTimerRunning(LinkControl::TIMER_OFFLINE_CHECK));
    EXPECT_FALSE(m_panel->IsTimerRunning(LinkControl::TIMER_POLL_RETRY));
}

TEST_F(DevicePanelLinkTest, ThePollRetryTimerStartsFromAnyThreadAndStops) {
    std::thread([&] { m_panel->StartPollRetryTimer(); }).join();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_panel->IsTimerRunning(LinkControl::TIMER_POLL_RETRY); }));
    m_panel->StopPollRetryTimer();
    EXPECT_FALSE(m_panel->IsTimerRunning(LinkControl::TIMER_POLL_RETRY));
}

TEST_F(DevicePanelLinkTest, StatusCaptionFollowsTheConnectedState) {
    EXPECT_EQ(m_panel->StatusButton()->text(), QStringLiteral("已断开"));
    m_panel->m_statusConnected = 1;
    m_panel->SetLanguage();
    EXPECT_EQ(m_panel->StatusButton()->text(), QStringLiteral("已连接"));
    m_panel->ShowDisconnected();
    EXPECT_EQ(m_panel->m_statusConnected, 0);
    EXPECT_EQ(m_panel->StatusButton()->text(), QStringLiteral("已断开"));
}

TEST_F(DevicePanelLinkTest, IndicatorsFollowTheOnlineStateOfTheStripsReceiver) {
    g_linkUp = true;  // a receiver shows online only while the link is up
    SetOnline(8, true);
    EXPECT_TRUE(m_panel->RefreshIndicator(8));
    EXPECT_EQ(g_channelStrips[1]->OnlineIndicatorState(), 1);
    EXPECT_EQ(g_channelStrips[0]->OnlineIndicatorState(), 0);
    EXPECT_FALSE(m_panel->RefreshIndicator(40));  // no strip shows it

    m_panel->ResetStripsAfterDisconnect({});
    EXPECT_EQ(g_channelStrips[1]->OnlineIndicatorState(), 1);  // still online in its record
    SetOnline(8, false);
    m_panel->ResetStripsAfterDisconnect({});
    EXPECT_EQ(g_channelStrips[1]->OnlineIndicatorState(), 0);
}

TEST_F(DevicePanelLinkTest, APendingCodeOpensItsDialogFromTheTableOnTheNextTick) {
    QWidget* parent = nullptr;
    int runs = 0;
    ScopedDialogRunner scripted(ACTION_SPECTRUM_ANALYZER, [&](QWidget* owner) {
        parent = owner;
        ++runs;
        return IDCANCEL;
    });
    g_pendingAction = ACTION_SPECTRUM_ANALYZER;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return runs > 0; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(parent, m_panel.get());
    EXPECT_EQ(g_pendingAction, 0);
}

TEST_F(DevicePanelLinkTest, RefreshDeviceButtonWhileDownSaysCannotConnect) {
    m_panel->RefreshButton()->click();
    m_panel->Link().OnPendingActionTimer();
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].kind, platform::MessageBoxKind::Skinned);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Cannot connect!");
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Warming");
}

// The panel's buttons on a link that closes: a setting to receiver 5 nobody
// answers holds the close open while receivers 3 and 8 are listed and online.
class PanelDuringTheClose : public DevicePanelLinkTest {
protected:
    void SetUp() override {
        DevicePanelLinkTest::SetUp();
        ASSERT_EQ(LoadDeviceTableFromDatabase(), 2);
        {
            SharedTablesLock lock;
            for (int i = 0; i < g_deviceCount; ++i) {
                g_deviceTable[i].answered = 1;
                g_onlineReceivers.Append(g_deviceTable[i].id);
                g_linkData.status[g_deviceTable[i].id].online = 1;
            }
        }
        g_linkUp = true;
        ASSERT_NO_FATAL_FAILURE(testsupport::HoldTheCloseOpenWithAnUnansweredSet(m_panel->Link(), m_clock));
    }
    // Timer 1's ticks for ms, 100 ms apart.
    void TickFor(int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += 100) {
            m_clock.AdvanceMs(100);
            m_panel->Link().OnPendingActionTimer();
        }
    }
    // Timer 1's ticks until the link has closed, at most 20 s of them.
    void TickUntilClosed() {
        for (int ticks = 0; ticks < 200 && m_panel->Link().Closing(); ++ticks) TickFor(100);
        ASSERT_FALSE(m_panel->Link().Closing());
    }
    // Frames sent since the mark.
    std::vector<std::string> SentSince(std::size_t mark) const {
        const std::vector<std::string> frames = m_sent.Frames();
        return {frames.begin() + static_cast<long>(mark), frames.end()};
    }

    testsupport::ScopedManualClock m_clock;
    testsupport::RecordedCommands m_sent;
};

// What a dialog would show of the link when it opens.
struct LinkAtOpen {
    bool closing = false;
    bool linkUp = false;
    int tableEntries = 0;       // the receivers Device Setting takes from the link's table
    unsigned onlineReceivers = 0;  // those the sweep dialogs and RF Scan list
    bool operator==(const LinkAtOpen&) const = default;
};

void PrintTo(const LinkAtOpen& at, std::ostream* out) {
    *out << (at.closing ? "closing" : "not closing") << ", link " << (at.linkUp ? "up" : "down") << ", "
         << at.tableEntries << " table entries, " << at.onlineReceivers << " online";
}

struct ButtonCase {
    const char* name;
    PngButton* (CDevicePanelDlg::*button)() const;
    int actionCode;
    bool reloadsStrips;  // on OK
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

class PanelButtonDuringTheClose : public PanelDuringTheClose, public testing::WithParamInterface<ButtonCase> {};

// Pressed 1.1 s into the close, a button's dialog opens only once the link
// has closed, as the menu's do: never on a link that is closing, and with
// none of the link's receivers left to list. Add Device and Device Setting
// reload the strips after it as before.
TEST_P(PanelButtonDuringTheClose, OpensItsDialogOnlyOnceTheLinkHasClosed) {
    const ButtonCase& c = GetParam();
    std::vector<LinkAtOpen> opened;
    ScopedDialogRunner runner(c.actionCode, [&](QWidget* parent) {
        EXPECT_EQ(parent, m_panel.get());
        SharedTablesLock lock;
        opened.push_back({m_panel->Link().Closing(), g_linkUp, g_deviceCount, g_onlineReceivers.count});
        // A receiver the dialog stored: a reload of the strips shows it.
        m_file.Run("insert into Device1 (SerialID, ID, Name) values (3, 20, 'R20');");
        return IDOK;
    });
    TickFor(1100);
    ASSERT_TRUE(m_panel->Link().Closing());

    (m_panel.get()->*c.button)()->click();
    TickFor(1000);
    EXPECT_TRUE(opened.empty()) << "the dialog opened on a link that is closing";
    ASSERT_NO_FATAL_FAILURE(TickUntilClosed());
    EXPECT_EQ(opened, (std::vector<LinkAtOpen>{{false, false, 0, 0}}));
    EXPECT_EQ(m_panel->VisibleStripCount(), c.reloadsStrips ? 3 : 2);
    EXPECT_EQ(g_pendingAction, ACTION_NONE);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PanelButtonDuringTheClose,
    testing::Values(ButtonCase{"DeviceSetting", &CDevicePanelDlg::DeviceSettingButton, ACTION_DEVICE_SETTING, true},
                    ButtonCase{"Spectrum", &CDevicePanelDlg::SpectrumButton, ACTION_SPECTRUM_ANALYZER, false},
                    ButtonCase{"AddDevice", &CDevicePanelDlg::AddDeviceButton, ACTION_ADD_DEVICE, true},
                    ButtonCase{"RfScan", &CDevicePanelDlg::RfScanButton, ACTION_RF_SCAN, false}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

// Refresh pressed during the close waits for it like the menu's Refresh and
// then says what is true: the link is down. Nothing is sent, the poll's
// retry timer the close stopped stays stopped, and a poll that ran as the
// close began is no reason for "Already sending.".
class PanelRefreshDuringTheClose : public PanelDuringTheClose, public testing::WithParamInterface<bool> {};

TEST_P(PanelRefreshDuringTheClose, WaitsForTheCloseAndThenSaysCannotConnect) {
    TickFor(1100);
    g_pollInProgress = GetParam();
    m_boxes.Clear();
    const std::size_t mark = m_sent.Frames().size();

    m_panel->RefreshButton()->click();
    TickFor(200);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "Refresh was answered while the link closed";
    EXPECT_FALSE(m_panel->IsTimerRunning(LinkControl::TIMER_POLL_RETRY)) << "the poll's retries restarted";
    ASSERT_NO_FATAL_FAILURE(TickUntilClosed());
    EXPECT_EQ(m_boxes.Texts(platform::MessageBoxKind::Skinned), std::vector<std::string>{"Cannot connect!"});
    for (const std::string& text : m_boxes.Texts(platform::MessageBoxKind::Standard))
        EXPECT_NE(text, "Already sending.");
    EXPECT_FALSE(m_panel->IsTimerRunning(LinkControl::TIMER_POLL_RETRY));
    EXPECT_EQ(SentSince(mark), std::vector<std::string>{BuildStopReportsFrame()});
}

INSTANTIATE_TEST_SUITE_P(Poll, PanelRefreshDuringTheClose, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "APollRanAsTheCloseBegan" : "NoPollRunning";
                         });

// A dialog the panel opened on a link that is up is never open while a
// Disconnect runs underneath it: the Disconnect pressed meanwhile waits, as
// it does behind the menu's dialogs, and runs once the dialog has closed.
TEST_F(DevicePanelLinkTest, ADisconnectPressedWhileAPanelDialogIsOpenWaitsForItToClose) {
    testsupport::ScopedManualClock clock;
    testsupport::RecordedCommands sent;  // the close's stop frame goes here
    g_linkUp = true;
    bool closedUnderTheDialog = false;
    ScopedDialogRunner spectrum(ACTION_SPECTRUM_ANALYZER, [&](QWidget*) {
        g_pendingAction = ACTION_DISCONNECT;
        // Timer 1 goes on ticking while the dialog runs.
        for (int tick = 0; tick < 5; ++tick) {
            clock.AdvanceMs(100);
            m_panel->Link().OnPendingActionTimer();
            closedUnderTheDialog = closedUnderTheDialog || m_panel->Link().Closing() || !g_linkUp;
        }
        return IDCANCEL;
    });
    m_panel->SpectrumButton()->click();
    m_panel->Link().OnPendingActionTimer();
    EXPECT_FALSE(closedUnderTheDialog) << "the link closed under the panel's dialog";
    for (int ticks = 0; ticks < 200 && g_linkUp; ++ticks) {
        clock.AdvanceMs(100);
        m_panel->Link().OnPendingActionTimer();
    }
    EXPECT_FALSE(g_linkUp) << "the Disconnect pressed during the dialog was lost";
}

}  // namespace
