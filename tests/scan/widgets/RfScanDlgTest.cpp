// The RF Scan dialog: its list of answered receivers, Start and Stop on the
// ticked rows, the 20 ms drain through its timer, the history view with its
// slider, and its renderings.

#include "platform/DialogUnits.h"
#include "platform/MessageWindow.h"
#include "scan/CPlotCtrl.h"
#include "scan/CRfScanDlg.h"
#include "tests/scan/RecorderTest.h"
#include "tests/support/EventLoop.h"
#include "tests/support/WidgetInput.h"
#include "ui/CRangeSlider.h"
#include "ui/CSkinButton.h"

#include <QTreeWidget>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Fixture over RecorderTest. Before each test's dialog is built, receivers 3 and 7 are answered
// and receiver 9 is only added, so every test below starts with exactly two listed rows: row 0 is
// receiver 3 and row 1 is receiver 7.
class RfScanDlgTest : public scantest::RecorderTest {
protected:
    RfScanDlgTest() {
        AddAnswered(3, "MIC3");
        AddAnswered(7, "鼓组");
        linktest::AddDevice(9, 0);  // never answered: not listed
        // The clock is pinned at construction so that the timer test can move it forward by a
        // known amount: the 12 seconds it adds later is the 12 it expects in m_freqMax after Stop.
        manualClock.SetUtc({2026, 12, 14, 10, 0, 0});
    }
    // AddDevice appends, so index g_deviceCount - 1 is the entry just added. The lock is held
    // while answered and name are written into the shared table.
    static void AddAnswered(int rxid, const std::string& name) {
        linktest::AddDevice(rxid, 0);
        SharedTablesLock lock;
        g_deviceTable[g_deviceCount - 1].answered = 1;
        g_deviceTable[g_deviceCount - 1].name = name;
    }
    // Real-looking reports: two antennas drifting, squelch 4.
    void RecordLevels(int count) {
        // Each call sets squelch 4 on receiver 3, and the third history row records it; the timer
        // test reads 4 back there as 20.
        SetSquelch(3, 4);
        for (int i = 0; i < count; ++i) {
            // Truncated sine and cosine drift. The first level stays within 70 to 150 and the
            // second within 115 to 165; at i = 0 the report is 110 and 165.
            Report(3, 110 + static_cast<int>(40 * std::sin(i / 30.0)), 140 + static_cast<int>(25 * std::cos(i / 45.0)));
        }
    }
};

// Rows follow table order with the address in column 0 and the name in column 1. Captions start
// out in Chinese and switch to English only after SetLanguage(1). The plot's size is checked in
// pixels, while the dialog and the Start button go through dialog units.
TEST_F(RfScanDlgTest, ListsTheAnsweredReceiversWithTheChineseCaptions) {
    CRfScanDlg dialog;
    QTreeWidget* list = dialog.ReceiverList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "3");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "MIC3");
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("鼓组"));
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("设备地址"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("设备名称"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("射频扫描"));
    EXPECT_EQ(dialog.StartButton()->text(), QStringLiteral("开始"));
    EXPECT_EQ(dialog.StopButton()->text(), QStringLiteral("停止"));
    // The history slider stays hidden until a recording has stopped.
    EXPECT_TRUE(dialog.Slider()->isHidden());
    EXPECT_EQ(dialog.Plot()->size(), QSize(644, 400));
    EXPECT_EQ(dialog.size(), platform::DialogUnitSize(607, 319)) << "the one dialog-unit conversion";
    EXPECT_EQ(dialog.StartButton()->geometry(), platform::DialogUnitRect(7, 266, 50, 14));
    EXPECT_EQ(dialog.Plot()->Model().m_displayMode, PlotModel::kTrends);
    EXPECT_EQ(dialog.Plot()->Model().m_traceCapacity, 596);
    dialog.SetLanguage(1);
    EXPECT_EQ(dialog.windowTitle(), "RF Scan");
    EXPECT_EQ(dialog.StopButton()->text(), "Stop");
}

// With both rows ticked, Start records only receiver 3 in row 0. Stop ends that recording even
// though no row is ticked by then, so Stop does not rely on the ticks.
TEST_F(RfScanDlgTest, StartRecordsTheFirstTickedRowAndStopEndsThatOne) {
    CRfScanDlg dialog;
    dialog.SetTicked(0, true);
    dialog.SetTicked(1, true);
    dialog.StartButton()->click();
    EXPECT_EQ(Recording(3), 1);
    EXPECT_EQ(Recording(7), 0);
    dialog.SetTicked(0, false);  // unticked while recording: Stop still ends it
    dialog.SetTicked(1, false);
    dialog.StopButton()->click();
    EXPECT_EQ(Recording(3), 0);
    EXPECT_FALSE(dialog.Slider()->isHidden());
}

// With nothing recording, Stop leaves the slider hidden and the plot in trends mode.
TEST_F(RfScanDlgTest, StopWithoutARecordingChangesNothing) {
    CRfScanDlg dialog;
    dialog.StopButton()->click();
    EXPECT_TRUE(dialog.Slider()->isHidden());
    EXPECT_EQ(dialog.Plot()->Model().m_displayMode, PlotModel::kTrends);
}

// The inner scope destroys the dialog, and receiver 7's recording flag must fall back to 0 with
// it.
TEST_F(RfScanDlgTest, ClosingTheDialogEndsItsRecording) {
    {
        CRfScanDlg dialog;
        dialog.SetTicked(1, true);
        dialog.OnStart();
        EXPECT_EQ(Recording(7), 1);
    }
    EXPECT_EQ(Recording(7), 0);
}

TEST_F(RfScanDlgTest, TheTimerDrainsReportsAndStopShowsTheHistoryWithItsSlider) {
    CRfScanDlg dialog;
    // The dialog is resized to its own size and shown so that grab() renders it at its dialog-unit
    // size.
    dialog.resize(dialog.size());
    dialog.show();
    dialog.SetTicked(0, true);
    dialog.OnStart();
    const PlotModel& plot = dialog.Plot()->Model();

    // PumpUntil runs the event loop, which lets the dialog's timer drain the 300 queued reports
    // into history row 0.
    RecordLevels(300);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return plot.m_historyCount[0] == 300; }));
    EXPECT_EQ(plot.m_history[2][0], 20);  // squelch 4
    dialog.grab().save(controltest::ArtifactPath("rf_scan_recording"));

    RecordLevels(300);
    // The clock moves 12 seconds ahead between the two batches, so the history spans 12 and
    // m_freqMax holds that after Stop.
    manualClock.SetUtc({2026, 12, 14, 10, 0, 12});
    ASSERT_TRUE(testsupport::PumpUntil([&] { return plot.m_historyCount[0] == 600; }));
    dialog.OnStop();
    EXPECT_EQ(plot.m_displayMode, PlotModel::kHistory);
    EXPECT_EQ(plot.m_freqMax, 12);
    EXPECT_EQ(plot.m_historyTo, 600);
    // Both ends start at -1, so a GetRange that wrote nothing would fail the checks.
    double left = -1, right = -1;
    dialog.Slider()->GetRange(left, right);
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(right, 600.0);
    EXPECT_FALSE(dialog.Slider()->isHidden());

    // The slider picks the visible part of the recording.
    dialog.Slider()->SetRange(150.7, 450.2);
    // RANGE_CHANGED makes the dialog read the slider's range. The fractional ends are truncated,
    // 150.7 to 150 and 450.2 to 450.
    platform::SendWindowMessage(dialog.Handle(), RANGE_CHANGED, 2, 0);
    EXPECT_EQ(plot.m_historyFrom, 150);
    EXPECT_EQ(plot.m_historyTo, 450);
    // Pending paints are run so that the grab shows the narrowed history.
    testsupport::PumpPending();
    dialog.grab().save(controltest::ArtifactPath("rf_scan_history"));
}

}  // namespace
