// The shared test support: the reset leaves nothing of a previous test behind,
// scripted answers come back in order, rows go in with bound values.

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/PendingAction.h"
#include "app/SweepSnapshot.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "link/RxidMoveStore.h"
#include "plan/PlanFlags.h"
#include "plan/PlanLogModel.h"
#include "plan/PlanResult.h"
#include "platform/PostedMessageBox.h"
#include "platform/UiThread.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "shell/MainFrameFlagHandler.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Gives every piece of shared state a non-default value, so each check in the next test fails if
// ResetSharedState misses that piece. Table writes are made under SharedTablesLock.
void DirtyEverything(const testsupport::TempDatabase& file) {
    // Opens the temporary file as the program database, so the reset has to close it and drop its
    // path.
    ASSERT_TRUE(file.OpenAsProgramDatabase());
    {
        SharedTablesLock lock;
        g_deviceTable[0].id = 5;
        // The last entry gets id 0, so the reset is checked at the far end of the table and not
        // only within g_deviceCount.
        g_deviceTable[DEVICE_TABLE_SIZE - 1].id = 0;
        g_deviceCount = 1;
        g_linkData.status[7].rxid = 7;
        g_linkData.status[7].online = 1;
        g_linkData.scan.pointCount = 12;
        g_onlineReceivers.Append(7);
        g_sweepSettings.unitAnswered = 1;
        g_bandTable[0].NO1 = 3;
        g_bandCatalog[0].NO1 = 3;
    }
    SetTargetIp("127.0.0.9");
    SetLinkBindAddress("127.0.0.1");
    g_udpPort = 1234;
    // The chained assignment sets all six flags to true in one statement.
    g_linkUp = g_pollInProgress = g_closeRequested = g_quitting = g_settingsBusy = g_receiveThreadRunning = true;
    // Leaves the receive stop event signalled; the reset has to clear it, or the next receive
    // thread would see a stop at once.
    g_receiveStopEvent.Set();
    g_pendingAction = ACTION_CONNECT;
    g_closePending = true;
    g_planBusy = g_planFound = g_planStopRequest = g_planPauseRequest = g_showDisplayBar = g_hideDisplayBar = true;
    g_planResult.fill(470.0);
    g_planLog.AddTraceRow("row");
    g_planLog.SetProgress(50);
    g_sweepSnapshot.Append(40, 470.0);
    g_interferencePeaks[0] = 470.0;
    g_interferencePeakCount = 1;
    // Records a stored RXID move from 3 to 9, which gives the move store a last move number above
    // 0 and an entry that the repeat check below would match.
    const RxidMoveStore move(3, 9);
    // This lock lives to the end of the function and covers NoteStored, just as AlreadyStored is
    // called under the lock later.
    SharedTablesLock lock;
    move.NoteStored();
}

TEST(SharedStateReset, LeavesNothingOfAPreviousTestBehind) {
    testsupport::TempDatabase file;
    DirtyEverything(file);
    testsupport::ResetSharedState();

    {
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceCount, 0);
        for (const DeviceEntry& entry : g_deviceTable) EXPECT_EQ(entry.id, -1) << "a free entry keeps id -1";
        for (const ChannelStatus& status : g_linkData.status) {
            EXPECT_EQ(status.rxid, -1);
            EXPECT_EQ(status.online, 0);
        }
        EXPECT_EQ(g_linkData.scan.pointCount, 0);
        EXPECT_EQ(g_onlineReceivers.count, 0u);
        EXPECT_EQ(g_onlineReceivers.rxids[0], ONLINE_SLOT_EMPTY);
        EXPECT_EQ(g_sweepSettings.unitAnswered, 0);
        // Band table entries go back to NO1 -1 but catalog entries to 0, so each table is checked
        // against its own empty value.
        EXPECT_EQ(g_bandTable[0].NO1, -1);
        EXPECT_EQ(g_bandCatalog[0].NO1, 0);
    }
    EXPECT_EQ(g_sweepSnapshot.count, 0);
    EXPECT_EQ(g_interferencePeakCount, 0);
    EXPECT_EQ(TargetIp(), DEFAULT_TARGET_IP);
    EXPECT_EQ(LinkBindAddress(), DEFAULT_BIND_ADDRESS);
    EXPECT_EQ(g_udpPort, LINK_UDP_PORT);
    for (const auto* flag : {&g_linkUp, &g_pollInProgress, &g_closeRequested, &g_quitting, &g_settingsBusy,
                             &g_receiveThreadRunning, &g_closePending, &g_planBusy, &g_planFound, &g_planStopRequest,
                             &g_planPauseRequest, &g_showDisplayBar, &g_hideDisplayBar})
        EXPECT_FALSE(flag->load());
    // Wait(0) returns at once, so this reads the event's state without blocking.
    EXPECT_FALSE(g_receiveStopEvent.Wait(0)) << "a stop request must not reach the next receive thread";
    EXPECT_EQ(g_pendingAction, ACTION_NONE);
    EXPECT_EQ(g_planResult[0], 0.0);
    EXPECT_EQ(g_planLog.RowCount(), 0u);
    EXPECT_EQ(g_planLog.Progress(), 0);
    EXPECT_FALSE(g_database.IsOpen());
    // After the reset the database points away from this test's file, so reopening it cannot reach
    // the old data.
    EXPECT_NE(g_database.FilePath(), file.path());
    EXPECT_EQ(RxidMoveStore::LastMoveNumber(), 0u) << "stored RXID moves are numbered from 1 again";
    std::uint64_t cursor = 0;
    // MovesAfter with cursor 0 asks for every stored move, and none is left.
    EXPECT_TRUE(RxidMoveStore::MovesAfter(cursor).empty());
    {
        const RxidMoveStore repeat(3, 9);
        SharedTablesLock lock;
        // A move equal to the one stored in DirtyEverything no longer counts as a repeat.
        EXPECT_FALSE(repeat.AlreadyStored()) << "a move of an earlier test is no repeat";
    }
}

// A shuffled run names its seed, so that a failure that depends on the order
// can be run again, also when the output is brief.
TEST(TestMain, AShuffledRunNamesItsSeedAlsoInBriefOutput) {
    // Starts this same test binary as a child process, filtered to one short test, shuffled with a
    // fixed seed and with brief output. Standard output must name seed 4321 in one of two
    // wordings.
    QProcess run;
    run.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=MessageBoxRecorder.RestoresThePreviousHandler", "--gtest_shuffle",
               "--gtest_random_seed=4321", "--gtest_brief=1"});
    // The child gets 30 seconds; a hang fails this test instead of blocking the suite.
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0);
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(output.contains("seed 4321") || output.contains("seed of 4321")) << output.toStdString();
}

TEST(MessageBoxRecorder, AnswersInScriptedOrderThenOkAndRecordsEveryBox) {
    testsupport::MessageBoxRecorder boxes;
    // The two AnswerNext calls fill one queue, so the answers come out as IDYES, IDNO and
    // IDCANCEL, then IDOK once the queue is empty.
    boxes.AnswerNext({IDYES, IDNO});
    boxes.AnswerNext({IDCANCEL});
    EXPECT_EQ(ShowMessageBox("first", "Warming", MB_YESNOCANCEL), IDYES);
    // The second box comes from another thread and through the standard box, yet it takes the next
    // scripted answer, IDNO. One script therefore serves both threads and both kinds of box.
    std::thread worker([] { EXPECT_EQ(platform::StandardMessageBox("second", "Cap", MB_YESNO), IDNO); });
    worker.join();
    EXPECT_EQ(ShowMessageBox("third", "", MB_OK), IDCANCEL);
    EXPECT_EQ(ShowMessageBox("fourth", "", MB_OK), IDOK) << "an empty script answers OK";

    const auto recorded = boxes.Boxes();
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[0].kind, platform::MessageBoxKind::Skinned);
    EXPECT_EQ(recorded[0].caption, "Warming");
    EXPECT_EQ(recorded[0].type, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(recorded[1].kind, platform::MessageBoxKind::Standard);
    EXPECT_EQ(recorded[1].text, "second");
    EXPECT_EQ(recorded[1].answer, IDNO);
    // Filtering by kind leaves out the Standard box "second"; the three Skinned boxes keep their
    // order.
    EXPECT_EQ(boxes.Texts(platform::MessageBoxKind::Skinned), (std::vector<std::string>{"first", "third", "fourth"}));
}

TEST(MessageBoxRecorder, RestoresThePreviousHandler) {
    testsupport::MessageBoxRecorder outer;
    {
        testsupport::MessageBoxRecorder inner;
        // Only the inner recorder sees this box, because it is the handler in force.
        ShowMessageBox("inner", "", MB_OK);
    }
    ShowMessageBox("outer", "", MB_OK);
    // The inner recorder's destructor makes the outer one the handler again, so "outer" reaches it
    // and "inner" never did.
    EXPECT_EQ(outer.Texts(), std::vector<std::string>{"outer"});
}

// A thread that posts its box and then changes the state a test waits on:
// the wait ends with the box still queued, and the recorder's readers run it
// before they read.
TEST(MessageBoxRecorder, ReadOnTheUiThreadItShowsWhatOtherThreadsPostedBefore) {
    testsupport::MessageBoxRecorder boxes;
    std::atomic<bool> posted{false};
    std::thread worker([&posted] {
        platform::PostStandardMessageBox("not stored");
        posted = true;
    });
    worker.join();
    ASSERT_TRUE(posted);
    // ShownSoFar reads without running queued UI work, so the posted box is not there yet.
    EXPECT_TRUE(boxes.ShownSoFar().empty()) << "nothing has served the UI thread yet";
    // Count and Texts first run what other threads posted, which shows the box before they read.
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"not stored"});
}

// An action run while a box is up reads what is up then: the readers run no
// queued work inside a box.
TEST(MessageBoxRecorder, WhileABoxIsUpItsReadersRunNoQueuedWork) {
    testsupport::MessageBoxRecorder boxes;
    std::vector<std::string> seenWhileUp;
    // The action runs while "first" is up. It posts "second" and reads Texts, and that read must
    // not run the posted box inside the open one.
    boxes.WhileShown([&](const testsupport::RecordedBox& box) {
        if (box.text != "first") return;
        platform::PostStandardMessageBox("second");
        seenWhileUp = boxes.Texts();
    });
    platform::StandardMessageBox("first");
    EXPECT_EQ(seenWhileUp, std::vector<std::string>{"first"});
    // Once "first" has closed, Texts runs the queued post and sees both boxes in order.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"first", "second"}));
}

// Work the UI thread runs may queue more, through the program's task queue
// or Qt's own: PumpPending runs it all, however long the chain.
TEST(EventLoop, PumpPendingRunsWhatTheQueuedWorkQueuesInTurn) {
    // Shared with the work, which a failing run may leave queued.
    struct Chain {
        int ran = 0;
        std::function<void()> next;
    };
    // The work holds only a weak pointer, so work that a failing run leaves queued finds the Chain
    // gone and stops without touching freed state.
    auto chain = std::make_shared<Chain>();
    chain->next = [weak = std::weak_ptr<Chain>(chain)] {
        const std::shared_ptr<Chain> state = weak.lock();
        // ran counts runs and the chain stops at the twelfth, so PumpPending must drive all
        // twelve.
        if (!state || ++state->ran >= 12) return;
        // The chain alternates queues. Run 1 queues through Qt and run 2 through PostToUiThread,
        // and so on, so both queues must be drained again and again.
        if (state->ran % 2 == 0) {
            platform::PostToUiThread(state->next);
        } else {
            QMetaObject::invokeMethod(QCoreApplication::instance(), state->next, Qt::QueuedConnection);
        }
    };
    // The first link is posted from another thread, not from the UI thread.
    std::thread worker([&chain] { platform::PostToUiThread(chain->next); });
    worker.join();
    testsupport::PumpPending();
    EXPECT_EQ(chain->ran, 12);
}

TEST(DatabaseRows, TextGoesInAsItIsWithBoundValues) {
    testsupport::TempDatabase file;
    const testsupport::DatabaseRows rows(file.path());
    // The value holds quotes and an SQL comment. It comes back unchanged and Device1 survives,
    // which only holds if the value is bound and not pasted into the SQL.
    const std::string awkward = "O'Brien\"; drop table Device1; --";
    rows.Devices({{2, 9, awkward, "B'2", 1, 1}, {1, 3, "设备", "A1"}});
    rows.Bands({{1, "A1", 470, 510, 475, 505}});
    rows.Channels({{"A1", "GROUP1", 1, 470.125}});
    rows.Color(3, 0x0000FF);
    // Rows come back sorted by their first field, whatever order they went in.
    EXPECT_EQ(rows.StoredDevices(), (std::vector<testsupport::DeviceRow>{{1, 3, "设备", "A1"},
                                                                          {2, 9, awkward, "B'2", 1, 1}}));

    // The reset and the recorder are made after the rows are written and before the file is opened
    // as the program database. That way LoadBandCatalog reads these rows and any error box is
    // counted.
    testsupport::SharedStateReset sharedState;
    testsupport::MessageBoxRecorder boxes;
    ASSERT_TRUE(file.OpenAsProgramDatabase());
    LoadBandCatalog();
    EXPECT_EQ(FindChannelFrequency(1, 1, 1), 470.125);
    // The Color row reads back with the value written above, through a bound parameter.
    EXPECT_EQ(g_database.GetRecordSet("select Color from Color where ID=?", {3})->GetInt("Color"), 0x0000FF);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST(ScopedManualClock, IsTheProgramsClockForItsScope) {
    std::int64_t advanced = 0;
    {
        testsupport::ScopedManualClock clock;
        const std::int64_t start = platform::CurrentClock().MonotonicMs();
        // On a manual clock, advancing by 6000 moves MonotonicMs by exactly 6000.
        clock.AdvanceMs(6000);
        advanced = platform::CurrentClock().MonotonicMs() - start;
    }
    EXPECT_EQ(advanced, 6000);
    // Outside the scope the current clock is no longer a ManualClock.
    EXPECT_EQ(dynamic_cast<const platform::ManualClock*>(&platform::CurrentClock()), nullptr) << "the system clock is back";
}

}  // namespace
