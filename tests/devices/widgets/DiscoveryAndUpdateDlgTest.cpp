// The Search and Update dialogs against test peers on loopback, each rendered
// offscreen into the artifacts folder.
#include "shell/DialogRegistry.h"
#include "app/DialogTable.h"
#include "app/PendingAction.h"
#include "link/TargetAddress.h"
#include "devices/CSearchDlg.h"
#include "devices/CUpdateDlg.h"
#include "platform/MessageBoxes.h"
#include "platform/ProfileSettings.h"
#include "tests/support/Artifacts.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SharedStateReset.h"
#include "tools/testpeer/DiscoveryResponder.h"
#include "tools/testpeer/FirmwareReceiver.h"
#include "ui/PngButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using linktest::LoopbackAddress;

class DialogsOnLoopbackTest : public testing::Test {
protected:
    void SetUp() override {
        // The profile lives in the test's temporary folder. The target is loopback host 2, and the
        // program binds to loopback host 1.
        platform::SetProfilePath(m_dir.filePath("profile.ini").toStdString());
        SetTargetIp(LoopbackAddress(2));
        SetLinkBindAddress(LoopbackAddress(1));
    }
    void TearDown() override {
        // Peers are stopped before the fixture's members are destroyed.
        for (auto& peer : m_peers) peer->Stop();
    }
    testpeer::TestPeer& AddPeer(int host) {
        m_peers.push_back(std::make_unique<testpeer::TestPeer>());
        testpeer::TestPeer::Options options;
        options.address = LoopbackAddress(host);
        options.answerHello = false;
        // A failed start is reported but does not abort; the peer is returned either way.
        EXPECT_TRUE(m_peers.back()->Start(options));
        return *m_peers.back();
    }
    std::vector<std::string> Boxes() const { return m_boxes.Texts(); }

    testsupport::SharedStateReset m_sharedState;
    testsupport::MessageBoxRecorder m_boxes;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<testpeer::TestPeer>> m_peers;
};

TEST_F(DialogsOnLoopbackTest, SearchListsThePeersAndADoubleClickLinksToOne) {
    testpeer::AnswerDiscovery(AddPeer(23));
    testpeer::AnswerDiscovery(AddPeer(140));
    int result = 0;
    QImage rendering;
    {
        CSearchDlg dialog;
        // A zero gap lets the search send its probes back to back.
        dialog.Controller().SetProbeGap(std::chrono::milliseconds(0));
        // The address field starts from the target set in SetUp.
        EXPECT_EQ(dialog.AddressEdit()->text().toStdString(), LoopbackAddress(2));
        EXPECT_EQ(dialog.SearchButton()->text(), QStringLiteral("搜索"));
        testsupport::ModalDriver driver([&] {
            dialog.SearchButton()->click();
            EXPECT_TRUE(dialog.Progress()->isVisible());
            ASSERT_TRUE(testsupport::PumpUntil(
                [&] { return dialog.FoundList()->topLevelItemCount() == 2 && !dialog.Progress()->isVisible(); }));
            rendering = dialog.grab().toImage();
            QTreeWidgetItem* second = dialog.FoundList()->topLevelItem(1);
            EXPECT_EQ(second->text(1), "39020");
            // The signal is emitted directly, standing in for a real double-click on the second
            // row.
            dialog.FoundList()->itemDoubleClicked(second, 0);
        });
        // The dialog lives in its own scope, so it is destroyed before the checks run.
        result = dialog.DoModal();
    }
    EXPECT_EQ(result, IDOK);
    const std::string chosen = TargetIp();
    // Either peer is accepted, since the checks do not depend on which peer fills which row.
    EXPECT_TRUE(chosen == LoopbackAddress(23) || chosen == LoopbackAddress(140)) << chosen;
    // Linking also stores the chosen address in the profile.
    EXPECT_EQ(platform::GetProfileString(kProfileSection, kProfileHostIp, ""), chosen);
    ASSERT_FALSE(rendering.isNull());
    EXPECT_TRUE(rendering.save(testsupport::ArtifactPath("search-dialog-found")));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DialogsOnLoopbackTest, UpdateSendsTheImageAndCannotCloseMeanwhile) {
    testpeer::FirmwareReceiver receiver;
    receiver.Attach(AddPeer(2));
    std::vector<std::uint8_t> image(5000);
    // The image bytes run 0 to 250 and then repeat, so the receiver can compare the image byte for
    // byte.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i % 251);
    {
        std::ofstream file(m_dir.filePath(UPDATE_IMAGE_FILE).toStdString(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    UpdateTiming timing;
    // The gaps are zero so the transfer runs fast. The 30 ms quiet times are the pauses kept
    // between steps.
    timing.datagramGap = timing.afterBlock = timing.afterStart = std::chrono::milliseconds(0);
    timing.startQuiet = timing.blockQuiet = std::chrono::milliseconds(30);
    CUpdateDlg dialog(nullptr, m_dir.path(), timing);
    QImage rendering;
    testsupport::ModalDriver driver([&] {
        dialog.UpdateButton()->click();
        EXPECT_FALSE(dialog.UpdateButton()->isEnabled());
        // A reject during the transfer must leave the dialog visible.
        dialog.reject();  // refused while the transfer runs
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !dialog.Controller().Running(); }));
        rendering = dialog.grab().toImage();
        EXPECT_EQ(dialog.Progress()->value(), dialog.Progress()->maximum());
        // These 5000 bytes give a progress maximum of 5, and the bar ends full.
        EXPECT_EQ(dialog.Progress()->maximum(), 5);
        // Once the transfer has finished, reject closes the dialog, so DoModal returns IDCANCEL.
        dialog.reject();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(receiver.ImageIntact()) << receiver.LastError();
    EXPECT_EQ(receiver.Image(), image);
    // The only box raised is the success notice.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Update successfully"});
    ASSERT_FALSE(rendering.isNull());
    EXPECT_TRUE(rendering.save(testsupport::ArtifactPath("update-dialog-done")));
}

TEST_F(DialogsOnLoopbackTest, TheMenusConnectFindsThePeerAndItsUpdateOpensTheUpdateDialog) {
    testpeer::AnswerDiscovery(AddPeer(31));
    DialogTable table;
    RegisterDialogs(table);
    {
        // This driver receives whichever modal dialog the table opens; the ASSERT checks that it
        // is the search dialog.
        testsupport::ModalDriver driver([&](QDialog& modal) {
            auto* dialog = qobject_cast<CSearchDlg*>(&modal);
            ASSERT_NE(dialog, nullptr);
            dialog->Controller().SetProbeGap(std::chrono::milliseconds(0));
            dialog->SearchButton()->click();
            ASSERT_TRUE(testsupport::PumpUntil(
                [&] { return dialog->FoundList()->topLevelItemCount() == 1 && !dialog->Progress()->isVisible(); }));
            dialog->FoundList()->itemClicked(dialog->FoundList()->topLevelItem(0), 0);
            // A click only selects the row; the link moves to the peer only when OK is pressed.
            EXPECT_EQ(TargetIp(), LoopbackAddress(2));  // a click alone changes nothing yet
            dialog->OkButton()->click();
        });
        // The Connect action runs the search dialog modally and passes on its result.
        EXPECT_EQ(table.Run(ACTION_CONNECT, nullptr), IDOK);
    }
    EXPECT_EQ(TargetIp(), LoopbackAddress(31));

    QString caption;
    {
        testsupport::ModalDriver driver([&](QDialog& dialog) {
            ASSERT_NE(qobject_cast<CUpdateDlg*>(&dialog), nullptr);
            caption = dialog.windowTitle();
            // Closing the dialog without acting makes the Update action return IDCANCEL.
            dialog.close();
        });
        EXPECT_EQ(table.Run(ACTION_FIRMWARE_UPDATE, nullptr), IDCANCEL);
    }
    EXPECT_EQ(caption, "Update");
}

}  // namespace
