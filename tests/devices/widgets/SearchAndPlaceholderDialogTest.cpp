/*
 * Drives the search dialog and the placeholder dialog through their modal loops, using actions
 * queued on a zero-delay timer before DoModal is called. The search tests point the profile at a
 * file in a fresh temporary directory and set the target to 127.0.0.9. They then check whether OK,
 * Cancel or a refused text changes the target and the stored host address. The placeholder test
 * checks the caption table and that one dialog can be run twice.
 */
#include "app/PendingAction.h"
#include "link/TargetAddress.h"
#include "devices/PlaceholderDialog.h"
#include "devices/CSearchDlg.h"
#include "platform/MessageBoxes.h"
#include "platform/PlatformConstants.h"
#include "platform/ProfileSettings.h"
#include "tests/support/MessageBoxRecorder.h"
#include "ui/PngButton.h"
#include "tests/support/SharedStateReset.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the action once the dialog's modal loop has started.
void WhileModal(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

class SearchDlgTest : public testing::Test {
protected:
    // Each test gets its own profile file, so any stored host address seen later was written by
    // that test.
    void SetUp() override {
        platform::SetProfilePath(m_dir.filePath("profile.ini").toStdString());
        SetTargetIp("127.0.0.9");
    }
    // "none" is the default returned when the key is absent, so reading it means nothing was
    // stored.
    static std::string StoredHostIp() { return platform::GetProfileString(kProfileSection, kProfileHostIp, "none"); }

    testsupport::SharedStateReset m_sharedState;
    QTemporaryDir m_dir;
};

TEST_F(SearchDlgTest, OkWithATypedAddressStoresItAsTargetAndInTheProfile) {
    CSearchDlg dialog;
    EXPECT_EQ(dialog.AddressEdit()->text(), "127.0.0.9");  // starts from the current target
    WhileModal([&] {
        dialog.AddressEdit()->setText("127.0.0.42");
        dialog.OkButton()->click();
    });
    // The queued action runs inside DoModal: it types a new address and clicks OK, which ends the
    // loop with IDOK.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(TargetIp(), "127.0.0.42");
    EXPECT_EQ(StoredHostIp(), "127.0.0.42");
}

TEST_F(SearchDlgTest, CancelChangesNothing) {
    CSearchDlg dialog;
    WhileModal([&] {
        dialog.AddressEdit()->setText("127.0.0.43");
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(TargetIp(), "127.0.0.9");
    // Cancel leaves the target as it was and writes nothing to the profile.
    EXPECT_EQ(StoredHostIp(), "none");
}

TEST_F(SearchDlgTest, OkRefusesATextThatIsNoUnitAddress) {
    testsupport::MessageBoxRecorder boxes;
    CSearchDlg dialog;
    // Malformed, out-of-range and trailing-garbage texts are refused, and so are the well-formed
    // all-zero and all-ones addresses.
    for (const char* text : {"", "...", "127.0.0.0.1", "127.0.0.300", "host", "127.0.0.1x", "0.0.0.0", "255.255.255.255"}) {
        SCOPED_TRACE(text);
        boxes.Clear();
        dialog.AddressEdit()->setText(text);
        // accept is called with no modal loop running; each refused text must show exactly one box
        // and keep the target.
        dialog.accept();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Invalid device address."});
        EXPECT_EQ(TargetIp(), "127.0.0.9");
    }
}

TEST(PlaceholderDialogTest, EveryUnbuiltDialogActionHasItsCaptionAndOkAndCancelWork) {
    const std::pair<int, const char*> captions[] = {
        {ACTION_RF_SCAN, "RF Scan"},          {ACTION_SINGLE_BAND_SETUP, "Single Band Setup"},
        {ACTION_SPECTRUM_ANALYZER, "Spectrum Analyzer"}, {ACTION_MULTI_BAND_SETUP, "Multi Band Setup"},
        {ACTION_FIRMWARE_UPDATE, "Update"},
    };
    for (const auto& [code, caption] : captions) EXPECT_EQ(ActionDialogCaption(code), caption) << code;
    // Connect, Add Device and Device Setting have dialogs of their own.
    for (int code : {ACTION_CONNECT, ACTION_ADD_DEVICE, ACTION_DEVICE_SETTING}) {
        EXPECT_TRUE(ActionDialogCaption(code).isEmpty()) << code;
    }

    PlaceholderDialog dialog("RF Scan");
    EXPECT_EQ(dialog.windowTitle(), "RF Scan");
    // The same dialog is run twice, and each run is ended by its own queued action: accept gives
    // IDOK, reject gives IDCANCEL.
    WhileModal([&] { dialog.accept(); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    WhileModal([&] { dialog.reject(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
