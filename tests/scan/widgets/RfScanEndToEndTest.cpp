// The RF Scan dialog against the test peer over loopback: the real receive
// thread decodes the peer's level reports into the recorded receiver's
// histories, and the dialog's timer drains them into its plot.

#include "scan/CPlotCtrl.h"
#include "scan/CRfScanDlg.h"
#include "tests/support/LoopbackLinkTest.h"
#include "tests/support/EventLoop.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using testpeer::LevelReply;

class RfScanEndToEnd : public linktest::LoopbackLinkTest {
protected:
    void SetUp() override {
        LoopbackLinkTest::SetUp();
        linktest::AddDevice(5, 0);
        SharedTablesLock lock;
        g_deviceTable[0].answered = 1;
        g_deviceTable[0].name = "VOX5";
        g_linkData.status[5].squelch = 2;
        g_linkData.status[5].rxid = 5;  // its status reply has arrived
    }
};

TEST_F(RfScanEndToEnd, RecordsAndReplaysTheLevelsThePeerStreams) {
    CRfScanDlg dialog;
    ASSERT_EQ(dialog.ReceiverList()->topLevelItemCount(), 1);
    dialog.SetTicked(0, true);
    dialog.OnStart();
    const PlotModel& plot = dialog.Plot()->Model();

    constexpr int kReports = 200;
    for (int i = 0; i < kReports; ++i) {
        LevelReply level;
        level.rxid = 5;
        level.rf1Level = 39 + i;  // rising from 0.2 dBuV
        level.rf2Level = 255;
        ASSERT_TRUE(peer.Send(level));
        // Let the drain keep up, as a unit streaming in real time would.
        if (i % 50 == 49) {
            ASSERT_TRUE(testsupport::PumpUntil([&] { return plot.m_historyCount[0] == i + 1; }, kWaitMs));
        }
    }
    ASSERT_TRUE(testsupport::PumpUntil([&] { return plot.m_historyCount[0] == kReports; }, kWaitMs))
        << plot.m_historyCount[0];

    dialog.OnStop();
    EXPECT_EQ(plot.m_displayMode, PlotModel::kHistory);
    EXPECT_EQ(plot.m_historyTo, kReports);
    for (int i = 0; i < kReports; ++i) {
        ASSERT_EQ(plot.m_history[0][i], static_cast<int>(RfScanModel::RfLevelDbuv(39 + i))) << i;
        ASSERT_EQ(plot.m_history[1][i], 100);
        ASSERT_EQ(plot.m_history[2][i], 10);
    }
    SharedTablesLock lock;
    EXPECT_EQ(g_linkData.status[5].recording, 0);
}

}  // namespace
