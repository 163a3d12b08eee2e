/*
 * Tests the device setting dialog against the default device database fixture. The areas covered
 * are the listing and selecting of receivers, control states, selector changes, Set, and Delete,
 * including Deletes that the database refuses or that wait behind a running link exchange. Tests
 * call the dialog's handlers directly (OnClickList, OnMessage, OnTimer, OnDblclkList) rather than
 * sending real events. Time is stepped by a manual clock, so each OnTimer tick happens exactly
 * when the test wants. The dialogs share g_database, g_deviceTable and the link exchanges, which
 * is why a second dialog sees a Delete confirmed in the first.
 */
#include "devices/CDeviceSettingDlg.h"
#include "platform/DialogUnits.h"
#include "platform/PlatformConstants.h"
#include "tests/devices/DeviceDatabaseFixture.h"
#include "tests/devices/widgets/DeviceDialogTestSupport.h"
#include "link/CommandFrames.h"
#include "link/DeviceCommands.h"
#include "link/DeviceTableStore.h"
#include "link/LinkExchanges.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/HeldOpenClose.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"
#include "ui/CLimitRichEdit.h"
#include "ui/CSkinButton.h"
#include "ui/CSpinEdit.h"

#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

using devtest::Items;
using devtest::Shown;

// Numbered labels "01".."count" or "CH01".."CHcount".
QStringList Numbered(int count, const QString& prefix = "") {
    QStringList labels;
    // Each number is padded to two digits with '0'; for example, Numbered(3, "CH") gives CH01,
    // CH02, CH03.
    for (int n = 1; n <= count; ++n) labels << prefix + QString("%1").arg(n, 2, 10, QChar('0'));
    return labels;
}

class DeviceSettingDlgTest : public devtest::DefaultDatabaseFixture {
protected:
    // Matches the exact ID text in column 0 and returns the first hit, or nullptr. Tests use the
    // nullptr result to assert that a row has left the list.
    static QTreeWidgetItem* RowOf(CDeviceSettingDlg& dialog, int id) {
        const auto rows = dialog.DeviceList()->findItems(QString::number(id), Qt::MatchExactly, 0);
        return rows.isEmpty() ? nullptr : rows.front();
    }

    static QStringList RowTexts(QTreeWidgetItem* row) {
        QStringList texts;
        for (int c = 0; c < row->columnCount(); ++c) texts << row->text(c);
        return texts;
    }
};

TEST_F(DeviceSettingDlgTest, ListsTheStoredReceiversWithNothingEditableUntilOneIsPicked) {
    // The receiver ID is the second field; it is what column 0 shows and what RowOf searches for.
    // Receiver 7 is added first but listed second, after receiver 2.
    AddRows({{1, 7, "Vocal", "A", 0, 1}, {2, 2, "Bass", "B"}});
    CDeviceSettingDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "设备设置");
    QTreeWidget* list = dialog.DeviceList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(RowTexts(list->topLevelItem(0)), (QStringList{"2", "510.000", "Bass", "B"}));
    EXPECT_EQ(RowTexts(list->topLevelItem(1)), (QStringList{"7", "470.000", "Vocal", "A"}));
    const QTreeWidgetItem* header = list->headerItem();
    EXPECT_EQ(RowTexts(const_cast<QTreeWidgetItem*>(header)), (QStringList{"ID", "频率 MHZ", "名称", "频段"}));
    // Until a row is clicked nothing is selected, and every control except the name edit stays
    // disabled.
    EXPECT_EQ(dialog.SelectedId(), -1);
    for (QWidget* control : std::initializer_list<QWidget*>{
             dialog.RxidSelector(), dialog.FrequencyEdit(), dialog.ChannelSelector(), dialog.GroupSelector(),
             dialog.ModeSelector(), dialog.SquelchSelector(), dialog.BandSelector(), dialog.PortSelector(),
             dialog.RxLockButton(), dialog.TxLockButton(), dialog.SetButton(), dialog.SyncButton()}) {
        EXPECT_FALSE(control->isEnabled()) << ControlId(control);
    }
    EXPECT_TRUE(dialog.NameEdit()->isEnabled());
    EXPECT_EQ(Items(dialog.SquelchSelector()).size(), 11);
    EXPECT_EQ(Items(dialog.ModeSelector()), (QStringList{"CHANNEL", "TUNE"}));
}

TEST_F(DeviceSettingDlgTest, AClickedReceiverShowsItsStoredValuesInEveryControl) {
    AddRows({{1, 7, "Vocal", "A", 0, 1}});
    CDeviceSettingDlg dialog;
    // Clicking a row fills the form from the stored values. In CHANNEL mode the frequency is taken
    // from the group and channel, so the frequency edit stays disabled.
    dialog.OnClickList(RowOf(dialog, 7));
    EXPECT_EQ(dialog.SelectedId(), 7);
    EXPECT_TRUE(dialog.SetButton()->isEnabled());
    EXPECT_EQ(Shown(dialog.RxidSelector()), "7");
    EXPECT_EQ(dialog.NameEdit()->text(), "Vocal");
    EXPECT_EQ(Shown(dialog.BandSelector()), "A");
    EXPECT_EQ(Shown(dialog.PortSelector()), "PORT 2");
    EXPECT_EQ(Shown(dialog.ModeSelector()), "CHANNEL");
    EXPECT_EQ(Shown(dialog.SquelchSelector()), "0");
    EXPECT_EQ(Items(dialog.GroupSelector()), Numbered(12));
    EXPECT_EQ(Items(dialog.ChannelSelector()), Numbered(28));
    EXPECT_FLOAT_EQ(dialog.FrequencyEdit()->GetValue(), 470.5f);
    EXPECT_FALSE(dialog.FrequencyEdit()->isEnabled());
    EXPECT_FALSE(dialog.RxLockButton()->IsLit());

    // A click beside the rows forgets the selection; the values stay.
    dialog.OnClickList(nullptr);
    EXPECT_EQ(dialog.SelectedId(), -1);
    EXPECT_EQ(dialog.NameEdit()->text(), "Vocal");
}

TEST_F(DeviceSettingDlgTest, AReportingReceiverShowsItsReportedValues) {
    // With the unit answering, the dialog shows the values in this status rather than only the
    // stored ones. The list column shows frequencyKhz divided by 1000, giving 471.175.
    SetUnitAnswered(true);
    // Group 2 channel 2 of band A in the default database: 471.175 MHz.
    ChannelStatus& status = devtest::AddAnsweredReceiver(4, "Guitar", kBandA, 1);
    status.mode = 0;
    status.group = 2;
    status.channel = 2;
    status.squelch = 15;  // past the list: shows the last item
    status.rxLock = 1;
    status.txLock = 1;
    status.online = 1;
    status.frequencyKhz = 471175.0f;
    CDeviceSettingDlg dialog;
    EXPECT_EQ(RowTexts(RowOf(dialog, 4)), (QStringList{"4", "471.175", "Guitar", "A"}));
    dialog.OnClickList(RowOf(dialog, 4));
    EXPECT_EQ(Items(dialog.GroupSelector()), Numbered(12));
    EXPECT_EQ(Shown(dialog.GroupSelector()), "02");
    EXPECT_EQ(Shown(dialog.ChannelSelector()), "02");
    // Squelch 15 lies past the eleven items, so the last item, "50", is shown.
    EXPECT_EQ(Shown(dialog.SquelchSelector()), "50");
    EXPECT_TRUE(dialog.RxLockButton()->IsLit());
    EXPECT_TRUE(dialog.TxLockButton()->IsLit());
    EXPECT_FLOAT_EQ(dialog.FrequencyEdit()->GetValue(), 471.175f);

    // Selector changes: group, then TUNE, then CHANNEL again.
    dialog.GroupSelector()->SetCurSel(0);
    // Setting the selection alone recomputes nothing; the change message carrying the control ID
    // does. Group 01 relabels the channels CH01..CH28 and moves the frequency to 470.5.
    dialog.OnMessage(WM_DROPDOWN_SELCHANGE, CDeviceSettingDlg::IDL_GROUP, 0);
    EXPECT_EQ(Items(dialog.ChannelSelector()), Numbered(28, "CH"));
    EXPECT_FLOAT_EQ(dialog.FrequencyEdit()->GetValue(), 470.5f);
    dialog.ChannelSelector()->SetCurSel(2);
    dialog.OnMessage(WM_DROPDOWN_SELCHANGE, CDeviceSettingDlg::IDL_CHANNEL, 2);
    // Index 2 is CH03, which gives 471.525 MHz in group 01.
    EXPECT_FLOAT_EQ(dialog.FrequencyEdit()->GetValue(), 471.525f);
    // In TUNE (index 1) the group is disabled and the frequency edit enabled. The edit returns to
    // the reported 471.175, not the 471.525 just picked.
    dialog.OnMessage(WM_DROPDOWN_SELCHANGE, CDeviceSettingDlg::IDL_MODE, 1);
    EXPECT_FALSE(dialog.GroupSelector()->isEnabled());
    EXPECT_TRUE(dialog.FrequencyEdit()->isEnabled());
    EXPECT_FLOAT_EQ(dialog.FrequencyEdit()->GetValue(), 471.175f);
    dialog.OnMessage(WM_DROPDOWN_SELCHANGE, CDeviceSettingDlg::IDL_MODE, 0);
    EXPECT_TRUE(dialog.ChannelSelector()->isEnabled());
    EXPECT_EQ(Items(dialog.ChannelSelector()), Numbered(28, "CH"));
    // Back in CHANNEL, the group shows the reported 02 again, not the 01 picked earlier.
    EXPECT_EQ(Shown(dialog.GroupSelector()), "02");

    dialog.OnRx();
    EXPECT_FALSE(dialog.RxLockButton()->IsLit());
    dialog.OnTx();
    // Each OnTx flips the lock, so two calls leave it lit, as it was reported.
    dialog.OnTx();
    EXPECT_TRUE(dialog.TxLockButton()->IsLit());
    devtest::SaveRendering(&dialog, "device_setting");
}

TEST_F(DeviceSettingDlgTest, ADirectFrequencyOutsideTheBandShowsAsTheNearerLimit) {
    SetUnitAnswered(true);
    ChannelStatus& status = devtest::AddAnsweredReceiver(6, "Keys", kBandA);
    status.mode = 1;
    status.online = 1;
    status.frequencyKhz = 600000.0f;
    CDeviceSettingDlg dialog;
    dialog.OnClickList(RowOf(dialog, 6));
    EXPECT_EQ(Shown(dialog.ModeSelector()), "TUNE");
    EXPECT_FALSE(dialog.GroupSelector()->isEnabled());
    // 600000 kHz is 600 MHz, above band A. The edit clamps it to 510.0, the top of the band.
    EXPECT_FLOAT_EQ(dialog.FrequencyEdit()->GetValue(), 510.0f);
}

}  // namespace

namespace {

TEST_F(DeviceSettingDlgTest, SetRenumbersAnOfflineReceiverInTheListAndADoubleClickDeletesIt) {
    AddRows({{1, 7, "Vocal", "A", 0, 1}});
    CDeviceSettingDlg dialog;
    dialog.OnClickList(RowOf(dialog, 7));
    dialog.NameEdit()->SetText("vox");
    // Index 9 renumbers the receiver to 9. The name is stored upper-cased, as row 9 later shows
    // "VOX".
    dialog.RxidSelector()->SetCurSel(9);
    dialog.SetButton()->click();
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "SET ok");
    EXPECT_EQ(dialog.SelectedId(), 9);
    ASSERT_NE(RowOf(dialog, 9), nullptr);
    EXPECT_EQ(RowOf(dialog, 9)->text(2), "VOX");
    EXPECT_EQ(RowOf(dialog, 7), nullptr);

    // The recorder accepts the confirmation, so the Delete removes the row and the Device1 record
    // at once. It also drops the selection and disables Set.
    dialog.OnDblclkList(RowOf(dialog, 9));
    EXPECT_EQ(dialog.DeviceList()->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.SelectedId(), -1);
    EXPECT_FALSE(dialog.SetButton()->isEnabled());
    EXPECT_FALSE(g_database.GetRecordSet("select * from Device1")->RecordCount() > 0);
}

// The database refuses the Delete (another program's lock, here a
// trigger): the box says the receiver stays, and so does its row.
TEST_F(DeviceSettingDlgTest, ADeleteTheDatabaseRefusesLeavesTheRowListed) {
    AddRows({{1, 7, "Vocal", "A", 0, 1}, {2, 9, "Bass", "A"}});
    // The trigger makes every delete from Device1 abort with the message "database is locked", as
    // another program's lock would.
    m_file.Run("create trigger refuse before delete on Device1 begin"
               " select raise(abort, 'database is locked'); end;");
    CDeviceSettingDlg dialog;
    dialog.OnDblclkList(RowOf(dialog, 7));
    // Queued events are run, so the failure box has been shown before the texts are checked.
    testsupport::PumpPending();
    EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Do you delete the device?",
                                                         "Receiver 7 \"Vocal\" was not deleted: " + m_file.path() +
                                                             " did not store the deletion, and the receiver stays.\n"
                                                             "database is locked"}));
    ASSERT_NE(RowOf(dialog, 7), nullptr) << "the row of a receiver that stays left the list";
    EXPECT_EQ(RowTexts(RowOf(dialog, 7)), (QStringList{"7", "470.000", "Vocal", "A"}));
    EXPECT_EQ(dialog.DeviceList()->topLevelItemCount(), 2);
}

// A Delete confirmed while an exchange of its receiver runs waits behind it:
// the row stays listed, greyed, in this dialog and in one opened meanwhile,
// and SETTING there says the receiver is being deleted. Once the exchange
// has ended the Delete is stored and the row leaves both lists.
TEST_F(DeviceSettingDlgTest, ARowWhoseDeleteWaitsStaysGreyedUntilTheDeleteIsStored) {
    AddRows({{1, 7, "Vocal", "A", 0, 1}, {2, 9, "Bass", "A"}});
    testsupport::ScopedManualClock clock;
    testsupport::RecordedCommands sent;
    // Leaves receiver 7 with a Set exchange that has no answer, so the Delete confirmed below has
    // to wait behind it.
    ASSERT_NO_FATAL_FAILURE(testsupport::RunAnUnansweredSet(7, "VOCAL ", 1));

    CDeviceSettingDlg confirming;
    confirming.OnDblclkList(RowOf(confirming, 7));
    CDeviceSettingDlg reopened;
    // Column 0 drawn in gray marks a row whose Delete is waiting.
    const auto greyed = [](QTreeWidgetItem* row) { return row->foreground(0).color() == QColor(Qt::gray); };
    for (CDeviceSettingDlg* dialog : {&confirming, &reopened}) {
        // A timer tick refreshes each list from the shared state. This is how the dialog opened
        // after the confirmation also greys row 7.
        dialog->OnTimer(CDeviceSettingDlg::SETTINGS_TIMER);
        ASSERT_NE(RowOf(*dialog, 7), nullptr) << "the row left the list before its Delete was stored";
        EXPECT_TRUE(greyed(RowOf(*dialog, 7)));
        EXPECT_FALSE(greyed(RowOf(*dialog, 9)));
    }
    devtest::SaveRendering(&reopened, "device_setting_delete_waiting");
    reopened.OnClickList(RowOf(reopened, 7));
    reopened.SetButton()->click();
    EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Do you delete the device?",
                                                         "Receiver 7 is being deleted; nothing was sent."}));
    // The one recorded frame is the earlier Set for receiver 7; SETTING on a receiver being
    // deleted only shows a box.
    EXPECT_EQ(sent.Frames().size(), 1u) << "SETTING on a receiver being deleted sent its frames";
    EXPECT_EQ(g_database.GetRecordSet("select * from Device1")->RecordCount(), 2);

    RaiseConfirmation(Confirmation::SettingDone, 7);
    // SettingDone ends the exchange, and one timer period later the next tick stores the waiting
    // Delete. Device1 goes from 2 rows to 1.
    clock.AdvanceMs(CDeviceSettingDlg::SETTINGS_TIMER_MS);
    for (CDeviceSettingDlg* dialog : {&confirming, &reopened}) {
        dialog->OnTimer(CDeviceSettingDlg::SETTINGS_TIMER);
        EXPECT_EQ(RowOf(*dialog, 7), nullptr) << "the row stayed after its Delete was stored";
        ASSERT_NE(RowOf(*dialog, 9), nullptr);
        EXPECT_FALSE(greyed(RowOf(*dialog, 9)));
    }
    EXPECT_EQ(g_database.GetRecordSet("select * from Device1")->RecordCount(), 1);
    EXPECT_EQ(reopened.SelectedId(), -1) << "the form still shows a receiver that was deleted";
}

// Receivers 7 and 9 each have a Delete waiting behind a Set of their own,
// and both Sets are answered while another program holds the database's
// write lock (a sqlite3 shell in "begin immediate"): both Deletes are tried
// and wait. Once the lock has gone, one tick stores both. Each receiver
// leaves Device1, the device table, the report lists that follow and the
// list; receiver 2, on the same port, stays in all of them.
TEST_F(DeviceSettingDlgTest, TwoDeletesStoredInOneTickTakeBothReceiversOutOfEveryList) {
    AddRows({{1, 7, "Vocal", "A", 0, 1}, {2, 9, "Bass", "A", 0, 1}, {3, 2, "Keys", "A", 0, 1}});
    // Fills g_deviceTable from the three rows; the stored Deletes must later shrink it to receiver
    // 2.
    ASSERT_EQ(LoadDeviceTableFromDatabase(), 3);
    {
        // All three receivers are marked online under the shared lock, so the port list sent after
        // the Deletes has names to filter.
        SharedTablesLock lock;
        for (int rxid : {2, 7, 9}) g_onlineReceivers.Append(rxid);
    }
    testsupport::ScopedManualClock clock;
    testsupport::RecordedCommands sent;
    ASSERT_NO_FATAL_FAILURE(testsupport::RunAnUnansweredSet(7, "VOCAL ", 1));
    ASSERT_NO_FATAL_FAILURE(testsupport::RunAnUnansweredSet(9, "BASS  ", 1));
    CDeviceSettingDlg dialog;
    dialog.OnDblclkList(RowOf(dialog, 7));
    dialog.OnDblclkList(RowOf(dialog, 9));
    ASSERT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Do you delete the device?", "Do you delete the device?"}));
    // Both Deletes must be pending before the lock is taken, or the tick under the lock would test
    // nothing.
    ASSERT_TRUE(TheLinkExchanges().Deleting(1) && TheLinkExchanges().Deleting(2)) << "a Delete did not wait";

    testsupport::HeldDatabaseLock otherProgram{m_file.path()};
    // Holds the write lock on the same file from outside, so the tick at 343 tries both Deletes
    // and cannot store them. Device1 keeps 3 rows, both stay pending and the list keeps 3 rows.
    ASSERT_NO_FATAL_FAILURE(otherProgram.Take());
    RaiseConfirmation(Confirmation::SettingDone, 7);
    RaiseConfirmation(Confirmation::SettingDone, 9);
    clock.AdvanceMs(CDeviceSettingDlg::SETTINGS_TIMER_MS);
    dialog.OnTimer(CDeviceSettingDlg::SETTINGS_TIMER);
    ASSERT_EQ(g_database.GetRecordSet("select * from Device1")->RecordCount(), 3) << "stored with the lock held";
    ASSERT_TRUE(TheLinkExchanges().Deleting(1) && TheLinkExchanges().Deleting(2)) << "a Delete is no longer tried";
    ASSERT_EQ(dialog.DeviceList()->topLevelItemCount(), 3);

    ASSERT_NO_FATAL_FAILURE(otherProgram.Release());
    // The frame count is taken before the tick, so only frames sent after the lock is released are
    // compared.
    const std::size_t before = sent.Frames().size();
    clock.AdvanceMs(CDeviceSettingDlg::SETTINGS_TIMER_MS);
    // With the lock gone, a single tick stores both Deletes.
    dialog.OnTimer(CDeviceSettingDlg::SETTINGS_TIMER);

    std::vector<std::string> serials;
    for (RecordsetPtr rows = g_database.GetRecordSet("select SerialID from Device1"); rows && !rows->IsEOF();
         rows->MoveNext()) {
        // Only row {3, 2, "Keys"} remains. Its SerialID is 3, the first field, while its receiver
        // ID is 2.
        serials.push_back(rows->GetText("SerialID"));
    }
    EXPECT_EQ(serials, std::vector<std::string>{"3"}) << "Device1 kept a receiver whose Delete was stored";
    {
        SharedTablesLock lock;
        std::vector<int> table;
        for (int i = 0; i < g_deviceCount; ++i) table.push_back(g_deviceTable[i].id);
        EXPECT_EQ(table, std::vector<int>{2}) << "the device table kept a receiver whose Delete was stored";
    }
    const std::vector<std::string> frames = sent.Frames();
    const int kept[] = {2};
    // That tick sends exactly one new frame: a port list built from kept, which names only
    // receiver 2.
    EXPECT_EQ(std::vector<std::string>(frames.begin() + static_cast<std::ptrdiff_t>(before), frames.end()),
              std::vector<std::string>{BuildPortListFrame(1, kept)})
        << "the report lists that followed still named a receiver whose Delete was stored";
    EXPECT_EQ(RowOf(dialog, 7), nullptr) << "the row stayed after its Delete was stored";
    EXPECT_EQ(RowOf(dialog, 9), nullptr) << "the row stayed after its Delete was stored";
    EXPECT_NE(RowOf(dialog, 2), nullptr);
    EXPECT_EQ(dialog.DeviceList()->topLevelItemCount(), 1);
    EXPECT_FALSE(TheLinkExchanges().Deleting(1) || TheLinkExchanges().Deleting(2));
    // Only the two confirmation boxes were shown; a Delete that waited and was stored raises no
    // failure box.
    EXPECT_EQ(m_boxes.Count(), 2u) << "a Delete that was stored was told as not deleted";
}

// Enter is the dialog's OK: it ends the dialog from any control and never
// presses the selector that has the focus.
TEST_F(DeviceSettingDlgTest, EnterEndsTheDialogAndPressesNoSelector) {
    AddRows({{1, 7, "Vocal", "A", 0, 1}});
    CDeviceSettingDlg dialog;
    bool clicked = false;
    QObject::connect(dialog.RxidSelector(), &QPushButton::clicked, [&] { clicked = true; });
    // The lambda is handed to ModalDriver so that the click and the key arrive while DoModal runs.
    testsupport::ModalDriver driver([&] {
        dialog.OnClickList(RowOf(dialog, 7));
        dialog.RxidSelector()->setFocus();
        controltest::Key(dialog.RxidSelector(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(clicked);
    // In a Qt dialog, Enter presses the default button. The selector with the focus must not have
    // become the default, so Enter reaches the dialog's OK instead.
    EXPECT_FALSE(dialog.RxidSelector()->isDefault());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The template is 418 x 374 dialog units; the list runs down to 5 pixels
// above the bottom.
TEST_F(DeviceSettingDlgTest, TakesItsTemplateSize) {
    CDeviceSettingDlg dialog;
    EXPECT_EQ(dialog.size(), platform::DialogUnitSize(418, 374));
    // In Qt, geometry().bottom() is top plus height minus 1, so a bottom of height - 6 leaves
    // exactly 5 pixels below the list.
    EXPECT_EQ(dialog.DeviceList()->geometry().bottom(), dialog.height() - 6);
}

}  // namespace
