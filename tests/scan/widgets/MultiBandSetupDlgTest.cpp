// The Multi Band Setup window: its controls show the model, its buttons and
// the plan list drive it, its frames go through the transport it was given,
// and a rendering after a sweep and a calculation.

#include "link/ConfirmationRouter.h"
#include "scan/CMultiBandSetupDlg.h"
#include "scan/CPlotCtrl.h"
#include "tests/scan/MultiBandFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HitAreas.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/WidgetInput.h"
#include "ui/CDropDownButton.h"
#include "ui/CRangeSlider.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using scantest::OnlineReceiver;

// Bound for the plan calculation to go idle, both after Calculate and in TearDown.
constexpr auto kWait = std::chrono::seconds(60);

class MultiBandSetupDlgTest : public scantest::MultiBandFixture {
protected:
    void SetUp() override {
        MultiBandFixture::SetUp();
        g_linkUp = true;
        // Receiver 1 at 478.2 MHz on port 0 and receiver 4 at 495.7 MHz on port 1: the dialog's
        // list should show these two rows, with 495700 kHz shown as "495.700".
        PutOnline({.rxid = 1, .port = 0, .frequencyKhz = 478200.0f, .name = "VOCAL1"});
        PutOnline({.rxid = 4, .port = 1, .frequencyKhz = 495700.0f, .name = "吉他"});
    }
    void TearDown() override {
        // Waiting for the calculation before pumping and tearing down lets a calculation a test
        // left running finish and deliver its results while the fixture's state still exists.
        EXPECT_TRUE(ThePlanCalculation().WaitUntilIdle(kWait));
        testsupport::PumpPending();
        MultiBandFixture::TearDown();
    }

    // A sweep as the unit reports it: a noise floor with three carriers.
    static void StoreRealisticSweep() {
        // Noise floor: 28 plus two waves adding up to at most ±10, truncated, so each level lies
        // between 18 and 38.
        std::vector<int> levels(430);
        for (int i = 0; i < 430; ++i) {
            levels[i] = 28 + static_cast<int>(6 * std::sin(i / 7.0) + 4 * std::cos(i / 3.0));
        }
        // Each carrier rises over three points (95, 118, 95-ish), clear of the noise; the scan
        // test expects three interference peaks from these.
        for (const int carrier : {64, 253, 345}) {
            levels[carrier - 1] = 95;
            levels[carrier] = 118;
            levels[carrier + 1] = 92;
        }
        // Start 470 MHz, step 40/430 ≈ 0.0930 MHz, so the 430 points cover 470..510 MHz; point 64
        // lies at 470 + 64 × 0.0930 ≈ 475.953 MHz, the marker frequency set below.
        StoreSweep(levels, 470.0, 40.0 / 430.0);
        // The marker fields are written under the shared-tables lock, pointing at the first
        // carrier.
        SharedTablesLock lock;
        g_linkData.scan.markerPointIndex = 64;
        g_linkData.scan.markerFrequencyKHz = 475953;
        g_linkData.scan.markerLevel = 118 - 110;
    }

    // Every frame the dialog sent through the recording transport, in order.
    std::vector<std::string> Frames() const { return m_transport.Frames(); }

    testsupport::RecordedCommands m_transport;
};

TEST_F(MultiBandSetupDlgTest, OpensWithTheOnlineReceiversTheirRangeAndOnlyScanEnabled) {
    CMultiBandSetupDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("多通道扫频"));
    EXPECT_EQ(dialog.size(), QSize(1000, 550));
    QTreeWidget* receivers = dialog.DeviceList();
    ASSERT_EQ(receivers->topLevelItemCount(), 2);
    EXPECT_EQ(receivers->headerItem()->text(1), QStringLiteral("名称"));
    EXPECT_EQ(receivers->topLevelItem(1)->text(1), QStringLiteral("吉他"));
    EXPECT_EQ(receivers->topLevelItem(1)->text(2), "495.700");
    QString from, to;
    dialog.FromSelector()->GetText(0, from);
    dialog.ToSelector()->GetText(0, to);
    EXPECT_EQ(from, "470");
    EXPECT_EQ(to, "510");
    EXPECT_EQ(dialog.FromSelector()->GetCount(), 1);
    // Before any sweep only Scan is enabled, and the slider and its readout stay hidden until
    // sweep data arrives.
    EXPECT_TRUE(dialog.ScanButton()->isEnabled());
    EXPECT_FALSE(dialog.StopButton()->isEnabled());
    EXPECT_FALSE(dialog.CalculateButton()->isEnabled());
    EXPECT_TRUE(dialog.Slider()->isHidden());
    EXPECT_TRUE(dialog.LeftReadout()->isHidden());
    EXPECT_EQ(dialog.ResultList()->headerItem()->text(0), QStringLiteral("序号"));
}

TEST_F(MultiBandSetupDlgTest, ScanCalculateAndAPlanRowDoubleClickedThroughTheControls) {
    std::vector<int> asked;
    // The chooser records each frequency it is asked about and always picks receiver 4.
    CMultiBandSetupDlg dialog(nullptr, {.chooseReceiver = [&](QWidget*, int frequencyKHz) -> std::optional<ChosenReceiver> {
                                   asked.push_back(frequencyKHz);
                                   return ChosenReceiver{4, frequencyKHz};
                               }});
    dialog.show();
    dialog.ScanButton()->click();
    // Scan sends two frames; the second, the sweep request, goes out after a gap, so events are
    // pumped until it is there. Centre 490000 kHz and span 40000 kHz match the 470..510 MHz range.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Frames().size() == 2; }));  // the request after its gap
    EXPECT_EQ(Frames()[1], BuildSweepRequestFrame(1, 0, 0, 0, 490000, 40000, 1));
    EXPECT_FALSE(dialog.ScanButton()->isEnabled());
    EXPECT_TRUE(dialog.StopButton()->isEnabled());

    StoreRealisticSweep();
    // The dialog picks up the stored sweep on its own; Calculate turns enabled once it has.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog.CalculateButton()->isEnabled(); }));
    EXPECT_EQ(dialog.Plot()->Model().m_pointCount, 430);
    EXPECT_FALSE(dialog.Slider()->isHidden());
    EXPECT_EQ(dialog.LeftReadout()->Text(), QString::fromStdString(dialog.Model().Slider().leftReadout));
    EXPECT_EQ(dialog.Plot()->Model().m_markerCount, 2);

    dialog.CalculateButton()->click();
    // The calculation runs off the event loop: wait for it, then pump until its rows reach the
    // list.
    ASSERT_TRUE(ThePlanCalculation().WaitUntilIdle(kWait));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog.ResultList()->topLevelItemCount() > 0; }));
    const std::vector<PlanListRow> rows = dialog.Model().PlanRows();
    ASSERT_EQ(dialog.ResultList()->topLevelItemCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(rows.size(), 8u);
    EXPECT_EQ(g_interferencePeakCount, 3);

    controltest::Pump();
    // The rendering is saved as an artifact for review; only the save itself is asserted.
    const QImage image = dialog.grab().toImage();
    ASSERT_TRUE(image.save(controltest::ArtifactPath("multi_band_setup")));

    QTreeWidgetItem* second = dialog.ResultList()->topLevelItem(1);
    dialog.ResultList()->setCurrentItem(second);
    // Double-clicking the second plan row asks the chooser once, with that row's frequency in kHz;
    // column 1 shows it in MHz to three decimals.
    emit dialog.ResultList()->itemDoubleClicked(second, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(QString::number(asked[0] / 1000.0, 'f', 3), second->text(1));

    // Closed while the frequency waits for its gap: the link sends it after
    // the window has gone, and once the receiver confirms the reports resume.
    const std::size_t beforeClose = Frames().size();
    dialog.reject();
    // Port lists expected after the confirmation: receiver 1 alone on port 0, receiver 4 on port
    // 1, as SetUp put them.
    const int port0[] = {1};
    const int port1[] = {4};
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        // Each pass drives the link once, so the frequency waiting for its gap is sent.
        testsupport::TickLink();
        return Frames().size() >= beforeClose + 1;
    }));
    // Receiver 4's confirmation lets the link send both port-list frames.
    RaiseConfirmation(Confirmation::SettingDone, 4);
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        testsupport::TickLink();
        return Frames().size() >= beforeClose + 3;
    }));
    const std::vector<std::string> frames = Frames();
    ASSERT_EQ(frames.size(), beforeClose + 3);
    // The last frame before closing stops the reports.
    EXPECT_EQ(frames[beforeClose - 1], BuildStopReportsFrame());
    EXPECT_EQ(frames[beforeClose].substr(0, 6), "%C0B04") << "the picked frequency to receiver 4";
    EXPECT_EQ(std::vector<std::string>(frames.begin() + beforeClose + 1, frames.end()),
              (std::vector<std::string>{BuildPortListFrame(0, port0), BuildPortListFrame(1, port1)}));
}

// Every control takes a click at both of its ends: no label or other sibling
// lies over it.
TEST_F(MultiBandSetupDlgTest, EveryControlIsClickableAtBothEnds) {
    CMultiBandSetupDlg dialog;
    dialog.show();
    testsupport::PumpPending();
    EXPECT_EQ(controltest::CoveredControlEnds(&dialog), std::vector<std::string>{});
}

TEST_F(MultiBandSetupDlgTest, ClosingDuringASweepStopsIt) {
    {
        CMultiBandSetupDlg dialog;
        dialog.show();
        dialog.ScanButton()->click();
        // Scanning marks the settings busy; reject must clear it and the scan flag.
        EXPECT_TRUE(g_settingsBusy);
        dialog.reject();
    }
    EXPECT_FALSE(g_settingsBusy);
    SharedTablesLock lock;
    EXPECT_EQ(g_linkData.scan.scanning, 0);
}

}  // namespace
