// Enter ends the Update dialog as its OK would and never starts a transfer;
// the device dialogs take their sizes from their templates through the one
// dialog-unit conversion.

#include "devices/CSearchDlg.h"
#include "devices/CSelectDeviceDlg.h"
#include "devices/CUpdateDlg.h"
#include "platform/DialogUnits.h"
#include "platform/PlatformConstants.h"
#include "tests/devices/widgets/DeviceDialogTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SharedStateReset.h"
#include "ui/ControlIds.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {


TEST(UpdateDlgKeys, EnterEndsTheDialogWithoutATransferWhateverHasTheFocus) {
    testsupport::SharedStateReset sharedState;
    testsupport::MessageBoxRecorder boxes;
    QTemporaryDir folder;  // no image in it: a started transfer would fail with a box
    // Both keypad Enter and Return are tried, each on a fresh dialog. The Update button is given
    // focus so that a keypress which pressed it would be seen.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        CUpdateDlg dialog(nullptr, folder.path());
        bool clicked = false;
        // This flag records whether the Update button's clicked signal ever fired.
        QObject::connect(dialog.UpdateButton(), &QPushButton::clicked, [&] { clicked = true; });
        // The driver sends the key while DoModal runs its loop below.
        testsupport::ModalDriver driver([&] {
            dialog.UpdateButton()->setFocus();
            controltest::Key(dialog.UpdateButton(), key);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK) << key;
        EXPECT_FALSE(clicked) << key;
        EXPECT_FALSE(dialog.Controller().Running());
        // The Update button must not be the default button; otherwise Enter would press it.
        EXPECT_FALSE(dialog.UpdateButton()->isDefault());
    }
    // An empty record of boxes shows that no transfer started, since a transfer in the empty
    // folder would have raised one.
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(DeviceDialogSizes, FollowTheirTemplatesInDialogUnits) {
    testsupport::SharedStateReset sharedState;
    testsupport::MessageBoxRecorder boxes;
    CUpdateDlg update(nullptr, QString());
    EXPECT_EQ(update.size(), platform::DialogUnitSize(322, 123));
    EXPECT_EQ(update.UpdateButton()->geometry(), platform::DialogUnitRect(7, 15, 50, 14));
    CSearchDlg search;
    EXPECT_EQ(search.size(), platform::DialogUnitSize(338, 174));
    CSelectDeviceDlg select;
    EXPECT_EQ(select.size(), platform::DialogUnitSize(187, 106));
    // 187 units times 1.75 is 327.25, and the fraction is dropped, giving 327.
    EXPECT_EQ(select.size().width(), 327);
    const QWidget* ok = FindControlById(&select, IDOK);
    const QWidget* cancel = FindControlById(&select, IDCANCEL);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->geometry(), platform::DialogUnitRect(33, 85, 50, 14));
    EXPECT_EQ(cancel->geometry(), platform::DialogUnitRect(97, 85, 50, 14));
    // 326 times 1.75 is 570.5, giving 570, and 135 times 1.75 is 236.25, giving 236.
    EXPECT_EQ(platform::DialogUnitSize(326, 135), QSize(570, 236)) << "1.75 pixels a unit, fractions dropped";
}

}  // namespace
