#include "shell/DialogRegistry.h"
#include "app/DialogTable.h"
#include "app/PendingAction.h"
#include "app/CDeviceDatabase.h"
#include "platform/PlatformConstants.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Closes the first modal dialog that opens and keeps its caption.
QString CaptionOfDialogRunBy(const DialogTable& table, int actionCode) {
    QString caption;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            dialog->reject();
        }
    });
    closer.start(5);
    EXPECT_EQ(table.Run(actionCode, nullptr), IDCANCEL);
    return caption;
}

TEST(DialogRegistry, ConnectOpensTheSearchDialogAndUnbuiltCodesThePlaceholder) {
    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase database;
    ASSERT_TRUE(database.OpenAsProgramDatabase());
    DialogTable table;
    RegisterDialogs(table);
    EXPECT_TRUE(table.IsRegistered(ACTION_CONNECT));
    EXPECT_FALSE(CaptionOfDialogRunBy(table, ACTION_CONNECT).isEmpty());
    for (int code = ACTION_RF_SCAN; code <= ACTION_FIRMWARE_UPDATE; ++code) {
        if (code == ACTION_REFRESH_DEVICE || table.IsRegistered(code)) continue;
        EXPECT_FALSE(CaptionOfDialogRunBy(table, code).isEmpty()) << code;
    }
    // Add Device and Device Setting open their own dialogs (captions in Chinese).
    EXPECT_EQ(CaptionOfDialogRunBy(table, ACTION_ADD_DEVICE), QString("添加设备"));
    EXPECT_EQ(CaptionOfDialogRunBy(table, ACTION_DEVICE_SETTING), QString("设备设置"));
}

TEST(DialogRegistry, RfScanOpensTheRecorder) {
    DialogTable table;
    RegisterDialogs(table);
    ASSERT_TRUE(table.IsRegistered(ACTION_RF_SCAN));
    EXPECT_EQ(CaptionOfDialogRunBy(table, ACTION_RF_SCAN), QStringLiteral("射频扫描"));
}

TEST(DialogRegistry, MultiBandSetupOpensItsDialog) {
    DialogTable table;
    RegisterDialogs(table);
    ASSERT_TRUE(table.IsRegistered(ACTION_MULTI_BAND_SETUP));
    EXPECT_EQ(CaptionOfDialogRunBy(table, ACTION_MULTI_BAND_SETUP), QStringLiteral("多通道扫频"));
}

}  // namespace

namespace {

TEST(DialogRegistry, SpectrumAndSingleBandOpenTheirDialogs) {
    DialogTable table;
    RegisterDialogs(table);
    ASSERT_TRUE(table.IsRegistered(ACTION_SPECTRUM_ANALYZER));
    ASSERT_TRUE(table.IsRegistered(ACTION_SINGLE_BAND_SETUP));
    EXPECT_EQ(CaptionOfDialogRunBy(table, ACTION_SPECTRUM_ANALYZER), QStringLiteral("频率扫描"));
    EXPECT_EQ(CaptionOfDialogRunBy(table, ACTION_SINGLE_BAND_SETUP), QStringLiteral("Single Band Setup"));
}

}  // namespace
