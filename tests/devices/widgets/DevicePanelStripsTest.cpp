// The device panel's strips: placement from Device1, refreshes coalesced
// from the receive thread, scrolling to the last strip, colours, the late
// level frame after a disconnect, the names a close leaves, and a rendering
// for review.

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/DialogTable.h"
#include "app/PendingAction.h"
#include "devices/AddDeviceModel.h"
#include "devices/CAddDeviceDlg.h"
#include "link/CommandFrames.h"
#include "link/DeviceTableStore.h"
#include "devices/CDevicePanelDlg.h"
#include "devices/PanelEffectsPoster.h"
#include "devices/StripColourStore.h"
#include "link/LinkExchanges.h"
#include "link/LinkFlags.h"
#include "link/ReplyDispatcher.h"
#include "tests/support/Artifacts.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/HeldOpenClose.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TimedCloseTicks.h"
#include "tools/testpeer/ReplyBuilders.h"
#include "ui/CDropDownButton.h"
#include "ui/CSelectColorDlg.h"
#include "ui/CSkinButton.h"
#include "ui/PngButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

class PanelStrips : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(file.OpenAsProgramDatabase()); }
    void OpenPanel(const std::string& rows) {
        if (!rows.empty()) file.Run(rows);
        panel = std::make_unique<CDevicePanelDlg>(&host);
    }
    static CChannelPanelDlg& Strip(int k) { return *g_channelStrips[k]; }
    // A button's action runs on link control's next tick, as a menu command's does.
    void Press(PngButton* button) {
        button->click();
        panel->Link().OnPendingActionTimer();
    }
    static void SetLevels(int rxid, int rf, int af, int battery) {
        SharedTablesLock lock;
        ChannelStatus& status = g_linkData.status[rxid];
        status.online = 1;
        status.rf1Level = status.rf2Level = rf;
        status.afLevel = af;
        status.battery = battery;
        for (int k = 0; k < 7; ++k) status.rfThresholds[k] = status.afThresholds[k] = 10 * (k + 1);
    }

    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase file;
    testsupport::MessageBoxRecorder recorder;
    QWidget host;
    std::unique_ptr<CDevicePanelDlg> panel;
    // The effects the panel's own reply decoder posts to it.
    PanelEffectsPoster& Poster() { return panel->Effects(); }
};

TEST_F(PanelStrips, StripsFollowDevice1InIdOrderAndRepliesReachTheirStrip) {
    OpenPanel("insert into Device1 (SerialID, ID, Name) values (1, 12, 'C'), (2, 3, 'A'), (3, 7, 'B');");
    const int ids[] = {3, 7, 12};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Strip(k).m_deviceId, ids[k]);
        EXPECT_EQ(Strip(k).m_inUse, 1);
        EXPECT_EQ(Strip(k).geometry(), QRect(10, 80 + 62 * k, 1000, 60));
        EXPECT_EQ(Strip(k).View().id, std::to_string(ids[k]));
    }
    EXPECT_EQ(Strip(3).m_inUse, 0);

    g_linkUp = true;
    SetLevels(7, 35, 45, 2);
    Poster().RefreshLevels(7);
    testsupport::PumpPending();
    EXPECT_EQ(Strip(1).View().rfCellsA, 3);
    EXPECT_EQ(Strip(1).View().afCells, 4);
    EXPECT_EQ(Strip(1).View().batteryCells, 2);
    EXPECT_EQ(Strip(0).View().rfCellsA, 0);
    EXPECT_EQ(Strip(2).View().rfCellsA, 0);
}

TEST_F(PanelStrips, TheFullRefreshShowsWhatTheUnitReportedNotDevice1) {
    file.Run("insert into Band1 values (2, 'UHF-B', 600, 700, 610, 690);"
             "insert into Group1 values ('UHF-B', 'GROUPB01', 1, 612.5);");
    LoadBandCatalog();
    OpenPanel("insert into Device1 (SerialID, ID, Name, BandID) values (1, 4, 'Stored', 'UHF-A');");
    g_linkUp = true;
    {
        SharedTablesLock lock;
        ChannelStatus& status = g_linkData.status[4];
        status.online = 1;
        status.name = "Report";
        status.bandNo = 2;
        status.group = 1;
    }
    Poster().RefreshStrip(4);
    testsupport::PumpPending();
    EXPECT_EQ(Strip(0).View().name, "Report");
    EXPECT_EQ(Strip(0).View().band, "UHF-B");
    EXPECT_EQ(Strip(0).View().group, FindGroupName(2, 1).value_or("?"));
    for (BandEntry& entry : g_bandTable) entry = BandEntry{};
    for (BandCatalogEntry& entry : g_bandCatalog) entry = BandCatalogEntry{};
}

TEST_F(PanelStrips, ARefreshStormEndsWithEveryStripOnItsLastState) {
    std::ostringstream rows;
    for (int id = 0; id < 64; ++id) rows << "insert into Device1 (SerialID, ID) values (" << id + 1 << ", " << id << ");";
    OpenPanel(rows.str());
    g_linkUp = true;
    constexpr int kRounds = 300;
    // Set by the UI thread once a drain has lit the last strip (round 0
    // gives it six RF cells), so the second half of the storm surely runs
    // against drains.
    std::mutex mutex;
    std::condition_variable drainSeen;
    bool drained = false;
    std::atomic<bool> stormOver = false;
    std::thread decoder([&] {
        for (int round = 0; round < kRounds; ++round) {
            if (round == kRounds / 2) {
                std::unique_lock lock(mutex);
                drainSeen.wait_for(lock, std::chrono::seconds(30), [&] { return drained; });
            }
            for (int rxid = 0; rxid < 64; ++rxid) {
                SetLevels(rxid, (round + rxid) % 80, (round * 3 + rxid) % 80, (round + rxid) % 5);
                Poster().RefreshLevels(rxid);
                Poster().RefreshIndicator(rxid);
            }
        }
        stormOver = true;
    });
    // The UI thread serves the drains while the storm runs.
    const bool over = testsupport::PumpUntil([&] {
        if (Strip(63).View().rfCellsA > 0) {
            std::lock_guard lock(mutex);
            drained = true;
            drainSeen.notify_one();
        }
        return stormOver.load();
    }, 60000);
    decoder.join();
    ASSERT_TRUE(over);
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(drained) << "no drain ran during the storm";
    }
    testsupport::PumpPending();
    const int last = kRounds - 1;
    for (int rxid = 0; rxid < 64; ++rxid) {
        const int rf = (last + rxid) % 80;
        const int expectedRf = std::min(rf / 10, 6);
        EXPECT_EQ(Strip(rxid).View().rfCellsA, expectedRf) << "strip " << rxid;
        EXPECT_EQ(Strip(rxid).View().batteryCells, std::min((last + rxid) % 5, 4)) << "strip " << rxid;
        EXPECT_EQ(Strip(rxid).OnlineIndicatorState(), 1);
    }
}

TEST_F(PanelStrips, ALevelFrameDecodedAfterDisconnectLightsNoStrip) {
    OpenPanel("insert into Device1 (SerialID, ID) values (1, 5);");
    g_linkUp = true;
    SetLevels(5, 50, 50, 3);
    Poster().RefreshLevels(5);
    Poster().RefreshIndicator(5);
    testsupport::PumpPending();
    ASSERT_EQ(Strip(0).OnlineIndicatorState(), 1);

    g_linkUp = false;
    ClearTablesAfterDisconnect();
    panel->ResetStripsAfterDisconnect({});
    SetLevels(5, 60, 60, 3);  // a frame the receive thread decoded late
    Poster().RefreshLevels(5);
    Poster().RefreshIndicator(5);
    testsupport::PumpPending();
    EXPECT_EQ(Strip(0).OnlineIndicatorState(), 0);
}

// With every receiver streaming, refreshes of half of them are still queued
// when the operator disconnects, and frames decoded meanwhile ask for more:
// none of them lights a meter, an antenna letter or a lamp once the link is
// down. The other half get no refresh after the link ends: the disconnect
// itself darkens them.
TEST_F(PanelStrips, RefreshesQueuedOrDecodedAcrossADisconnectLeaveEveryStripDark) {
    constexpr int kReceivers = 8;
    constexpr int kStillStreaming = kReceivers / 2;
    std::ostringstream rows;
    for (int id = 0; id < kReceivers; ++id)
        rows << "insert into Device1 (SerialID, ID) values (" << id + 1 << ", " << id << ");";
    OpenPanel(rows.str());
    testsupport::RecordedCommands commands;
    g_linkUp = true;
    auto stream = [this](int level, int receivers) {
        for (int rxid = 0; rxid < receivers; ++rxid) {
            SetLevels(rxid, level, level, 3);
            {
                SharedTablesLock lock;
                g_linkData.status[rxid].antennaA = g_linkData.status[rxid].antennaB = 1;
                g_linkData.status[rxid].statusBit = 1;
                g_linkData.status[rxid].rxLock = 1;
            }
            Poster().RefreshStrip(rxid);
            Poster().RefreshLevels(rxid);
            Poster().RefreshIndicator(rxid);
        }
    };
    stream(50, kReceivers);
    testsupport::PumpPending();
    for (int k = 0; k < kReceivers; ++k) {
        ASSERT_GT(Strip(k).View().afCells, 0) << k;
        ASSERT_TRUE(Strip(k).View().antennaAGreen) << k;
    }

    stream(60, kStillStreaming);  // queued, not yet drained
    panel->Link().Disconnect();
    stream(70, kStillStreaming);  // decoded late by the receive thread
    testsupport::PumpPending();
    for (int k = 0; k < kReceivers; ++k) {
        SCOPED_TRACE(k);
        const StripView& view = Strip(k).View();
        EXPECT_EQ(view.afCells, 0);
        EXPECT_EQ(view.batteryCells, 0);
        EXPECT_EQ(view.rfCellsA, 0);
        EXPECT_EQ(view.rfCellsB, 0);
        EXPECT_FALSE(view.antennaAGreen);
        EXPECT_FALSE(view.antennaBGreen);
        EXPECT_FALSE(view.batteryFlashing);
        EXPECT_FALSE(view.warningOn);
        EXPECT_FALSE(view.lockOn);
        EXPECT_FALSE(view.onlineOn);
    }
}

// After a close each strip shows the name Device1 holds: a name a Set sent
// that the receiver never confirmed, or a reported one the database did not
// store, is not left on the panel; a reported name that was stored is. The
// strip of a receiver that did not answer keeps its cleared labels.
TEST_F(PanelStrips, AfterACloseAStripShowsTheNameDevice1Holds) {
    const struct {
        const char* what;
        const char* reported;  // in the receiver's status reply
        bool setSent;          // then a Set sent "NEW", never confirmed
        bool locked;           // another program holds the write lock until the close has ended
        const char* device1After;
    } cases[] = {
        {"a setting never confirmed", "OLD", true, false, "OLD   "},
        {"a setting never confirmed, nothing stored", "OLD", true, true, "OLD"},
        {"a reported name not stored", "NEW", false, true, "OLD"},
        {"a reported name stored", "NEW", false, false, "NEW   "},
    };
    testsupport::ScopedManualClock clock;
    testsupport::RecordedCommands sent;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel.reset();
        file.Run("delete from Device1;");
        OpenPanel("insert into Device1 (SerialID, ID, Name, Port) values (1, 3, 'OLD', 0);"
                  "insert into Device1 (SerialID, ID, Name, Port) values (2, 5, 'FIVE', 0);");
        TheLinkExchanges().Reset();  // a new link
        ASSERT_EQ(LoadDeviceTableFromDatabase(), 2);
        g_linkUp = true;
        ReplyDispatcher decoder(Poster());
        testpeer::StatusReply status;
        status.rxid = 3;
        status.name = c.reported;
        decoder.DispatchReply(testpeer::BuildFrame(status));
        if (c.setSent) {
            // What SETTING does before its frames go: the record takes the name sent.
            {
                SharedTablesLock lock;
                g_linkData.status[3].name = "NEW   ";
            }
            ASSERT_NO_FATAL_FAILURE(testsupport::RunAnUnansweredSet(3, "NEW   ", 0));
        }
        decoder.DispatchReply(testpeer::BuildFrame(testpeer::LevelReply{.rxid = 3, .rf1Level = 40}));
        testsupport::PumpPending();
        ASSERT_EQ(Strip(0).View().name, c.setSent ? "NEW   " : std::string(c.reported) + "   ");
        ASSERT_EQ(Strip(1).View().name, "--");

        testsupport::HeldDatabaseLock otherProgram(file.path());
        if (c.locked) {
            ASSERT_NO_FATAL_FAILURE(otherProgram.Take());
        }
        g_pendingAction = ACTION_DISCONNECT;
        ASSERT_TRUE(testsupport::TickTheCloseToItsEnd(panel->Link(), clock, 200).ended);
        if (c.locked) {
            ASSERT_NO_FATAL_FAILURE(otherProgram.Release());
        }
        testsupport::PumpPending();

        const RecordsetPtr row = g_database.GetRecordSet("select Name from Device1 where SerialID=1");
        ASSERT_TRUE(row && !row->IsEOF());
        ASSERT_EQ(row->GetText("Name"), c.device1After);
        EXPECT_EQ(Strip(0).View().name, c.device1After) << "the strip does not show what Device1 holds";
        EXPECT_EQ(Strip(1).View().name, "--");
        recorder.Clear();
    }
}

// A status reply and a level reply of one receiver drained together are
// applied as they came: the full refresh turns the meters off, so its place
// decides whether they show the levels.
TEST_F(PanelStrips, StatusAndLevelRefreshesOfOneReceiverApplyInTheOrderTheyCame) {
    OpenPanel("insert into Device1 (SerialID, ID) values (1, 5);");
    g_linkUp = true;
    SetLevels(5, 50, 50, 3);
    Poster().RefreshStrip(5);
    Poster().RefreshLevels(5);
    testsupport::PumpPending();
    EXPECT_GT(Strip(0).View().afCells, 0);

    Poster().RefreshLevels(5);
    Poster().RefreshStrip(5);
    testsupport::PumpPending();
    EXPECT_EQ(Strip(0).View().afCells, 0);
    EXPECT_EQ(Strip(0).View().rfCellsA, 0);
    EXPECT_TRUE(Strip(0).View().onlineOn);
    g_linkUp = false;
}

TEST_F(PanelStrips, AllSixtyFourStripsCanBeScrolledIntoView) {
    std::ostringstream rows;
    for (int id = 0; id < 64; ++id) rows << "insert into Device1 (SerialID, ID) values (" << id + 1 << ", " << id << ");";
    OpenPanel(rows.str());
    host.resize(1040, 600);
    panel->setGeometry(0, 0, 1040, 600);
    host.show();
    testsupport::PumpPending();
    panel->ScrollBy(SB_BOTTOM);
    const QScrollArea* area = panel->ScrollArea();
    const int offset = area->verticalScrollBar()->value();
    EXPECT_LE(Strip(63).geometry().bottom() - offset, area->viewport()->height());
    panel->ScrollBy(SB_TOP);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    panel->ScrollBy(SB_LINEDOWN);
    EXPECT_EQ(area->verticalScrollBar()->value(), 1);
    panel->ScrollBy(SB_THUMBPOSITION);
    EXPECT_EQ(area->verticalScrollBar()->value(), 1);
}

TEST_F(PanelStrips, ButtonsOpenTheirDialogsAndReloadAsTheRulesSay) {
    OpenPanel("insert into Device1 (SerialID, ID) values (1, 5);");
    std::vector<int> opened;
    int answer = IDCANCEL;
    auto runner = [&](int code) {
        return [&, code](QWidget*) {
            opened.push_back(code);
            file.Run("insert into Device1 (SerialID, ID) values (" + std::to_string(10 + opened.size()) + ", " +
                     std::to_string(1 + opened.size()) + ");");
            return answer;
        };
    };
    ScopedDialogRunner add(ACTION_ADD_DEVICE, runner(ACTION_ADD_DEVICE));
    ScopedDialogRunner setting(ACTION_DEVICE_SETTING, runner(ACTION_DEVICE_SETTING));
    ScopedDialogRunner spectrum(ACTION_SPECTRUM_ANALYZER, runner(ACTION_SPECTRUM_ANALYZER));
    ScopedDialogRunner scan(ACTION_RF_SCAN, runner(ACTION_RF_SCAN));

    Press(panel->AddDeviceButton());  // cancelled: no reload
    EXPECT_EQ(panel->VisibleStripCount(), 1);
    Press(panel->DeviceSettingButton());  // reloads whatever the result
    EXPECT_EQ(panel->VisibleStripCount(), 3);
    answer = IDOK;
    Press(panel->AddDeviceButton());
    EXPECT_EQ(panel->VisibleStripCount(), 4);
    Press(panel->SpectrumButton());
    Press(panel->RfScanButton());
    EXPECT_EQ(opened, (std::vector<int>{ACTION_ADD_DEVICE, ACTION_DEVICE_SETTING, ACTION_ADD_DEVICE,
                                        ACTION_SPECTRUM_ANALYZER, ACTION_RF_SCAN}));
    EXPECT_EQ(panel->AddDeviceButton()->text(), QString("增加设备"));
    EXPECT_EQ(panel->RfScanButton()->text(), QString("射频扫描"));
}

// Stored receivers stay on the panel when the database fails: the insert of
// a new receiver is refused, and the reload after it cannot read Device1, as
// when the file went unwritable under the program (the driver then fails the
// reads as well). Refresh Device still asks the receivers shown, and once
// the file works again, adding shows every receiver.
TEST_F(PanelStrips, AFailedWriteNeverEmptiesThePanel) {
    testsupport::RecordedCommands transport;
    OpenPanel("insert into Device1 (SerialID, ID, Name) values (1, 3, 'A'), (2, 7, 'B'), (3, 12, 'C');");
    ASSERT_EQ(panel->VisibleStripCount(), 3);
    ASSERT_EQ(LoadDeviceTableFromDatabase(), 3);  // linked: the device table holds them
    bool broken = true;
    ScopedDialogRunner add(ACTION_ADD_DEVICE, [&](QWidget*) {
        if (broken) {
            file.Run("create trigger refuse before insert on Device1 begin"
                     " select raise(abort, 'disk I/O error'); end;");
        }
        AddDevice({.id = 20, .typeIndex = 0, .portIndex = 1});
        if (broken) file.Run("drop trigger refuse; alter table Device1 rename to Device1Unreadable;");
        return IDOK;  // the dialog ends with OK whatever the insert did
    });

    Press(panel->AddDeviceButton());
    testsupport::PumpPending();
    EXPECT_EQ(panel->VisibleStripCount(), 3);
    const int shown[] = {3, 7, 12};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Strip(k).m_deviceId, shown[k]);
    const std::vector<std::string> texts = recorder.Texts();
    ASSERT_FALSE(texts.empty());
    const std::string told = "Receiver 20 (ZM-70A, port 2) was not added: " + file.path() + " did not store it.";
    EXPECT_EQ(texts[0].rfind(told, 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("disk I/O error"), std::string::npos) << texts[0];

    g_linkUp = true;
    Press(panel->RefreshButton());
    testsupport::PumpPending();
    for (int rxid : shown) {
        const std::vector<std::string> frames = transport.Frames();
        EXPECT_NE(std::find(frames.begin(), frames.end(), BuildStatusQueryFrame(rxid, 0)), frames.end()) << rxid;
    }
    g_linkUp = false;

    file.Run("alter table Device1Unreadable rename to Device1;");
    broken = false;
    Press(panel->AddDeviceButton());
    EXPECT_EQ(panel->VisibleStripCount(), 4);
    EXPECT_EQ(Strip(3).m_deviceId, 20);
}

// One failed Add, one box. The insert is refused and then the file goes away
// with its journal left beside it, so that any read would fail as well: the
// dialog ends without a reload, and the panel keeps what it shows.
TEST_F(PanelStrips, AFailedAddIsToldInOneBox) {
    OpenPanel("insert into Device1 (SerialID, ID, Name) values (1, 3, 'A'), (2, 7, 'B');");
    ASSERT_EQ(panel->VisibleStripCount(), 2);
    ScopedDialogRunner add(ACTION_ADD_DEVICE, [&](QWidget*) {
        CAddDeviceDlg dialog;
        testsupport::ModalDriver driver([&] {
            file.Run("create trigger refuse before insert on Device1 begin select raise(abort, 'disk I/O error'); end;");
            dialog.IdSelector()->SetCurSel(0);  // "0"
            dialog.OkButton()->click();
            EXPECT_TRUE(std::filesystem::remove(file.path()));
            std::ofstream(file.path() + "-journal") << std::string(600, 'x');
        });
        return dialog.DoModal();
    });

    Press(panel->AddDeviceButton());
    testsupport::PumpPending();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Receiver 0 (ZM-70A, port 1) was not added: " + file.path() +
                                                         " did not store it.\ndisk I/O error"});
    EXPECT_EQ(panel->VisibleStripCount(), 2);
    EXPECT_EQ(Strip(0).m_deviceId, 3);
    EXPECT_EQ(Strip(1).m_deviceId, 7);
}

// A colour the database does not take is told with its receiver and file;
// the stored colour stays.
TEST_F(PanelStrips, AColourThatIsNotStoredIsToldWithItsReceiver) {
    file.Run("insert into Color values (5, 2);");
    OpenPanel("insert into Device1 (SerialID, ID) values (1, 5);");
    file.Run("create trigger refuse before insert on Color begin"
             " select raise(abort, 'attempt to write a readonly database'); end;");
    Strip(0).ApplyPickedColour(MakeColorRef(255, 0, 0));
    testsupport::PumpPending();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The strip colour of receiver 5 was not stored in " +
                                                         file.path() +
                                                         "; the strip shows it until the panel reloads.\n"
                                                         "attempt to write a readonly database"});
    EXPECT_EQ(ReadStripColour(5), 2u);
}

TEST_F(PanelStrips, OnlyALeftDoubleClickOnTheStripsOwnSurfaceOpensTheColourPicker) {
    OpenPanel("insert into Device1 (SerialID, ID, Name) values (1, 6, 'A');");
    CChannelPanelDlg& strip = Strip(0);
    ASSERT_EQ(strip.m_deviceId, 6);
    const struct {
        const char* where;
        QPoint point;
        Qt::MouseButton button;
        bool opens;
    } cases[] = {
        {"background below the swatch", {8, 52}, Qt::LeftButton, true},
        {"a label", {30, 15}, Qt::LeftButton, true},
        {"background beside the RF meters", {675, 28}, Qt::LeftButton, true},
        {"background between two meter cells", {687, 15}, Qt::LeftButton, true},
        {"the first RF cell", {683, 15}, Qt::LeftButton, false},
        {"the last AF cell", {790 + 8 * 6 + 3, 15}, Qt::LeftButton, false},
        {"the last battery cell", {810 + 8 * 3 + 3, 40}, Qt::LeftButton, false},
        {"the warning indicator", {851, 21}, Qt::LeftButton, false},
        {"the lock indicator", {915, 35}, Qt::LeftButton, false},
        {"the online indicator", {979, 49}, Qt::LeftButton, false},
        {"background, right button", {8, 52}, Qt::RightButton, false},
        {"background, middle button", {8, 52}, Qt::MiddleButton, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        bool opened = false;
        // Runs inside the picker's modal loop when it opens; any dialog is closed.
        testsupport::ModalDriver driver(
            [&](QDialog& dialog) {
                opened = qobject_cast<CSelectColorDlg*>(&dialog) != nullptr;
                dialog.reject();
            },
            testsupport::ModalDriver::Opening::Optional);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(c.point), strip.mapToGlobal(QPointF(c.point)), c.button,
                          c.button, Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &click);
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, c.opens);
    }
    EXPECT_EQ(ReadStripColour(6), std::nullopt);  // every picker was cancelled
}

TEST_F(PanelStrips, APickedColourIsStoredAsOneRowAndShownOnTheNextShow) {
    file.Run("insert into Color values (5, 1), (5, 2);");
    OpenPanel("insert into Device1 (SerialID, ID) values (1, 5);");
    EXPECT_EQ(Strip(0).View().colour, 2u);  // the last row wins
    Strip(0).ApplyPickedColour(MakeColorRef(255, 0, 0));
    RecordsetPtr rows = g_database.GetRecordSet("select Color from Color where ID=5");
    ASSERT_EQ(rows->RecordCount(), 1u);
    EXPECT_EQ(rows->GetText("Color"), "255");
    panel->ReloadChannelStrips();
    EXPECT_EQ(Strip(0).View().colour, 255u);
    file.Run("insert into Color values (6, 'not a colour');");
    EXPECT_EQ(ReadStripColour(6), std::nullopt);
}

// Over the default database: band A (101), groups 01 to 12.
TEST_F(PanelStrips, RenderingInSeveralStates) {
    file.AddDefaultCatalogue();
    LoadBandCatalog();
    OpenPanel("insert into Device1 (SerialID, ID, Name, BandID) values (1, 1, 'A', 'A'), (2, 2, 'B', 'A'),"
              "(3, 3, 'C', 'A'), (4, 4, 'D', 'A'), (5, 5, 'E', 'A');");
    g_linkUp = true;
    {
        SharedTablesLock lock;
        for (int rxid : {1, 2, 3, 5}) {
            ChannelStatus& status = g_linkData.status[rxid];
            status.online = 1;
            status.name = "Mic-0" + std::to_string(rxid);
            status.frequencyKhz = 470000.0f + 125.0f * rxid;
            status.squelch = 4;
            status.bandNo = 101;
            status.mode = 0;
            status.group = rxid == 5 ? 10 : rxid;
            status.channel = 1;
            status.battery = 4;
            status.rf1Level = 40;
            status.rf2Level = 20;
            status.afLevel = 60;
            status.antennaA = 1;
            for (int k = 0; k < 7; ++k) status.rfThresholds[k] = status.afThresholds[k] = 10 * (k + 1);
        }
        g_linkData.status[2].rxLock = 1;
        g_linkData.status[2].statusBit = 1;
        g_linkData.status[3].battery = 1;
        g_linkData.status[3].batteryAlarm = 1;
    }
    for (int rxid : {1, 2, 3, 5}) {
        Poster().RefreshStrip(rxid);
        Poster().RefreshLevels(rxid);
    }
    testsupport::PumpPending();
    Strip(4).ApplyPickedColour(MakeColorRef(230, 40, 40));
    panel->SetStatusConnected(1);
    EXPECT_EQ(Strip(2).View().batteryCells, 1);
    EXPECT_TRUE(Strip(2).View().batteryFlashing);
    EXPECT_TRUE(Strip(1).View().lockOn);
    EXPECT_FALSE(Strip(3).View().onlineOn);  // offline
    EXPECT_EQ(Strip(1).View().group, "02");
    EXPECT_EQ(Strip(4).View().group, "10");
    EXPECT_EQ(Strip(1).View().band, "A");

    host.resize(1040, 480);
    panel->setGeometry(0, 0, 1040, 480);
    host.show();
    testsupport::PumpPending();
    EXPECT_TRUE(panel->grab().save(testsupport::ArtifactPath("device-panel")));
}

}  // namespace
