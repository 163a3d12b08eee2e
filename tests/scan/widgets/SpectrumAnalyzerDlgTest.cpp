// The Spectrum Analyzer window over its model: its buttons and messages reach
// the model and the frames go out through the dialog's transport, every way
// of closing stops the sweep, and renderings with a live sweep and after Stop.

#include "link/LinkFlags.h"
#include "scan/CPlotCtrl.h"
#include "scan/CSpectrumAnalyzerDlg.h"
#include "scan/PlotMessages.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDatabase.h"
#include "tests/scan/ScriptedHost.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tests/support/HitAreas.h"
#include "tests/support/ReplyTest.h"
#include "tests/support/WidgetInput.h"
#include "ui/CRangeSlider.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/CValueButton.h"
#include "ui/PngButton.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using AnalyzerModel = SpectrumAnalyzerModel;
using scantest::Bodies;

// Fixture over ReplyTest. The link is marked up for the dialog's whole life, and the online
// receivers are built before the dialog, which is declared last.
class SpectrumAnalyzerDlgTest : public linktest::ReplyTest {
protected:
    // With g_linkUp true, the dialog's commands reach the recording transport.
    SpectrumAnalyzerDlgTest() { g_linkUp = true; }
    ~SpectrumAnalyzerDlgTest() override {
        // The dialog closes after this body and before the shared state is
        // reset: with the link down and no setting pending it sends nothing.
        g_linkUp = false;
        g_settingsBusy = false;
    }
    // A sweep over 564 to 596 MHz with two carriers, kept by the decoder.
    void DeliverSweep() {
        testpeer::SweepReply sweep;
        sweep.centreKHz = 580000;
        sweep.spanKHz = 32000;
        for (int i = 0; i < SWEEP_POINTS; ++i) {
            sweep.levels[i] = 38 + static_cast<int>(8 * std::abs(std::sin(i * 0.7)));
        }
        for (int i = -2; i <= 2; ++i) {
            sweep.levels[150 + i] = 85 - 8 * std::abs(i);
            sweep.levels[330 + i] = 70 - 8 * std::abs(i);
        }
        sweep.markerIndex = 150;
        sweep.markerFrequencyKHz = 575162;
        sweep.markerLevel = 25;
        Dispatch(sweep);
        Dispatch(sweep);
    }

    // Online before the dialog opens: it lists them once.
    struct OnlineReceivers {
        OnlineReceivers() {
            scantest::PutOnline(3, 575200.0f, 0, "MIC3");
            scantest::PutOnline(7, 588500.0f, 1, "VOX7");
        }
    } online;
    testsupport::MessageBoxRecorder boxes;
    CSpectrumAnalyzerDlg dialog{nullptr, {}};
};

// Checks the defaults: centre 580.0, span 32.000, level 10 db, marker button hidden, Peak checked
// over Manual, Stop disabled and slider hidden. Column 2 shows the receiver's 575200 kHz as
// 575.200.
TEST_F(SpectrumAnalyzerDlgTest, OpensWithTheOnlineReceiversAndTheDefaultSettings) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("频率扫描"));
    ASSERT_EQ(dialog.DeviceList()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.DeviceList()->topLevelItem(0)->text(2), "575.200");
    EXPECT_EQ(dialog.ValueButton(AnalyzerModel::IDC_CENTRE)->Model().Caption(), "580.0 MHz");
    EXPECT_EQ(dialog.ValueButton(AnalyzerModel::IDC_SPAN)->Model().Caption(), "32.000 MHz");
    EXPECT_EQ(dialog.ValueButton(AnalyzerModel::IDC_LEVEL)->Model().Caption(), "10 db");
    EXPECT_TRUE(dialog.ValueButton(AnalyzerModel::IDC_MARKER)->isHidden());
    EXPECT_EQ(dialog.PeakButton()->m_checked, 1);
    EXPECT_EQ(dialog.ManualButton()->m_checked, 0);
    EXPECT_FALSE(dialog.StopButton()->isEnabled());
    EXPECT_TRUE(dialog.Slider()->isHidden());
}

// The Global button sets a 600 MHz centre and a 720 MHz span and starts sweeping. After 100 ms of
// link ticks exactly two bodies have gone out, and Stop is enabled.
TEST_F(SpectrumAnalyzerDlgTest, ButtonsAndMessagesDriveTheSweep) {
    dialog.GlobalButton()->click();
    EXPECT_EQ(dialog.ValueButton(AnalyzerModel::IDC_CENTRE)->Model().Caption(), "600.0 MHz");
    EXPECT_EQ(dialog.ValueButton(AnalyzerModel::IDC_SPAN)->Model().Caption(), "720.000 MHz");
    testsupport::RunLinkFor(manualClock, 100);
    EXPECT_EQ(Bodies(Sent()), (std::vector<std::string>{"%K0211", "%Q1801000000000927C00AFC8001"}));
    EXPECT_TRUE(dialog.StopButton()->isEnabled());

    // Manual and Peak are exclusive: checking Manual unchecks Peak.
    dialog.ManualButton()->click();
    EXPECT_EQ(dialog.ManualButton()->m_checked, 1);
    EXPECT_EQ(dialog.PeakButton()->m_checked, 0);
    // A changed value of 30 shows as -20 db, so the caption is not the raw value; the default
    // shows as 10 db.
    dialog.OnMessage(WM_VALUEBUTTON_CHANGED, AnalyzerModel::IDC_LEVEL, 30);
    EXPECT_EQ(dialog.ValueButton(AnalyzerModel::IDC_LEVEL)->Model().Caption(), "-20 db");
    const std::string text = "-62.500dB:606.250MHz";
    // The click passes a level:frequency text through lParam. The dialog splits it at the colon
    // into its two labels, and the sweep frame sent last changes with it.
    dialog.OnMessage(WM_PLOT_CLICK, 200, reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_EQ(dialog.LevelValue()->Text(), "-62.500dB");
    EXPECT_EQ(dialog.FrequencyValue()->Text(), "606.250MHz");
    EXPECT_EQ(Bodies(Sent()).back(), "%Q18011E0100C80927C00AFC8001");
}

// A fresh dialog is built and destroyed on each pass, next to the fixture's own dialog. Reject,
// accept and close must each send three bodies after the count taken once the sweep is running:
// first a sweep frame, then one starting %L. Each must also leave settings not busy and scanning
// at 0.
TEST_F(SpectrumAnalyzerDlgTest, EveryWayOfClosingStopsTheSweep) {
    for (const auto& close : std::vector<std::function<void(QDialog&)>>{
             [](QDialog& d) { d.reject(); }, [](QDialog& d) { d.accept(); }, [](QDialog& d) { d.close(); }}) {
        CSpectrumAnalyzerDlg another(nullptr, {});
        another.ScanButton()->click();
        testsupport::RunLinkFor(manualClock, 100);
        const std::size_t before = Sent().size();
        another.show();
        close(another);
        const std::vector<std::string> after = Bodies(Sent());
        ASSERT_EQ(after.size(), before + 3);
        EXPECT_EQ(after[before], "%Q18010000000008D9A0007D0000");
        EXPECT_EQ(after[before + 1].substr(0, 2), "%L");
        EXPECT_FALSE(g_settingsBusy);
        SharedTablesLock lock;
        EXPECT_EQ(g_linkData.scan.scanning, 0);
    }
}

// One timer tick after DeliverSweep draws all SWEEP_POINTS and two markers. Hovering point 150
// with its own sample text shows the marker's 575.162 MHz.
TEST_F(SpectrumAnalyzerDlgTest, RendersTheLiveSweepAndTheStoppedFrame) {
    dialog.show();
    dialog.ScanButton()->click();
    testsupport::RunLinkFor(manualClock, 100);
    DeliverSweep();
    dialog.Model().OnTimer(AnalyzerModel::TIMER_TICK);
    const std::string text = dialog.Plot()->Model().SampleText(150);
    dialog.OnMessage(WM_PLOT_HOVER, 150, reinterpret_cast<LPARAM>(text.c_str()));
    const PlotModel& plot = dialog.Plot()->Model();
    ASSERT_EQ(plot.m_pointCount, SWEEP_POINTS);
    EXPECT_EQ(plot.m_markerCount, 2);
    EXPECT_EQ(dialog.FrequencyValue()->Text(), "575.162MHz");
    dialog.grab().save(controltest::ArtifactPath("spectrum_analyzer_sweep"));

    // Stop followed by a tick shows the slider and disables Stop. RANGE_CHANGED then copies the
    // slider's 100 to 300 into the plot's window.
    dialog.StopButton()->click();
    dialog.Model().OnTimer(AnalyzerModel::TIMER_TICK);
    EXPECT_FALSE(dialog.Slider()->isHidden());
    EXPECT_FALSE(dialog.StopButton()->isEnabled());
    dialog.Slider()->SetRange(100, 300);
    dialog.OnMessage(RANGE_CHANGED, 0, 0);
    EXPECT_EQ(plot.m_windowStart, 100);
    EXPECT_EQ(plot.m_windowEnd, 300);
    dialog.grab().save(controltest::ArtifactPath("spectrum_analyzer_zoomed"));
}

// A click on either end of a value button steps it: the titles beside the
// buttons do not lie over them.
TEST_F(SpectrumAnalyzerDlgTest, EveryValueButtonStepsFromBothEndsWhereItIsDrawn) {
    dialog.show();
    controltest::Pump();
    EXPECT_EQ(controltest::CoveredControlEnds(&dialog), std::vector<std::string>{});
    // For each of the three value buttons, a click 3 px from the right end raises the value by one
    // up to range.max, and one 2 px from the left lowers it by one down to range.min. ClickAt must
    // hit the button itself.
    for (int id : {AnalyzerModel::IDC_CENTRE, AnalyzerModel::IDC_SPAN, AnalyzerModel::IDC_LEVEL}) {
        CValueButton* button = dialog.ValueButton(id);
        const AnalyzerModel::ButtonRange range = AnalyzerModel::RangeOf(id);
        const int middle = button->height() / 2;
        const int before = button->GetValue();
        EXPECT_EQ(controltest::ClickAt(&dialog, button->mapTo(&dialog, QPoint(button->width() - 3, middle))), button);
        EXPECT_EQ(button->GetValue(), std::min(before + 1, range.max)) << id;
        const int raised = button->GetValue();
        EXPECT_EQ(controltest::ClickAt(&dialog, button->mapTo(&dialog, QPoint(2, middle))), button);
        EXPECT_EQ(button->GetValue(), std::max(raised - 1, range.min)) << id;
        // If the raise was clamped (raised equals before), the lowering click must have moved the
        // value; otherwise the raise did. Either way one end stepped.
        EXPECT_NE(raised == before ? button->GetValue() : raised, before) << "one of the ends stepped " << id;
    }
}

}  // namespace
