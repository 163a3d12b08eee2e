#include "app/PendingAction.h"
#include "link/CommandFrames.h"
#include "link/DeviceTableStore.h"
#include "link/LinkExchanges.h"
#include "link/StatusPoll.h"
#include "platform/SqliteConnection.h"
#include "platform/UiThread.h"
#include "tests/support/ClockedWireTransport.h"
#include "tests/support/LinkControlFixture.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/RecordingEffects.h"
#include "tests/support/RecordingTraceSink.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/TableWriteBack.h"
#include "tests/support/TimedCloseTicks.h"
#include "tools/testpeer/ReplyBuilders.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace {

using linktest::DeviceRow;
using platform::MessageBoxKind;

// The pauses of the status poll on the wire: every query keeps 10 ms to the
// next frame, the first round 50 ms more and every retry 100 ms more.
constexpr int kQueryGapMs = 10;
constexpr int kFirstRoundPauseMs = 50;
constexpr int kRetryPauseMs = 100;

class LinkControlTest : public linktest::LinkControlFixture {
protected:
    // Puts entries into the device table as a loaded link would have them.
    void SetTable(const std::vector<DeviceEntry>& entries) {
        SharedTablesLock lock;
        g_deviceCount = 0;
        for (const DeviceEntry& entry : entries) g_deviceTable[g_deviceCount++] = entry;
    }
    static DeviceEntry Entry(int id, int port, bool answered = false, int serialId = 0) {
        DeviceEntry entry;
        entry.id = id;
        entry.port = port;
        entry.answered = answered ? 1 : 0;
        entry.serialId = serialId;
        return entry;
    }
    void Answer(int rxid) {
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) {
            if (g_deviceTable[i].id == rxid) g_deviceTable[i].answered = 1;
        }
        g_onlineReceivers.Append(rxid);
    }
    static void UnitAnswered(bool answered) {
        SharedTablesLock lock;
        g_sweepSettings.unitAnswered = answered ? 1 : 0;
    }
    static int PollCount(int index) {
        SharedTablesLock lock;
        return g_deviceTable[index].pollCount;
    }
    int CountFrames(const std::string& frame) {
        const auto frames = m_transport.Frames();
        return static_cast<int>(std::count(frames.begin(), frames.end(), frame));
    }
    // Ticks of the retry timer while it runs, at most limit.
    int TickPollUntilStopped(int limit = 20) {
        int ticks = 0;
        while (m_host.pollTimerRunning && ticks < limit) {
            m_control.OnPollRetryTimer();
            ++ticks;
        }
        return ticks;
    }

    testsupport::RecordedCommands m_transport;
    LinkControl m_control{m_host};
};

// --- timer 1 -------------------------------------------------------------------

struct DialogActionCase {
    int code;
    int dialogResult;
    int expectedReloads;
};

TEST_F(LinkControlTest, DialogActionsOpenTheirDialogAndReloadTheStripsWhereDue) {
    const DialogActionCase cases[] = {
        {ACTION_RF_SCAN, IDOK, 0},           {ACTION_SINGLE_BAND_SETUP, IDOK, 0},
        {ACTION_SPECTRUM_ANALYZER, IDOK, 0}, {ACTION_ADD_DEVICE, IDOK, 1},
        {ACTION_ADD_DEVICE, IDCANCEL, 0},    {ACTION_DEVICE_SETTING, IDOK, 1},
        {ACTION_DEVICE_SETTING, IDCANCEL, 1}, {ACTION_MULTI_BAND_SETUP, IDOK, 0},
        {ACTION_FIRMWARE_UPDATE, IDCANCEL, 0},
    };
    for (const DialogActionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " result " << c.dialogResult);
        linktest::RecordingLinkHost host;
        host.dialogResult = c.dialogResult;
        LinkControl control(host);
        g_pendingAction = c.code;
        control.OnTimer(LinkControl::TIMER_PENDING_ACTION);
        EXPECT_EQ(host.dialogsOpened, std::vector<int>{c.code});
        EXPECT_EQ(host.stripReloads, c.expectedReloads);
        EXPECT_EQ(g_pendingAction, 0);
        // The code is taken: the next tick does nothing.
        control.OnTimer(LinkControl::TIMER_PENDING_ACTION);
        EXPECT_EQ(host.dialogsOpened.size(), 1u);
    }
    EXPECT_TRUE(m_transport.Frames().empty());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LinkControlTest, ATickInsideARunningActionRunsNothing) {
    m_host.searchResult = IDCANCEL;
    bool nestedTickOpenedADialog = true;
    m_host.duringSearchDialog = [&] {
        g_pendingAction = ACTION_ADD_DEVICE;
        m_control.OnPendingActionTimer();  // timer 1 while Connect's dialog runs
        nestedTickOpenedADialog = !m_host.dialogsOpened.empty();
    };
    g_pendingAction = ACTION_CONNECT;
    m_control.OnPendingActionTimer();
    EXPECT_EQ(m_host.searchDialogRuns, 1);
    EXPECT_FALSE(nestedTickOpenedADialog);
    // The outer tick goes on through the codes and finds the new one.
    EXPECT_EQ(m_host.dialogsOpened, std::vector<int>{ACTION_ADD_DEVICE});
    EXPECT_EQ(g_pendingAction, ACTION_NONE);
}

TEST_F(LinkControlTest, OtherTimerIdsAreNotLinkControls) {
    EXPECT_FALSE(m_control.OnTimer(2));
    EXPECT_TRUE(m_control.OnTimer(LinkControl::TIMER_OFFLINE_CHECK));
}

TEST_F(LinkControlTest, LinkDownActionsShowCannotConnectAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"action 2", [&] { g_pendingAction = ACTION_DISCONNECT; m_control.OnPendingActionTimer(); }},
        {"action 7", [&] { g_pendingAction = ACTION_REFRESH_DEVICE; m_control.OnPendingActionTimer(); }},
        {"refresh button", [&] { m_control.OnRefreshDevice(); }},
        {"disconnect", [&] { m_control.Disconnect(); }},
    };
    SetTable({Entry(3, 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.Clear();
        c.run();
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].kind, MessageBoxKind::Skinned);
        EXPECT_EQ(m_boxes.Boxes()[0].text, "Cannot connect!");
        EXPECT_EQ(m_boxes.Boxes()[0].caption, "Warming");
    }
    EXPECT_TRUE(m_transport.Frames().empty());
    EXPECT_EQ(g_deviceCount, 1);
    EXPECT_EQ(m_host.disconnectedShown, 0);
}

TEST_F(LinkControlTest, RefreshDuringAPollSaysAlreadySendingAndSendsNothing) {
    g_linkUp = true;
    g_pollInProgress = true;
    SetTable({Entry(3, 0)});
    m_control.OnRefreshDevice();
    g_pendingAction = ACTION_REFRESH_DEVICE;
    m_control.OnPendingActionTimer();
    EXPECT_EQ(BoxTexts(MessageBoxKind::Standard), (std::vector<std::string>{"Already sending.", "Already sending."}));
    EXPECT_TRUE(m_transport.Frames().empty());
    EXPECT_TRUE(g_pollInProgress);
}

// A close request disconnects once, also when a Disconnect took the link
// down earlier in the same tick, and shows no box.
TEST_F(LinkControlTest, CloseRequestDisconnectsOnceAndShowsNoBox) {
    const struct {
        const char* what;
        int pendingAction;
    } cases[] = {
        {"linked", ACTION_NONE},
        {"a Disconnect in the same tick", ACTION_DISCONNECT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TheCommandService().OpenLink();  // the link the last case ended
        m_transport.Clear();
        m_boxes.Clear();
        g_linkUp = true;
        SetTable({Entry(3, 0, true, 1)});
        g_pendingAction = c.pendingAction;
        g_closeRequested = true;
        m_control.OnPendingActionTimer();
        EXPECT_FALSE(g_closeRequested);
        EXPECT_FALSE(g_linkUp);
        EXPECT_EQ(m_transport.Frames(), std::vector<std::string>{BuildStopReportsFrame()});
        EXPECT_TRUE(m_boxes.Boxes().empty());
    }
}

// --- status poll ---------------------------------------------------------------

TEST_F(LinkControlTest, StatusPollAsksOnlyUnansweredReceiversOncePacedAndStartsTheRetries) {
    g_linkUp = true;
    SetTable({Entry(3, 0), Entry(5, 1, true), Entry(7, 1)});
    m_control.OnRefreshDevice();
    EXPECT_EQ(m_transport.Sent(), (std::vector<testsupport::SentFrame>{{BuildStatusQueryFrame(3, 0), 60},
                                                                       {BuildStatusQueryFrame(7, 1), 60}}));
    EXPECT_EQ(PollCount(0), 1);
    EXPECT_EQ(PollCount(1), 0);
    EXPECT_EQ(PollCount(2), 1);
    EXPECT_TRUE(m_host.pollTimerRunning);
    EXPECT_TRUE(g_pollInProgress);
}

// Every silent receiver is asked again on the retry timer's ticks, round
// after round; the pauses between the questions are the transport's gaps,
// so the UI thread never waits for them.
TEST_F(LinkControlTest, ThirtyFourSilentReceiversAreAskedRoundByRoundOnTheRetryTimer) {
    constexpr int kSilent = 34;
    std::vector<DeviceEntry> entries;
    for (int rxid = 0; rxid < kSilent; ++rxid) entries.push_back(Entry(rxid, rxid % 2));
    SetTable(entries);
    g_linkUp = true;
    UnitAnswered(true);

    m_control.OnRefreshDevice();
    EXPECT_EQ(TickPollUntilStopped(), LinkControl::MAX_POLL_RETRIES);
    EXPECT_FALSE(g_pollInProgress);

    // On the wire: round after round in table order, each query with its
    // gap; the first round's is shorter.
    std::vector<testsupport::SentFrame> expected;
    for (int round = 0; round < LinkControl::MAX_POLL_RETRIES; ++round) {
        const int gap = kQueryGapMs + (round == 0 ? kFirstRoundPauseMs : kRetryPauseMs);
        for (int rxid = 0; rxid < kSilent; ++rxid) expected.push_back({BuildStatusQueryFrame(rxid, rxid % 2), gap});
    }
    // The poll ends: no lists, as none is online.
    EXPECT_EQ(m_transport.Sent(), expected);
}

// A retry round of 34 silent receivers takes longer on the wire than the
// timer's period. A round is queued only once the one before has left, so a
// frame the operator hands over waits behind one round at most, and every
// receiver still gets its questions.
TEST_F(LinkControlTest, AnOperatorFrameWaitsAtMostOneRoundBehindThePollOf34SilentReceivers) {
    testsupport::ScopedManualClock clock;
    linktest::ClockedWireTransport wire;
    ScopedCommandTransport onWire(wire);
    constexpr int kSilent = 34;
    constexpr int kRoundMs = kSilent * (kQueryGapMs + kRetryPauseMs);
    static_assert(kRoundMs > static_cast<int>(LinkControl::POLL_RETRY_PERIOD_MS));
    std::vector<DeviceEntry> entries;
    for (int rxid = 0; rxid < kSilent; ++rxid) entries.push_back(Entry(rxid, rxid % 2));
    SetTable(entries);
    g_linkUp = true;
    UnitAnswered(true);

    const std::string operatorFrame = BuildStopReportsFrame();
    m_control.OnRefreshDevice();
    TheCommandService().SendStopReports(1);
    int ticks = 0;
    for (; m_host.pollTimerRunning && ticks < 100; ++ticks) {
        clock.AdvanceMs(LinkControl::POLL_RETRY_PERIOD_MS);
        testsupport::TickLink();  // the link's own timer has ticked meanwhile
        m_control.OnPollRetryTimer();
        TheCommandService().SendStopReports(1);  // right behind whatever the tick queued
    }
    EXPECT_FALSE(g_pollInProgress);

    int operatorFrames = 0;
    std::map<std::string, int> queries;
    for (const auto& sent : wire.Frames()) {
        if (sent.frame != operatorFrame) {
            ++queries[sent.frame];
            continue;
        }
        ++operatorFrames;
        EXPECT_LE(sent.leftMs - sent.handedOverMs, kRoundMs) << "operator frame " << operatorFrames;
    }
    EXPECT_EQ(operatorFrames, ticks + 1);
    ASSERT_EQ(queries.size(), static_cast<std::size_t>(kSilent));
    for (const auto& [frame, count] : queries) EXPECT_EQ(count, LinkControl::MAX_POLL_RETRIES) << frame;
}

TEST_F(LinkControlTest, RetriesWaitForTheUnitToAnswerTheHello) {
    g_linkUp = true;
    SetTable({Entry(3, 0)});
    m_control.StartStatusPoll();
    const std::size_t sent = m_transport.Frames().size();
    for (int tick = 0; tick < 10; ++tick) m_control.OnPollRetryTimer();
    EXPECT_EQ(m_transport.Frames().size(), sent);
    EXPECT_TRUE(g_pollInProgress);
    m_control.OnRefreshDevice();
    EXPECT_EQ(BoxTexts(MessageBoxKind::Standard), std::vector<std::string>{"Already sending."});
}

TEST_F(LinkControlTest, ASilentReceiverIsAskedEightTimesThenThePollEndsWithThePortLists) {
    g_linkUp = true;
    UnitAnswered(true);
    SetTable({Entry(3, 0), Entry(5, 1)});
    m_control.StartStatusPoll();
    Answer(3);
    const int ticks = TickPollUntilStopped();
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(CountFrames(BuildStatusQueryFrame(5, 1)), LinkControl::MAX_POLL_RETRIES);
    EXPECT_EQ(CountFrames(BuildStatusQueryFrame(3, 0)), 1);
    const int online[] = {3};
    EXPECT_EQ(m_transport.Frames().back(), BuildPortListFrame(0, online));
    EXPECT_EQ(CountFrames(BuildPortListFrame(0, online)), 1);
    EXPECT_FALSE(g_pollInProgress);
}

TEST_F(LinkControlTest, AReceiverThatAnswersLateIsNotAskedAgainAndThePollEndsOnTheNextTick) {
    g_linkUp = true;
    UnitAnswered(true);
    SetTable({Entry(3, 0), Entry(7, 0)});
    m_control.StartStatusPoll();
    Answer(3);
    m_control.OnPollRetryTimer();
    m_control.OnPollRetryTimer();  // the third question to 7
    Answer(7);
    EXPECT_TRUE(m_host.pollTimerRunning);
    m_control.OnPollRetryTimer();
    EXPECT_FALSE(m_host.pollTimerRunning);
    EXPECT_FALSE(g_pollInProgress);
    EXPECT_EQ(CountFrames(BuildStatusQueryFrame(7, 0)), 3);
    const int online[] = {3, 7};
    EXPECT_EQ(m_transport.Frames().back(), BuildPortListFrame(0, online));
}

TEST_F(LinkControlTest, WithAnEmptyTableTheFirstTickEndsThePollWithoutLists) {
    g_linkUp = true;
    UnitAnswered(true);
    m_control.StartStatusPoll();
    EXPECT_TRUE(m_host.pollTimerRunning);
    m_control.OnPollRetryTimer();
    EXPECT_FALSE(m_host.pollTimerRunning);
    EXPECT_FALSE(g_pollInProgress);
    EXPECT_TRUE(m_transport.Frames().empty());  // empty lists are not sent
}

// --- timer 40 ------------------------------------------------------------------

class OfflineCheckTest : public LinkControlTest {
protected:
    void SeenAt(int rxid, std::int64_t ms) {
        SharedTablesLock lock;
        g_linkData.status[rxid].online = 1;
        g_linkData.status[rxid].lastSeen = ms;
    }
    static bool Online(int rxid) {
        SharedTablesLock lock;
        return g_linkData.status[rxid].online != 0;
    }
    static std::int64_t LastSeen(int rxid) {
        SharedTablesLock lock;
        return g_linkData.status[rxid].lastSeen;
    }

    testsupport::ScopedManualClock m_clock;
};

TEST_F(OfflineCheckTest, SixSecondsOfSilenceTakeAReceiverOffline) {
    m_host.visibleStrips = {4};
    SeenAt(4, m_clock.MonotonicMs());
    m_clock.AdvanceMs(5999);
    m_control.OnOfflineCheckTimer();
    EXPECT_TRUE(Online(4));
    m_clock.AdvanceMs(1);
    m_control.OnOfflineCheckTimer();
    EXPECT_FALSE(Online(4));
    EXPECT_EQ(m_host.indicatorRefreshes, std::vector<int>{4});
    EXPECT_EQ(LastSeen(4), m_clock.MonotonicMs());
}

TEST_F(OfflineCheckTest, ReceiversThatFallSilentTogetherGoOfflineOnePerTickInRxidOrder) {
    for (int rxid : {12, 2, 40, 7}) {
        m_host.visibleStrips.insert(rxid);
        SeenAt(rxid, m_clock.MonotonicMs());
    }
    m_clock.AdvanceMs(6000);
    for (int tick = 0; tick < 5; ++tick) m_control.OnOfflineCheckTimer();
    EXPECT_EQ(m_host.indicatorRefreshes, (std::vector<int>{2, 7, 12, 40}));
    for (int rxid : {12, 2, 40, 7}) EXPECT_FALSE(Online(rxid));
}

TEST_F(OfflineCheckTest, NoneGoesOfflineWhileSettingsAreBusyAndTheLongSilentGoFirstAfterwards) {
    m_host.visibleStrips = {9, 10};
    SeenAt(9, m_clock.MonotonicMs());
    m_clock.AdvanceMs(1000);
    SeenAt(10, m_clock.MonotonicMs());
    g_settingsBusy = true;
    for (int tick = 0; tick < 32; ++tick) {
        m_clock.AdvanceMs(2000);
        m_control.OnOfflineCheckTimer();
    }
    EXPECT_TRUE(Online(9));
    EXPECT_TRUE(Online(10));
    g_settingsBusy = false;
    m_control.OnOfflineCheckTimer();
    EXPECT_FALSE(Online(9));
    EXPECT_TRUE(Online(10));
}

TEST_F(OfflineCheckTest, AReceiverNoStripShowsGoesOfflineAndKeepsItsLastSeenTime) {
    const std::int64_t seen = m_clock.MonotonicMs();
    SeenAt(40, seen);  // answered for an RXID the panel does not show
    m_clock.AdvanceMs(7000);
    m_control.OnOfflineCheckTimer();
    EXPECT_FALSE(Online(40));
    EXPECT_EQ(LastSeen(40), seen);
}

// --- loading and writing back ----------------------------------------------------

TEST_F(LinkControlTest, LoadTakesTheRowsInIdOrderWithTheirBandNumbers) {
    AddRows({{10, 9, "Nine", "B2", 1}, {11, 2, "It's", "A1", 0}, {12, 5, "Five", "nowhere", 1}});
    {
        // A band number left from an earlier link must not stay.
        SharedTablesLock lock;
        g_deviceTable[1].bandNo = 2;
        g_deviceTable[2].pollCount = 4;
    }
    ASSERT_EQ(LoadDeviceTableFromDatabase(), 3);
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceTable[0].id, 2);
    EXPECT_EQ(g_deviceTable[0].name, "It's");
    EXPECT_EQ(g_deviceTable[0].bandNo, 1);
    EXPECT_EQ(g_deviceTable[0].serialId, 11);
    EXPECT_EQ(g_deviceTable[1].id, 5);
    EXPECT_EQ(g_deviceTable[1].port, 1);
    EXPECT_EQ(g_deviceTable[1].bandNo, NO_BAND);
    EXPECT_EQ(g_deviceTable[2].id, 9);
    EXPECT_EQ(g_deviceTable[2].bandNo, 2);
    EXPECT_EQ(g_deviceTable[2].pollCount, 4);
    EXPECT_EQ(g_deviceTable[2].answered, 0);
}

TEST_F(LinkControlTest, MoreThanSixtyFourRowsLoadSixtyFourAndTheRestStayAsTheyAre) {
    std::vector<DeviceRow> rows;
    for (int i = 0; i < 70; ++i) rows.push_back({100 + i, i, "R" + std::to_string(i), "A1", i % 2});
    AddRows(rows);
    ASSERT_EQ(LoadDeviceTableFromDatabase(), DEVICE_TABLE_SIZE);
    {
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceTable[63].id, 63);
        for (int i = 0; i < g_deviceCount; ++i) g_deviceTable[i].name += "x";
    }
    EXPECT_EQ(testsupport::WriteTableBackOnce(), DeviceTableStore::State::Stored);
    const auto stored = StoredRows();
    ASSERT_EQ(stored.size(), 70u);
    EXPECT_EQ(stored[63].name, "R63x");
    EXPECT_EQ(stored[64].name, "R64");
    EXPECT_EQ(stored[69].name, "R69");
}

TEST_F(LinkControlTest, WriteBackStoresWhatTheReceiversReportedRowByRow) {
    AddRows({{1, 3, "Alpha", "A1", 0}, {2, 4, "Beta", "A1", 1}, {3, 6, "Gamma", "unknown", 0}});
    ASSERT_EQ(LoadDeviceTableFromDatabase(), 3);
    {
        SharedTablesLock lock;
        g_deviceTable[0].name = "O'Ne\"l";   // a name with quotes, as a receiver reported it
        g_deviceTable[0].bandNo = 2;
        g_deviceTable[1].id = 12;             // RXID changed while linked
        g_deviceTable[1].bandNo = 99;         // a band the database does not know
    }
    EXPECT_EQ(testsupport::WriteTableBackOnce(), DeviceTableStore::State::Stored);
    EXPECT_EQ(StoredRows(), (std::vector<DeviceRow>{{1, 3, "O'Ne\"l", "B2", 0},
                                                    {2, 12, "Beta", "A1", 1},
                                                    {3, 6, "Gamma", "unknown", 0}}));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// --- disconnect ----------------------------------------------------------------

TEST_F(LinkControlTest, DisconnectStopsReportsWritesBackClearsAndStopsTheThread) {
    AddRows({{1, 3, "Alpha", "A1", 0}, {2, 4, "Beta", "B2", 1}});
    LoadDeviceTableFromDatabase();
    g_linkUp = true;
    UnitAnswered(true);
    m_control.StartStatusPoll();
    Answer(3);
    {
        SharedTablesLock lock;
        g_deviceTable[0].name = "Renamed";
        g_linkData.status[3].online = 1;
    }
    const std::size_t before = m_transport.Frames().size();

    m_control.Disconnect();
    const auto frames = m_transport.Frames();
    // What was still queued for the link is dropped before the stop frame.
    EXPECT_EQ(m_transport.Discards(), 1);
    EXPECT_EQ(std::vector<std::string>(frames.begin() + before, frames.end()),
              std::vector<std::string>{BuildStopReportsFrame()});
    EXPECT_EQ(StoredRows()[0].name, "Renamed");
    EXPECT_EQ(m_host.disconnectedShown, 1);
    EXPECT_EQ(m_host.stripResets, 1);
    EXPECT_FALSE(m_host.pollTimerRunning);
    EXPECT_FALSE(g_pollInProgress);
    EXPECT_FALSE(g_linkUp);
    EXPECT_TRUE(g_receiveStopEvent.IsSet());
    {
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceCount, 0);
        EXPECT_EQ(g_sweepSettings.unitAnswered, 0);
        EXPECT_EQ(g_onlineReceivers.count, 0u);
        for (const DeviceEntry& entry : g_deviceTable) {
            EXPECT_EQ(entry.id, -1);
            EXPECT_EQ(entry.answered, 0);
            EXPECT_TRUE(entry.name.empty());
        }
        EXPECT_EQ(g_linkData.status[3].online, 0);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());

    m_control.Disconnect();
    EXPECT_EQ(BoxTexts(MessageBoxKind::Skinned), std::vector<std::string>{"Cannot connect!"});
}

// At the link's end the status record of each receiver that answered takes
// the name Device1 holds, read without waiting: a name a Set wrote there
// before the receiver confirmed it does not outlive the link. When another
// program keeps even readers out, it takes the name the receiver reported.
// A receiver that did not answer keeps its record as it was.
TEST_F(LinkControlTest, TheLinksEndGivesTheAnsweredReceiversRecordsTheNamesDevice1Holds) {
    const struct {
        const char* what;
        const char* otherProgram;  // the transaction it holds through the close, if any
        const char* device1After;
        const char* recordAfter;
    } cases[] = {
        {"stored", nullptr, "Reported", "Reported"},
        {"not stored, Device1 readable", "begin immediate", "Alpha", "Alpha"},
        {"not stored, Device1 locked for readers too", "begin exclusive", "Alpha", "Reported"},
    };
    testsupport::ScopedManualClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_file.Run("delete from Device1;");
        AddRows({{1, 3, "Alpha", "A1", 0}, {2, 4, "Beta", "A1", 0}});
        ASSERT_EQ(LoadDeviceTableFromDatabase(), 2);
        {
            SharedTablesLock lock;
            g_deviceTable[0].answered = 1;
            g_deviceTable[0].name = "Reported";
            g_linkData.status[3].name = "Unconfirmed";  // a Set's, never confirmed
            g_linkData.status[4].name = "Stale";
        }
        g_linkUp = true;
        platform::SqliteConnection otherProgram;
        std::string error;
        if (c.otherProgram != nullptr) {
            ASSERT_TRUE(otherProgram.Open(m_file.path(), error)) << error;
            ASSERT_TRUE(otherProgram.Execute(c.otherProgram, {}, error)) << error;
        }
        g_pendingAction = ACTION_DISCONNECT;
        ASSERT_TRUE(testsupport::TickTheCloseToItsEnd(m_control, clock, 200).ended);
        if (c.otherProgram != nullptr) {
            ASSERT_TRUE(otherProgram.Execute("rollback", {}, error)) << error;
        }

        ASSERT_EQ(StoredRows()[0].name, c.device1After);
        EXPECT_EQ(m_host.renamedAtReset, std::vector<int>{3});
        SharedTablesLock lock;
        EXPECT_EQ(g_linkData.status[3].name, c.recordAfter);
        EXPECT_EQ(g_linkData.status[4].name, "Stale") << "a receiver that did not answer";
    }
}

// The link ends after its exchanges: Disconnect, Connect while linked and
// the frame's close let the frames of a setting in progress go out and its
// answer come, then the stop frame; the status shows the link closing
// meanwhile. A setting that cannot finish within the bound is cut, or its
// missing answer given up, and its receiver named.
TEST_F(LinkControlTest, TheLinkEndsAfterTheExchangesFramesAndAnswersWithinItsBound) {
    enum class Ending { Disconnect, Connect, Close };
    constexpr std::int64_t kLinkEndLimitMs = 4000;
    const std::string kCut = "The link closed before every setting had gone out. Receiver 5 may be half-set.";
    const std::string kUnanswered =
        "Receiver 5 did not confirm its setting before the link closed; check it after the next Connect.";
    const struct {
        const char* what;
        Ending ending;
        int lastGapMs;       // the pause before the setting's last frame
        bool answered;       // the receiver answers once the last frame has left
        bool lastFrameOut;   // its last frame leaves before the stop frame
        const std::string* box;
    } cases[] = {
        {"disconnect mid-setting", Ending::Disconnect, 1000, true, true, nullptr},
        {"connect mid-setting", Ending::Connect, 1000, true, true, nullptr},
        {"close mid-setting", Ending::Close, 1000, true, true, nullptr},
        {"a setting longer than the bound", Ending::Disconnect, 6000, true, false, &kCut},
        {"an answer that never comes", Ending::Disconnect, 1000, false, true, &kUnanswered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        m_transport.Clear();
        m_boxes.Clear();
        m_host.closingShown = m_host.disconnectedShown = m_host.searchDialogRuns = 0;
        m_host.searchResult = IDCANCEL;
        testsupport::ScopedManualClock clock;
        g_linkUp = true;
        LinkExchanges::Exchange setting;
        setting.target = 5;
        setting.steps = {{[](DeviceCommands& sender) { sender.SendStopReports(1); }, 10},
                         {[](DeviceCommands& sender) { sender.SendSetName(5, "NEW   ", 0, 1); }, c.lastGapMs},
                         {[](DeviceCommands& sender) { sender.SendSetRxid(5, 9, 0, 1); }, 0}};
        setting.awaited = Confirmation::SettingDone;
        setting.answering = {5, 9};
        TheLinkExchanges().Run(std::move(setting));
        clock.AdvanceMs(100);
        testsupport::TickLink();
        ASSERT_EQ(m_transport.Frames().size(), 2u);

        switch (c.ending) {
        case Ending::Disconnect: g_pendingAction = ACTION_DISCONNECT; break;
        case Ending::Connect: g_pendingAction = ACTION_CONNECT; break;
        case Ending::Close: g_closeRequested = true; break;
        }
        m_control.OnPendingActionTimer();
        EXPECT_TRUE(m_control.Closing());
        EXPECT_EQ(m_host.closingShown, 1);
        EXPECT_EQ(m_host.searchDialogRuns, 0) << "the search waits for the link's end";
        bool raised = false;
        int closedAfterMs = 0;
        while (closedAfterMs < 10000 && m_control.Closing()) {
            if (c.answered && !raised && m_transport.Frames().size() == 3u) {
                RaiseConfirmation(Confirmation::SettingDone, 9);
                raised = true;
            }
            clock.AdvanceMs(10);
            closedAfterMs += 10;
            m_control.OnPendingActionTimer();
        }
        EXPECT_FALSE(m_control.Closing());
        if (c.box != nullptr) {
            EXPECT_EQ(closedAfterMs, kLinkEndLimitMs) << "the link's end gave up before its bound, or after";
        }
        EXPECT_FALSE(g_linkUp);
        EXPECT_EQ(m_host.disconnectedShown, 1);
        EXPECT_EQ(m_host.searchDialogRuns, c.ending == Ending::Connect ? 1 : 0);
        EXPECT_FALSE(g_closeRequested);
        std::vector<std::string> expected{BuildStopReportsFrame(), BuildSetNameFrame(5, "NEW   ", 0)};
        if (c.lastFrameOut) expected.push_back(BuildSetRxidFrame(5, 9, 0));
        expected.push_back(BuildStopReportsFrame());
        EXPECT_EQ(m_transport.Frames(), expected);
        EXPECT_EQ(BoxTexts(MessageBoxKind::Standard),
                  c.box != nullptr ? std::vector<std::string>{*c.box} : std::vector<std::string>{});
        EXPECT_TRUE(TheLinkExchanges().Runner().Idle());
        EXPECT_FALSE(g_settingsBusy);
    }
}

// A Set that asks the receiver to take another RXID waits at the link's end
// for the unit's report of the move too; when it does not come in time, the
// box says where the receiver may be now.
TEST_F(LinkControlTest, TheLinkEndWaitsForTheUnitsReportOfAnRxidMoveAndNamesAMissingOne) {
    const struct {
        const char* what;
        bool reported;
    } cases[] = {{"reported", true}, {"never reported", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        m_transport.Clear();
        m_boxes.Clear();
        testsupport::ScopedManualClock clock;
        g_linkUp = true;
        LinkExchanges::Exchange setting;
        setting.target = 3;
        setting.steps = {{[](DeviceCommands& sender) { sender.SendSetFrequency(3, "75300", 1, 1, 0, 1); }, 1000},
                         {[](DeviceCommands& sender) { sender.SendSetRxid(3, 7, 0, 1); }}};
        setting.awaited = Confirmation::SettingDone;
        setting.awaitedStep = 0;
        setting.answering = {3, 7};
        setting.movesTo = 7;
        TheLinkExchanges().Run(std::move(setting));
        RaiseConfirmation(Confirmation::SettingDone, 3);
        clock.AdvanceMs(10);
        testsupport::TickLink();
        g_pendingAction = ACTION_DISCONNECT;
        m_control.OnPendingActionTimer();
        int ticks = 0;
        for (; ticks < 1000 && m_control.Closing(); ++ticks) {
            if (c.reported && m_transport.Frames().size() == 2u && ticks == 150) {
                RaiseConfirmation(Confirmation::RxidMove, 3);
            }
            clock.AdvanceMs(10);
            m_control.OnPendingActionTimer();
        }
        EXPECT_FALSE(m_control.Closing());
        EXPECT_GT(ticks, 150) << "the link ended before the unit could report the move";
        EXPECT_EQ(m_transport.Frames().back(), BuildStopReportsFrame());
        EXPECT_EQ(BoxTexts(MessageBoxKind::Standard),
                  c.reported ? std::vector<std::string>{}
                             : std::vector<std::string>{
                                   "Receiver 3 may have moved to RXID 7; check it after the next Connect."});
    }
}

// The box at the link's end names each receiver left unconfirmed where it is
// now, found by the serial its entry had when its setting started: moved by
// the unit's report during the close, it is named by its new RXID; removed by
// a Delete that waited behind the setting, it is not named at all.
TEST_F(LinkControlTest, TheBoxAtTheLinksEndNamesEachReceiverWhereItIsAndLeavesOutADeletedOne) {
    const std::string kUnconfirmed = " did not confirm its setting before the link closed; check it after the next Connect.";
    const struct {
        const char* what;
        bool moved;    // the unit reports the move 3 -> 8 during the close
        bool deleted;  // a Delete waits behind the setting
        std::string box;
    } cases[] = {
        {"neither", false, false, "Receiver 3 may have moved to RXID 8; check it after the next Connect."},
        {"moved by the unit", true, false, "Receiver 8 (was 3)" + kUnconfirmed},
        {"removed by the Delete", false, true, ""},
        {"moved, then removed", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        m_file.Run("delete from Device1; delete from Color;");
        AddRows({{21, 3, "Three", "A1", 0}});
        LoadDeviceTableFromDatabase();
        m_transport.Clear();
        m_boxes.Clear();
        testsupport::ScopedManualClock clock;
        linktest::RecordingEffects effects;
        ReplyDispatcher decoder(effects);
        g_linkUp = true;
        LinkExchanges::Exchange setting;
        setting.target = 3;
        setting.steps = {{[](DeviceCommands& sender) { sender.SendSetFrequency(3, "75300", 1, 1, 0, 1); }, 1000},
                         {[](DeviceCommands& sender) { sender.SendSetRxid(3, 8, 0, 1); }}};
        setting.awaited = Confirmation::SettingDone;
        setting.awaitedStep = 0;
        setting.answering = {3, 8};
        setting.movesTo = 8;
        ASSERT_NE(TheLinkExchanges().Run(std::move(setting)), 0u);
        if (c.deleted) {
            ASSERT_EQ(TheLinkExchanges().Delete({21, {3}, {}}), LinkExchanges::DeleteResult::Waiting);
        }
        clock.AdvanceMs(1000);
        testsupport::TickLink();
        ASSERT_EQ(m_transport.Frames().size(), 2u);
        g_pendingAction = ACTION_DISCONNECT;
        m_control.OnPendingActionTimer();
        ASSERT_TRUE(m_control.Closing());
        if (c.moved) decoder.DispatchReply(testpeer::BuildFrame(testpeer::RxidChangeReply{3, 8, 0}));
        for (int ticks = 0; ticks < 1000 && m_control.Closing(); ++ticks) {
            clock.AdvanceMs(10);
            m_control.OnPendingActionTimer();
        }
        EXPECT_FALSE(m_control.Closing());
        EXPECT_EQ(BoxTexts(MessageBoxKind::Standard),
                  c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    }
}

// Closing never waits on the UI thread: each tick of timer 1 only looks at
// what its stage waits for. Status queries of a poll round that have not
// reached the wire are dropped; the Set queued behind them still goes out.
TEST_F(LinkControlTest, TheCloseIsWorkedOnTicksWithoutWaitingAndDropsQueriesNotOnTheWire) {
    testsupport::ScopedManualClock clock;
    linktest::ClockedWireTransport wire;
    ScopedCommandTransport onWire(wire);
    std::vector<DeviceEntry> silent;
    for (int rxid = 10; rxid < 50; ++rxid) silent.push_back(Entry(rxid, 0));
    SetTable(silent);
    UnitAnswered(true);
    g_linkUp = true;
    m_control.OnPollRetryTimer();  // a round to 40 silent receivers: over 4 s on the wire
    LinkExchanges::Exchange setting;
    setting.target = 5;
    setting.steps = {{[](DeviceCommands& sender) { sender.SendStopReports(1); }, 10},
                     {[](DeviceCommands& sender) { sender.SendSetName(5, "NEW   ", 0, 1); }}};
    TheLinkExchanges().Run(std::move(setting));
    clock.AdvanceMs(100);
    testsupport::TickLink();

    g_pendingAction = ACTION_DISCONNECT;
    m_control.OnPendingActionTimer();
    int ticks = 1;
    for (; ticks < 100 && m_control.Closing(); ++ticks) {
        clock.AdvanceMs(10);
        m_control.OnPendingActionTimer();
    }
    EXPECT_FALSE(m_control.Closing());
    EXPECT_GT(ticks, 1) << "the close was not carried on by the link's ticks";
    // A tick looks for the stop frame a moment, never for the exchanges' frames.
    EXPECT_LE(wire.LongestWait(), std::chrono::milliseconds(20)) << "a call of the close waited for the wire";
    std::vector<std::string> frames;
    for (const linktest::ClockedWireTransport::WireFrame& frame : wire.Frames()) frames.push_back(frame.frame);
    const auto queries = std::count_if(frames.begin(), frames.end(),
                                       [](const std::string& frame) { return frame.starts_with("%D"); });
    EXPECT_LE(queries, 2) << "status queries not yet on the wire went out at the link's end";
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(frames.end() - 3, frames.end()),
              (std::vector<std::string>{BuildStopReportsFrame(), BuildSetNameFrame(5, "NEW   ", 0),
                                        BuildStopReportsFrame()}));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// A setting in progress keeps the link closing over several ticks.
void RunSettingOnReceiver5() {
    LinkExchanges::Exchange setting;
    setting.target = 5;
    setting.steps = {{[](DeviceCommands& sender) { sender.SendStopReports(1); }, 1000},
                     {[](DeviceCommands& sender) { sender.SendSetName(5, "NEW   ", 0, 1); }}};
    TheLinkExchanges().Run(std::move(setting));
}

// Connect while linked closes the link first and then runs the search once:
// Connect pressed again meanwhile, or the window closed meanwhile, changes
// what happens after the close, not the close.
TEST_F(LinkControlTest, ConnectOrQuitDuringTheCloseOfAConnectRunsOneSearchOrNone) {
    const struct {
        const char* what;
        std::vector<int> pressed;  // in order, while the link closes
        bool quit;
        int searches;
    } cases[] = {
        {"connect pressed again", {ACTION_CONNECT}, false, 1},
        {"the window closed", {}, true, 0},
        {"both", {ACTION_CONNECT}, true, 0},
        // The last press wins.
        {"disconnect pressed", {ACTION_DISCONNECT}, false, 0},
        {"disconnect, then connect", {ACTION_DISCONNECT, ACTION_CONNECT}, false, 1},
        {"connect, then disconnect", {ACTION_CONNECT, ACTION_DISCONNECT}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        TheCommandService().OpenLink();
        m_host.searchDialogRuns = m_host.closingShown = m_host.disconnectedShown = 0;
        // The search is cancelled: this test opens no socket.
        m_host.searchResult = IDCANCEL;
        m_boxes.Clear();
        testsupport::ScopedManualClock clock;
        g_linkUp = true;
        RunSettingOnReceiver5();
        g_pendingAction = ACTION_CONNECT;
        m_control.OnPendingActionTimer();
        ASSERT_TRUE(m_control.Closing());
        for (int action : c.pressed) {
            clock.AdvanceMs(10);
            m_control.OnPendingActionTimer();
            g_pendingAction = action;
        }
        if (c.quit) g_closeRequested = true;
        for (int ticks = 0; ticks < 300 && (m_control.Closing() || g_closeRequested); ++ticks) {
            clock.AdvanceMs(10);
            m_control.OnPendingActionTimer();
        }
        // One more tick: a Connect left waiting would run now.
        m_control.OnPendingActionTimer();
        EXPECT_FALSE(m_control.Closing());
        EXPECT_FALSE(g_closeRequested);
        EXPECT_EQ(m_host.searchDialogRuns, c.searches);
        EXPECT_FALSE(g_linkUp);
        EXPECT_EQ(m_host.closingShown, 1) << "the close was entered more than once";
        EXPECT_EQ(m_host.disconnectedShown, 1);
        EXPECT_EQ(g_pendingAction, ACTION_NONE);
        EXPECT_TRUE(BoxTexts(MessageBoxKind::Skinned).empty()) << "a press during the close was refused afterwards";
    }
}

// Connect and Disconnect are public: called while the link closes, neither
// enters the close again; the last call says what follows it.
TEST_F(LinkControlTest, ConnectOrDisconnectCalledWhileTheLinkClosesChangeOnlyWhatFollowsIt) {
    const struct {
        const char* what;
        bool connectFirst;  // the close began with a Connect
        bool callConnect;   // Connect is called during it, else Disconnect
        int searches;
    } cases[] = {
        {"connect during a disconnect's close", false, true, 1},
        {"disconnect during a connect's close", true, false, 0},
        {"disconnect during a disconnect's close", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        TheCommandService().OpenLink();
        m_host.searchDialogRuns = m_host.closingShown = 0;
        m_host.searchResult = IDCANCEL;
        testsupport::ScopedManualClock clock;
        g_linkUp = true;
        RunSettingOnReceiver5();
        if (c.connectFirst) {
            m_control.Connect();
        } else {
            m_control.Disconnect();
        }
        ASSERT_TRUE(m_control.Closing());
        if (c.callConnect) {
            m_control.Connect();
        } else {
            m_control.Disconnect();
        }
        EXPECT_EQ(m_host.closingShown, 1) << "the close was entered again";
        for (int ticks = 0; ticks < 300 && m_control.Closing(); ++ticks) {
            clock.AdvanceMs(10);
            m_control.OnPendingActionTimer();
        }
        EXPECT_FALSE(m_control.Closing());
        EXPECT_EQ(m_host.closingShown, 1);
        EXPECT_EQ(m_host.searchDialogRuns, c.searches);
        EXPECT_FALSE(g_linkUp);
    }
}

}  // namespace
