// The Single Band Setup window over its model: ticking in the list, the band
// selectors, Start and Stop through the dialog's transport, the points drawn
// as they arrive, and a rendering with a scan.

#include "scan/CPlotCtrl.h"
#include "scan/CSingleBandSetupDlg.h"
#include "tests/scan/ScriptedHost.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tests/support/HitAreas.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ReplyTest.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/WidgetInput.h"
#include "ui/CDropDownButton.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Model = SingleBandSetupModel;
using scantest::Bodies;

// Fixture over ReplyTest. Members are built in declaration order: the box recorder, then the
// shipped bands as the program database, then the receivers, then the dialog. This way the dialog
// sees the bands and both online receivers from its constructor.
class SingleBandSetupDlgTest : public linktest::ReplyTest {
protected:
    static constexpr int kRxid = 4;

    // The PutOnline calls are wrapped in a member so that they run before the dialog member is
    // built. Receiver 4 is also put on band 101 in mode 1 at 486000 in group 1.
    struct Receivers {
        Receivers() {
            scantest::PutOnline(kRxid, 486000.0f, 0, "MIC4");
            scantest::PutOnline(6, 530000.0f, 1, "VOX6");
            SharedTablesLock lock;
            g_linkData.status[kRxid].bandNo = 101;
            g_linkData.status[kRxid].mode = 1;
            g_linkData.status[kRxid].channelOrKhz = 486000;
            g_linkData.status[kRxid].group = 1;
        }
    };

    // Sends each point as a scan-point level reply for receiver 4, stepping 100 kHz up from
    // 470000. For 400 points the last one is 509900, which is why the plot spans 470 to 510. The
    // level is a 45 to 55 ripple, plus up to 130 near i = 120 and up to 78 near i = 260.
    void SendPoints(int count) {
        for (int i = 0; i < count; ++i) {
            testpeer::LevelReply point;
            point.rxid = kRxid;
            const double carrier = std::exp(-std::pow((i - 120) / 4.0, 2)) + 0.6 * std::exp(-std::pow((i - 260) / 3.0, 2));
            point.rf1Level = 45 + static_cast<int>(10 * std::abs(std::sin(i * 0.9))) + static_cast<int>(130 * carrier);
            point.rf2Level = 40;
            point.mode = 1;
            point.channelOrKhz = 470000 + i * 100;
            point.bandNo = 101;
            point.scanPoint = 1;
            Dispatch(point);
        }
    }

    testsupport::MessageBoxRecorder boxes;
    testsupport::TempDatabase bands{scantest::ShippedSweepBandRows(), testsupport::TempDatabase::Use::AsProgramDatabase};
    Receivers receivers;
    CSingleBandSetupDlg dialog{nullptr, {}};
};

// The band, From and To selectors stay disabled until a row is ticked. The band selector holds all
// five shipped bands. Start is enabled and Stop is not.
TEST_F(SingleBandSetupDlgTest, OpensWithTheAnsweredReceiversAndDisabledSelectors) {
    EXPECT_EQ(dialog.windowTitle(), "Single Band Setup");
    ASSERT_EQ(dialog.ReceiverList()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.ReceiverList()->topLevelItem(1)->text(1), "VOX6");
    EXPECT_EQ(dialog.BandSelector()->GetCount(), 5) << "every band of the default database";
    EXPECT_FALSE(dialog.BandSelector()->isEnabled());
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
    EXPECT_FALSE(dialog.StopButton()->isEnabled());
    EXPECT_EQ(dialog.StartButton()->text(), QStringLiteral("扫频"));
    EXPECT_EQ(dialog.ElapsedLabel()->Text(), "00:00");
}

// Every control takes a click at both of its ends: no label or other sibling
// lies over it.
TEST_F(SingleBandSetupDlgTest, EveryControlIsClickableAtBothEnds) {
    // Showing and pumping lays the controls out before the hit test looks for overlaps.
    dialog.show();
    controltest::Pump();
    EXPECT_EQ(controltest::CoveredControlEnds(&dialog), std::vector<std::string>{});
}

// Ticks in the list are exclusive: ticking row 1 unticks row 0. The selectors then show VOX6's
// band B and its 510.0 to 550.0 limits.
TEST_F(SingleBandSetupDlgTest, TickingInTheListShowsTheBandAndUnticksTheOther) {
    dialog.ReceiverList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dialog.ReceiverList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(dialog.ReceiverList()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QString band, from;
    dialog.BandSelector()->GetText(dialog.BandSelector()->GetCurSel(), band);
    dialog.FromSelector()->GetText(0, from);
    EXPECT_EQ(band, "B");
    EXPECT_EQ(from, "510.0");
    QString to;
    dialog.ToSelector()->GetText(0, to);
    EXPECT_EQ(to, "550.0");
}

// Start disables itself at once. One link second sends the queued frames. Stop is enabled only
// after a timer tick has taken the start reply, and that same tick draws the 400 points.
TEST_F(SingleBandSetupDlgTest, StartAndStopSendTheBandScanAndTheScanIsDrawn) {
    dialog.show();
    dialog.ReceiverList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dialog.StartButton()->click();
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    testsupport::RunLinkFor(manualClock, 1000);
    Dispatch(testpeer::ScanStartReply{kRxid, 1, 150});
    SendPoints(400);
    dialog.Model().OnTimer(Model::TIMER_TICK);
    EXPECT_TRUE(dialog.StopButton()->isEnabled());
    const PlotModel& plot = dialog.Plot()->Model();
    EXPECT_EQ(plot.m_pointCount, 400);
    EXPECT_EQ(plot.m_freqMin, 470);
    EXPECT_EQ(plot.m_freqMax, 510);
    dialog.grab().save(controltest::ArtifactPath("single_band_setup_scan"));

    dialog.StopButton()->click();
    // When Stop is clicked, these three bodies have gone out in this order. Stop disables itself,
    // but Start returns only once a tick has taken the end reply.
    EXPECT_EQ(Bodies(Sent()), (std::vector<std::string>{"%K0211", "%A070410960", "%A070410960"}));
    EXPECT_FALSE(dialog.StopButton()->isEnabled());
    Dispatch(testpeer::ScanEndReply{kRxid});
    dialog.Model().OnTimer(Model::TIMER_TICK);
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
    // The restore keeps the gap after the command that ended the scan.
    testsupport::RunLinkFor(manualClock, 100);
    EXPECT_EQ(Bodies(Sent()).back(), "%C0B04176A70001");
}

}  // namespace
