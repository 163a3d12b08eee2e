// The sweep dialogs' markers take the colour of the strip that shows their
// receiver: the strip's COLORREF (red in the low byte) as opaque ARGB. A
// receiver that no shown strip shows keeps the plot's default colour.

#include "app/BandCatalog.h"
#include "app/DeviceTables.h"
#include "devices/CChannelPanelDlg.h"
#include "devices/CDevicePanelDlg.h"
#include "link/LinkFlags.h"
#include "scan/CMultiBandSetupDlg.h"
#include "scan/CPlotCtrl.h"
#include "scan/CSpectrumAnalyzerDlg.h"
#include "shell/DeviceAnswersForSweeps.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "ui/CSkinButton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr COLORREF kStripColour = 0x00123456;  // red 0x56, green 0x34, blue 0x12
constexpr std::uint32_t kMarkerColour = 0xFF563412;

class SweepDialogStripColour : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(file.OpenAsProgramDatabase());
        // Strips 0 and 1 show RXIDs 6 and 7; only 6 has a colour of its own.
        file.Run("insert into Color values (6, " + std::to_string(kStripColour) + ");"
                 "insert into Device1 (SerialID, ID) values (1, 6), (2, 7);"
                 "delete from Band1; insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values "
                 "(1, 'UHF', 470, 510, 480, 500);");
        LoadBandCatalog();
        panel = std::make_unique<CDevicePanelDlg>(&host);
        g_linkUp = true;
    }
    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase file;
    testsupport::MessageBoxRecorder boxes;
    testsupport::RecordedCommands transport;
    QWidget host;
    std::unique_ptr<CDevicePanelDlg> panel;
};

TEST_F(SweepDialogStripColour, ComesFromTheFirstShownStripOfTheReceiver) {
    EXPECT_EQ(ShownStripColour(6), kMarkerColour);
    EXPECT_EQ(ShownStripColour(9), std::nullopt) << "no strip shows 9";
    g_channelStrips[1]->HideSlot();
    EXPECT_EQ(ShownStripColour(7), std::nullopt) << "a hidden strip shows nothing";
}

TEST_F(SweepDialogStripColour, ColoursTheMarkersOfBothSweepDialogs) {
    scantest::PutOnline(6, 480000.0f);
    scantest::PutOnline(9, 490000.0f);
    {
        // In a band, so that Multi Band Setup has a range to sweep.
        SharedTablesLock lock;
        g_linkData.status[6].bandNo = g_linkData.status[9].bandNo = 1;
    }
    const std::uint32_t defaultColour = PlotModel().m_markerColors[1];
    ASSERT_NE(defaultColour, kMarkerColour);
    const auto expectColours = [&](auto& dialog) {
        dialog.ScanButton()->click();
        const PlotModel& plot = dialog.Plot()->Model();
        ASSERT_EQ(plot.m_markerCount, 2);
        EXPECT_EQ(plot.m_markerColors[0], kMarkerColour);
        EXPECT_EQ(plot.m_markerColors[1], defaultColour);
        dialog.reject();
    };
    CSpectrumAnalyzerDlg spectrum(nullptr, DeviceAnswersForSweeps());
    expectColours(spectrum);
    CMultiBandSetupDlg multiBand(nullptr, DeviceAnswersForSweeps());
    expectColours(multiBand);
}

}  // namespace
