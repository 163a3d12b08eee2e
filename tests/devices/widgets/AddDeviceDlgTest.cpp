/*
 * Tests the add-receiver dialog over a database fixture: the free IDs, models and ports it offers,
 * the size and place of its template, what OK writes to Device1 and sends, that Cancel writes
 * nothing, the case with every ID taken, and a database file that cannot be read. The ModalDriver
 * callback scripts the selections and clicks while DoModal runs, and m_sent records the frames
 * sent meanwhile.
 */
#include "devices/CAddDeviceDlg.h"
#include "link/CommandFrames.h"
#include "link/DeviceCommands.h"
#include "platform/PlatformConstants.h"
#include "tests/devices/DeviceDatabaseFixture.h"
#include "tests/devices/widgets/DeviceDialogTestSupport.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingTraceSink.h"
#include "tests/support/RecordingTransport.h"
#include "ui/CSkinButton.h"

#include <filesystem>
#include <fstream>

namespace {

using devtest::Items;
using devtest::Shown;

// Reads the Device1 row count so tests can show that Cancel or a disabled OK left the table as it
// was.
int RowCount() {
    RecordsetPtr set = g_database.GetRecordSet("select count(*) as n from Device1");
    return set->GetInt("n");
}

class AddDeviceDlgTest : public devtest::DefaultDatabaseFixture {
protected:
    testsupport::RecordedCommands m_sent;
};

TEST_F(AddDeviceDlgTest, OffersTheFreeIdsModelsAndPortsUnderChineseCaptions) {
    // The offered list shows these rows hold IDs 0, 1 and 5. That leaves 61 of the 64 IDs (0 to
    // 63), starting 2, 3, 4, 6.
    AddRows({{1, 0}, {2, 1}, {3, 5}});
    CAddDeviceDlg dialog;
    const QStringList ids = Items(dialog.IdSelector());
    ASSERT_EQ(ids.size(), 61);
    EXPECT_EQ(ids.mid(0, 4), (QStringList{"2", "3", "4", "6"}));
    EXPECT_EQ(ids.back(), "63");
    // The first free ID is the one shown.
    EXPECT_EQ(Shown(dialog.IdSelector()), "2");
    EXPECT_EQ(Items(dialog.TypeSelector()), (QStringList{"ZM-70A", "ZM-71A"}));
    EXPECT_EQ(Items(dialog.PortSelector()), (QStringList{"1", "2"}));
    EXPECT_EQ(dialog.windowTitle(), "添加设备");
    EXPECT_EQ(dialog.OkButton()->text(), "确定");
    EXPECT_EQ(dialog.CancelButton()->text(), "取消");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.IdSelector()->size(), QSize(90, 20));  // the face's size
    devtest::SaveRendering(&dialog, "add_device");
}

TEST_F(AddDeviceDlgTest, TheWindowIsItsTemplateAtTheScaleThatPlacesItsButtons) {
    CAddDeviceDlg dialog;
    // 326 x 135 dialog units at 7/4 pixels per unit, the scale that puts OK
    // (81, 80 units) at 142, 140.
    EXPECT_EQ(dialog.size(), QSize(570, 236));
    EXPECT_EQ(dialog.OkButton()->pos(), QPoint(142, 140));
    // Below the buttons the template keeps 135 - 80 - 14 = 41 units, about 71 px.
    EXPECT_GT(dialog.height() - dialog.OkButton()->geometry().bottom(), 60);
}

TEST_F(AddDeviceDlgTest, OkAddsThePickedReceiverAndEndsWithOk) {
    // Only ID 3 is taken, so index 8 of the list 0, 1, 2, 4, … is ID 9.
    AddRows({{17, 3}});
    SetUnitAnswered(true);
    CAddDeviceDlg dialog;
    testsupport::ModalDriver driver([&] {
        dialog.IdSelector()->SetCurSel(8);  // "9"
        dialog.TypeSelector()->SetCurSel(1);
        dialog.PortSelector()->SetCurSel(1);
        dialog.OkButton()->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.Result().inserted);
    EXPECT_TRUE(dialog.Result().appended);
    // Exactly one frame goes out: a status query to the new receiver 9.
    EXPECT_EQ(m_sent.Frames(), std::vector<std::string>{BuildStatusQueryFrame(9, 1)});
    // The selectors' choice reaches the row; the row's other columns are the
    // model's (AddDeviceTest.InsertedRowsNameTheirColumns).
    RecordsetPtr row = g_database.GetRecordSet("select * from Device1 where ID=9");
    ASSERT_FALSE(row->IsEOF());
    EXPECT_EQ(row->GetInt("TypeID"), 1);
    EXPECT_EQ(row->GetInt("Port"), 1);
    EXPECT_EQ(FindBandNumber(row->GetText("BandID")), kBandA) << "a band of the default database";
}

TEST_F(AddDeviceDlgTest, CancelWritesNothing) {
    CAddDeviceDlg dialog;
    testsupport::ModalDriver driver([&] { dialog.CancelButton()->click(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(AddDeviceDlgTest, WithEveryIdInUseOkIsDisabledAndAddsNothing) {
    // All 64 IDs are taken, so the selector is empty and OK starts disabled.
    FillAllIds();
    CAddDeviceDlg dialog;
    EXPECT_EQ(dialog.IdSelector()->GetCount(), 0);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    testsupport::ModalDriver driver([&] {
        // With OK disabled, accept() must not close the dialog or insert a row.
        dialog.accept();  // Enter: the dialog stays
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The 64 rows stay, and no frame is sent.
    EXPECT_EQ(RowCount(), 64);
    EXPECT_TRUE(m_sent.Frames().empty());
}

// Opened after the file went away with its journal left beside it: the box
// says what could not be read and from which file; no ID is offered.
TEST_F(AddDeviceDlgTest, OpenedOnAFileThatCannotBeReadSaysWhatAndFromWhichFile) {
    AddRows({{1, 0}});
    // Removing the file and leaving a 600-byte junk journal beside it makes the read fail with
    // "disk I/O error", as the expected text shows.
    ASSERT_TRUE(std::filesystem::remove(m_file.path()));
    std::ofstream(m_file.path() + "-journal") << std::string(600, 'x');
    CAddDeviceDlg dialog;
    // The box is expected only after pending events are pumped, not during construction.
    testsupport::PumpPending();
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"The receiver list (Device1) could not be read from " +
                                                        m_file.path() + ", so no free ID can be offered.\n"
                                                        "disk I/O error"});
    EXPECT_EQ(dialog.IdSelector()->GetCount(), 0);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

}  // namespace
