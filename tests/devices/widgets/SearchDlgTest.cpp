/*
 * Runs the search-dialog checks with a ModalDriver that supplies the actions performed while
 * DoModal runs. Each test gets a fresh profile file and the target address 127.0.0.9. OK with a
 * typed address must store it both as the target and in the profile. Cancel must change neither,
 * and accept on a refused text must show one box and keep the target.
 */
#include "app/PendingAction.h"
#include "link/TargetAddress.h"
#include "devices/CSearchDlg.h"
#include "platform/MessageBoxes.h"
#include "platform/PlatformConstants.h"
#include "platform/ProfileSettings.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDriver.h"
#include "ui/PngButton.h"
#include "tests/support/SharedStateReset.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {

class SearchDlgTest : public testing::Test {
protected:
    void SetUp() override {
        platform::SetProfilePath(m_dir.filePath("profile.ini").toStdString());
        SetTargetIp("127.0.0.9");
    }
    static std::string StoredHostIp() { return platform::GetProfileString(kProfileSection, kProfileHostIp, "none"); }

    testsupport::SharedStateReset m_sharedState;
    QTemporaryDir m_dir;
};

TEST_F(SearchDlgTest, OkWithATypedAddressStoresItAsTargetAndInTheProfile) {
    CSearchDlg dialog;
    EXPECT_EQ(dialog.AddressEdit()->text(), "127.0.0.9");  // starts from the current target
    // The driver is made before DoModal and holds the edit and the click that end the loop with
    // IDOK.
    testsupport::ModalDriver driver([&] {
        dialog.AddressEdit()->setText("127.0.0.42");
        dialog.OkButton()->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(TargetIp(), "127.0.0.42");
    EXPECT_EQ(StoredHostIp(), "127.0.0.42");
}

TEST_F(SearchDlgTest, CancelChangesNothing) {
    CSearchDlg dialog;
    testsupport::ModalDriver driver([&] {
        dialog.AddressEdit()->setText("127.0.0.43");
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(TargetIp(), "127.0.0.9");
    // "none" is the lookup's default, so Cancel wrote no host address.
    EXPECT_EQ(StoredHostIp(), "none");
}

TEST_F(SearchDlgTest, OkRefusesATextThatIsNoUnitAddress) {
    testsupport::MessageBoxRecorder boxes;
    CSearchDlg dialog;
    for (const char* text : {"", "...", "127.0.0.0.1", "127.0.0.300", "host", "127.0.0.1x", "0.0.0.0", "255.255.255.255"}) {
        SCOPED_TRACE(text);
        // The recorder is cleared for each text, so each text must produce its own single box.
        boxes.Clear();
        dialog.AddressEdit()->setText(text);
        dialog.accept();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Invalid device address."});
        EXPECT_EQ(TargetIp(), "127.0.0.9");
    }
}

}  // namespace
