/*
 * Checks that registering the dialogs binds each action code to the dialog it opens, or to none.
 * For each row of a table, the test asks the table whether the code is registered and runs it
 * through CaptionOfDialogRunBy, which closes whatever modal dialog appears and returns its
 * caption. A row with an empty caption expects no registration and no dialog. The shared-state
 * reset and a temporary database opened as the program database are set up before the table is
 * built.
 */
#include "shell/DialogRegistry.h"
#include "app/DialogTable.h"
#include "app/PendingAction.h"
#include "platform/PlatformConstants.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

// Closes the first modal dialog that opens and keeps its caption; empty when
// none opened.
QString CaptionOfDialogRunBy(const DialogTable& table, int actionCode) {
    QString caption;
    // The Optional opening lets a run that opens no dialog pass, so unregistered codes go through
    // the same helper.
    testsupport::ModalDriver closer(
        [&](QDialog& dialog) {
            caption = dialog.windowTitle();
            // Rejecting ends the modal run, so the caller expects IDCANCEL from Run both for a
            // rejected dialog and for a code that opened nothing.
            dialog.reject();
        },
        testsupport::ModalDriver::Opening::Optional);
    EXPECT_EQ(table.Run(actionCode, nullptr), IDCANCEL);
    return caption;
}

struct RegistryRow {
    int actionCode;
    QString caption;  // empty: the code opens no dialog
};

TEST(DialogRegistry, EveryActionCodeOpensItsOwnDialogOrNone) {
    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase database;
    ASSERT_TRUE(database.OpenAsProgramDatabase());
    DialogTable table;
    RegisterDialogs(table);
    const RegistryRow rows[] = {
        {ACTION_NONE, {}},
        {ACTION_CONNECT, QStringLiteral("Search")},
        {ACTION_DISCONNECT, {}},
        {ACTION_RF_SCAN, QStringLiteral("射频扫描")},
        {ACTION_SINGLE_BAND_SETUP, QStringLiteral("Single Band Setup")},
        {ACTION_SPECTRUM_ANALYZER, QStringLiteral("频率扫描")},
        {ACTION_ADD_DEVICE, QStringLiteral("添加设备")},
        {ACTION_REFRESH_DEVICE, {}},
        {ACTION_DEVICE_SETTING, QStringLiteral("设备设置")},
        {ACTION_MULTI_BAND_SETUP, QStringLiteral("多通道扫频")},
        {ACTION_FIRMWARE_UPDATE, QStringLiteral("Update")},
    };
    for (const RegistryRow& row : rows) {
        // One loop checks all eleven rows, so each failure is tagged with the action code of its
        // row.
        SCOPED_TRACE(row.actionCode);
        // Registration and a non-empty caption must agree: ACTION_DISCONNECT has an empty caption,
        // so it must be unregistered and open nothing.
        EXPECT_EQ(table.IsRegistered(row.actionCode), !row.caption.isEmpty());
        EXPECT_EQ(CaptionOfDialogRunBy(table, row.actionCode), row.caption);
    }
}

}  // namespace
