/*
 * Starts the whole application against a temporary database and profile and checks what the
 * operator meets: the maximised main window, the device panel filled from the database, the menu
 * commands, dialog colours and the kept window size. The Startup fixture points the profile and
 * database at temporary files before each test and calls ExitInstance after it. Tests read shared
 * globals such as g_database, g_devicePanel, g_channelStrips and g_pendingAction, alongside a
 * SharedStateReset member. MessageBoxRecorder collects the message boxes start-up shows, and the
 * tests inspect them.
 */
#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/PendingAction.h"
#include "link/TargetAddress.h"
#include "shell/CTolvaneApp.h"
#include "shell/CTolvaneView.h"
#include "devices/CDevicePanelDlg.h"
#include "platform/ProfileSettings.h"
#include "tests/support/Artifacts.h"
#include "ui/CExplorerBar.h"
#include "shell/CMainFrame.h"
#include "ui/WindowPlacement.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <gtest/gtest.h>


namespace {

using testsupport::MessageBoxRecorder;
using testsupport::TempDatabase;

// Start-up against a temporary database and a temporary profile.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // Both paths are set before InitInstance runs, and each test gets its own profile folder
        // and database file.
        platform::SetProfilePath(profileDir.path().toStdString() + "/profile.ini");
        g_database.SetFilePath(file.path());
    }
    // ExitInstance runs on tear-down even when the test has already called it, as
    // ShowsTheMaximisedWindow… does.
    void TearDown() override { app.ExitInstance(0); }
    // The menu action that sends a command id, or nullptr.
    QAction* ActionFor(int commandId) {
        // A command id is matched against each action's data, searching the menus of every
        // explorer-bar menu button.
        for (auto* button : MenuButtons())
            for (QAction* item : button->menu()->actions())
                if (item->data().toInt() == commandId) return item;
        return nullptr;
    }
    QList<CExplorerToolbarMenuButton*> MenuButtons() {
        return app.MainWindow()->ExplorerBar()->findChildren<CExplorerToolbarMenuButton*>();
    }

    testsupport::SharedStateReset sharedState;
    QTemporaryDir profileDir;
    TempDatabase file;
    MessageBoxRecorder recorder;
    // app is declared last, so it is destroyed before the recorder, the database file and the
    // profile folder.
    CTolvaneApp app;
};

TEST_F(Startup, ShowsTheMaximisedWindowWithTitleAndOnePanelShowingTheReceiversInIdOrder) {
    // Receivers are inserted with ids 12, 5 and 1, so the strips must show them reordered as 1, 5,
    // 12.
    file.Run("insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values (1, 'A', 470, 510, 475, 505);"
             "insert into Device1 (SerialID, ID, Name, BandID) values (1, 12, 'Mic12', 'A'), (2, 5, 'Mic5', 'A'),"
             " (3, 1, 'Mic1', 'A');");
    // The host address stored in the profile is expected back from TargetIp after start-up.
    ASSERT_TRUE(platform::WriteProfileString("U_FONT_SECTION", "hostip", "127.0.0.7"));

    ASSERT_TRUE(app.InitInstance());
    testsupport::PumpPending();
    QMainWindow* window = app.MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Sorel 4.0");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window->isVisible());
    // A database that opens cleanly raises no message box.
    EXPECT_TRUE(recorder.Boxes().empty());
    EXPECT_TRUE(g_database.IsOpen());
    EXPECT_EQ(TargetIp(), "127.0.0.7");
    EXPECT_EQ(FindBandNumber("A"), 1);

    CTolvaneView* view = app.View();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->DevicePanel(), nullptr);
    EXPECT_EQ(view->DevicePanel(), g_devicePanel);
    EXPECT_EQ(view->DevicePanel()->geometry(), view->rect());
    // There are five strips. With three receivers, the last two have id -1 and are not in use, so
    // three are visible.
    const int expectedIds[] = {1, 5, 12, -1, -1};
    for (int k = 0; k < 5; ++k) {
        ASSERT_NE(g_channelStrips[k], nullptr);
        EXPECT_EQ(g_channelStrips[k]->m_deviceId, expectedIds[k]) << "strip " << k;
        EXPECT_EQ(g_channelStrips[k]->m_inUse, expectedIds[k] >= 0 ? 1 : 0) << "strip " << k;
    }
    EXPECT_EQ(g_devicePanel->VisibleStripCount(), 3);

    // A second initial update must reuse the existing panel, not add another.
    view->OnInitialUpdate();
    EXPECT_EQ(view->findChildren<CDevicePanelDlg*>().size(), 1) << "a second initial update keeps the panel";
    EXPECT_EQ(view->DevicePanel(), g_devicePanel);

    EXPECT_TRUE(window->grab().save(testsupport::ArtifactPath("startup")));

    app.ExitInstance(0);
    // ExitInstance closes the database and clears the panel and strip globals.
    EXPECT_FALSE(g_database.IsOpen()) << "the database is closed at exit";
    EXPECT_EQ(g_devicePanel, nullptr);
    EXPECT_EQ(g_channelStrips[0], nullptr);
}

TEST_F(Startup, WithoutADatabaseEachStepReportsAndTheWindowStillOpens) {
    // The file lies in a folder that does not exist, so the open fails.
    g_database.SetFilePath(profileDir.path().toStdString() + "/missing/sorel3.db");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.MainWindow()->isVisible());
    testsupport::PumpPending();
    // The open, two band queries and the receiver list fail alike: one box tells all four.
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_NE(recorder.Boxes()[0].text.find("unable to open database file"), std::string::npos);
    // The four identical failures collapse into one box whose text ends with a repeat count.
    EXPECT_TRUE(recorder.Boxes()[0].text.ends_with("\n(4 times)")) << recorder.Boxes()[0].text;
    ASSERT_NE(g_devicePanel, nullptr);
    EXPECT_EQ(g_devicePanel->VisibleStripCount(), 0);
    // With no profile value, TargetIp falls back to its default.
    EXPECT_EQ(TargetIp(), "192.168.1.88") << "no profile value";
}

TEST_F(Startup, MenuCommandsOnlyStoreTheirPendingCode) {
    ASSERT_TRUE(app.InitInstance());
    const std::pair<int, int> table[] = {
        {ID_CONNECT, 1},        {ID_DISCONNECT, 2},        {ID_RF_SCAN, 3},          {ID_SINGLE_BAND_SETUP, 4},
        {ID_SPECTRUM_ANALYZER, 5}, {ID_ADD_DEVICE, 6},     {ID_REFRESH_DEVICE, 7},   {ID_DEVICE_SETTING, 8},
        {ID_MULTI_BAND_SETUP, 9}, {ID_APP_ABOUT_UPDATE, 10},
    };
    for (const auto& [id, code] : table) {
        QAction* action = ActionFor(id);
        ASSERT_NE(action, nullptr) << id;
        // Resetting the code before each trigger shows that every command stores its own code, 1
        // to 10 in table order, and opens nothing itself.
        g_pendingAction = 0;
        action->trigger();
        EXPECT_EQ(g_pendingAction, code) << action->text().toStdString();
    }
    ActionFor(ID_CONNECT)->trigger();
    ActionFor(ID_ADD_DEVICE)->trigger();
    // Only the last code is kept: ADD_DEVICE's 6 replaces CONNECT's 1.
    EXPECT_EQ(g_pendingAction, 6) << "a later command replaces a pending one";
    EXPECT_EQ(ActionFor(ID_APP_ABOUT_UPDATE)->text(), "&About Varn4.0...");
    EXPECT_EQ(ActionFor(ID_CONNECT)->text(), "连接");
    EXPECT_TRUE(recorder.Boxes().empty());

    QStringList menus;
    for (auto* button : MenuButtons()) menus << button->text();
    EXPECT_EQ(menus, (QStringList{"系统", "工具", "帮助"}));
}

TEST_F(Startup, PanelFollowsTheViewsSize) {
    ASSERT_TRUE(app.InitInstance());
    QMainWindow* window = app.MainWindow();
    window->showNormal();
    window->resize(640, 480);
    testsupport::PumpPending();
    CTolvaneView* view = app.View();
    EXPECT_EQ(view->DevicePanel()->geometry(), view->rect());
    window->resize(900, 700);
    testsupport::PumpPending();
    EXPECT_EQ(view->DevicePanel()->geometry(), view->rect());
}

TEST_F(Startup, DialogsTakeTheDialogBackgroundColour) {
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.GetDialogBkColor(), QColor(193, 210, 240));
    QDialog dialog;
    QMessageBox box;
    dialog.ensurePolished();
    box.ensurePolished();
    // Polishing gives a plain dialog and a message box the application's dialog background and
    // black text.
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(193, 210, 240));
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(193, 210, 240));

    QDialog ownColour;
    QPalette palette = ownColour.palette();
    palette.setColor(QPalette::Window, Qt::darkGreen);
    ownColour.setPalette(palette);
    ownColour.ensurePolished();
    // A dialog that set its own Window colour keeps it after polishing.
    EXPECT_EQ(ownColour.palette().color(QPalette::Window), QColor(Qt::darkGreen)) << "a dialog's own colour stays";
}

}  // namespace

namespace {

// Restoring the window shown maximised at start goes back to a real normal
// size: on the first start one that fits the screen, later the one it had
// when it closed.
TEST_F(Startup, RestoringTheMaximisedWindowGivesItsNormalGeometry) {
    ASSERT_TRUE(app.InitInstance());
    testsupport::PumpPending();
    CMainFrame* window = app.MainWindow();
    ASSERT_TRUE(window->isMaximized());
    const QRect workArea = window->screen()->availableGeometry();
    window->showNormal();
    testsupport::PumpPending();
    ASSERT_FALSE(window->isMaximized());
    // On a first start with no stored geometry, the normal size exceeds half the work area in each
    // direction and lies inside it.
    EXPECT_GT(window->width(), workArea.width() / 2);
    EXPECT_GT(window->height(), workArea.height() / 2);
    EXPECT_TRUE(workArea.contains(window->geometry()));

    // The operator sizes it, maximises again and quits: the size is kept.
    const QRect chosen(workArea.x() + 50, workArea.y() + 40, 700, 500);
    window->setGeometry(chosen);
    window->showMaximized();
    testsupport::PumpPending();
    // While maximised, the frame still holds the normal geometry the operator chose.
    EXPECT_EQ(window->NormalGeometryToKeep(), chosen);
    ASSERT_TRUE(window->close());
    // Closing stores that normal geometry in the profile, where placement::LoadNormalGeometry
    // reads it back.
    EXPECT_EQ(placement::LoadNormalGeometry(), chosen);

    // A second application on the same profile starts maximised again and restores to the stored
    // geometry.
    CTolvaneApp second;
    ASSERT_TRUE(second.InitInstance());
    testsupport::PumpPending();
    ASSERT_TRUE(second.MainWindow()->isMaximized());
    second.MainWindow()->showNormal();
    testsupport::PumpPending();
    EXPECT_EQ(second.MainWindow()->geometry(), chosen);
    second.ExitInstance(0);
}

}  // namespace
