/*
 * Checks the device-selection dialog in two ways: through RunSelectDeviceDialog, with a
 * ModalDriver that reads and drives the dialog while it is modal, and through a direct rendering.
 * The fixture's database supplies answered receivers. The tests expect the frequency to be moved
 * onto the grid both when shown and when returned. OK with no device must leave the dialog open
 * after one message box.
 */
#include "devices/CSelectDeviceDlg.h"
#include "platform/PlatformConstants.h"
#include "tests/devices/DeviceDatabaseFixture.h"
#include "tests/devices/widgets/DeviceDialogTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "ui/CSkinStatic.h"

#include <QApplication>
#include <QComboBox>

namespace {


class SelectDeviceDlgTest : public devtest::DefaultDatabaseFixture {};

TEST_F(SelectDeviceDlgTest, ReturnsThePickedReceiverAndTheFrequencyOnTheGrid) {
    devtest::AddAnsweredReceiver(3, "VOCAL1", kBandA);
    devtest::AddAnsweredReceiver(8, "Drums", kBandA);
    devtest::AddAnsweredReceiver(9, "Bass", kBandB);
    QStringList offered;
    QString shown;
    // The driver receives the modal dialog as a QDialog; if some other dialog is shown, the cast
    // yields null and the test fails.
    testsupport::ModalDriver driver([&](QDialog& modal) {
        auto* dialog = qobject_cast<CSelectDeviceDlg*>(&modal);
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->DeviceCombo()->count(); ++i) offered << dialog->DeviceCombo()->itemText(i);
        shown = dialog->FrequencyText()->Text();
        // Index 1 is "8:Drums", so the result carries device 8.
        dialog->DeviceCombo()->setCurrentIndex(1);
        dialog->accept();
    });
    // 480024 is both shown and returned as 480025, moved onto the grid; receiver 9, added in
    // kBandB, is not offered.
    const std::optional<SelectedDevice> picked = RunSelectDeviceDialog(nullptr, 480024);
    EXPECT_EQ(offered, (QStringList{"3:VOCAL1", "8:Drums"}));
    EXPECT_EQ(shown, "480.025");
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->deviceId, 8);
    EXPECT_EQ(picked->frequencyKHz, 480025);
}

TEST_F(SelectDeviceDlgTest, NoDeviceTellsTheOperatorAndStaysUntilCancelled) {
    devtest::AddAnsweredReceiver(3, "VOCAL1", kBandA);
    bool stayed = false;
    testsupport::ModalDriver driver([&](QDialog& modal) {
        auto* dialog = qobject_cast<CSelectDeviceDlg*>(&modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->DeviceCombo()->currentText(), "No device");
        // OK while "No device" is selected must leave the dialog visible; reject then ends it, and
        // the run returns no value.
        dialog->accept();
        stayed = dialog->isVisible();
        dialog->reject();
    });
    EXPECT_FALSE(RunSelectDeviceDialog(nullptr, 600000).has_value());
    EXPECT_TRUE(stayed);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Cannot find device");
}

TEST_F(SelectDeviceDlgTest, Rendering) {
    devtest::AddAnsweredReceiver(3, "VOCAL1", kBandA);
    CSelectDeviceDlg dialog;
    // Set before the dialog is first shown; the rendering shows it, and 490012 becomes 490000.
    dialog.m_frequencyKHz = 490012;
    devtest::SaveRendering(&dialog, "select_device");
    EXPECT_EQ(dialog.m_frequencyKHz, 490000);  // rounded once, when first shown
    EXPECT_EQ(dialog.DeviceCombo()->currentText(), "3:VOCAL1");
}

}  // namespace
