// Device Setting at the keyboard and with the mouse: the list highlights the
// receiver the controls show (none after a delete or a click beside the
// rows), nothing changes while none is selected, and Tab walks the form from
// top to bottom.

#include "app/CDeviceDatabase.h"
#include "devices/CDeviceSettingDlg.h"
#include "link/LinkExchanges.h"
#include "link/ReplyDispatcher.h"
#include "platform/PlatformConstants.h"
#include "tests/devices/DeviceDatabaseFixture.h"
#include "tests/devices/widgets/DeviceDialogTestSupport.h"
#include "tests/support/HeldOpenClose.h"
#include "tests/support/RecordingEffects.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"
#include "tools/testpeer/ReplyBuilders.h"
#include "ui/CLimitRichEdit.h"
#include "ui/CNumEdit.h"
#include "ui/CSkinButton.h"
#include "ui/CSpinEdit.h"

#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using devtest::Items;

class DeviceSettingSelectionTest : public devtest::DefaultDatabaseFixture {
protected:
    void SetUp() override {
        devtest::DefaultDatabaseFixture::SetUp();
        // Receivers 2, 7 and 9 are called Bass, Vocal and Drums. Rows are looked up by the second
        // value, and the cases below treat 2 as the row above 7 and 9 as the row below it.
        AddRows({{1, 2, "Bass", "A"}, {2, 7, "Vocal", "A"}, {3, 9, "Drums", "A"}});
    }
    static QTreeWidgetItem* RowOf(CDeviceSettingDlg& dialog, int id) {
        // The match is exact on the whole text of column 0, so 7 never finds 17. It returns null
        // when no row carries the ID, which is how the tests see that a row has left the list.
        const auto rows = dialog.DeviceList()->findItems(QString::number(id), Qt::MatchExactly, 0);
        return rows.isEmpty() ? nullptr : rows.front();
    }
    // The IDs of the rows the list highlights.
    static std::vector<int> Highlighted(CDeviceSettingDlg& dialog) {
        std::vector<int> ids;
        // Each highlighted row's column 0 is read back as an int. No selection gives an empty
        // vector, which the tests use to mean "nothing highlighted".
        for (const QTreeWidgetItem* row : dialog.DeviceList()->selectedItems()) ids.push_back(row->text(0).toInt());
        return ids;
    }
};

TEST_F(DeviceSettingSelectionTest, AfterADeleteNoRowIsHighlightedConfirmedOrNot) {
    // The cancelled case must run first. A confirmed delete removes receiver 7 from the database,
    // and the next pass's fresh dialog reads the database, so its RowOf(7) would return null.
    const struct {
        const char* what;
        int answer;
        int rowsLeft;
    } cases[] = {{"cancelled", IDCANCEL, 3}, {"confirmed", IDOK, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDeviceSettingDlg dialog;
        dialog.OnClickList(RowOf(dialog, 7));
        EXPECT_EQ(Highlighted(dialog), std::vector<int>{7});
        // This queues the answer for the delete question that the double-click below raises.
        // rowsLeft then gives 3 rows when cancelled and 2 when confirmed.
        m_boxes.AnswerNext({c.answer});
        dialog.OnDblclkList(RowOf(dialog, 7));
        EXPECT_EQ(dialog.DeviceList()->topLevelItemCount(), c.rowsLeft);
        // -1 is the dialog's value for "no receiver shown", whatever the answer was.
        EXPECT_EQ(dialog.SelectedId(), -1);
        EXPECT_TRUE(Highlighted(dialog).empty()) << "the list shows the receiver the controls show: none";
        EXPECT_EQ(dialog.DeviceList()->currentItem(), nullptr);
        // The RXID selector is checked as disabled only after a confirmed delete; the cancelled
        // case does not check it.
        if (c.answer == IDOK) {
            EXPECT_FALSE(dialog.RxidSelector()->isEnabled());
        }
        // The next row is picked only by a click.
        dialog.OnClickList(RowOf(dialog, 9));
        EXPECT_EQ(dialog.SelectedId(), 9);
        EXPECT_EQ(Highlighted(dialog), std::vector<int>{9});
        EXPECT_EQ(dialog.NameEdit()->text(), "Drums");
        // A click restores the whole form: the ID, the highlight, the name and an enabled
        // selector.
        EXPECT_TRUE(dialog.RxidSelector()->isEnabled());
    }
}

// A Delete that waited behind its receiver's setting is stored when the
// answer comes, and its row leaves every open list: a list highlights the
// receiver its form shows then, and no other row takes the deleted one's
// highlight.
TEST_F(DeviceSettingSelectionTest, WhenAWaitingDeleteIsStoredARowIsHighlightedOnlyIfTheFormShowsIt) {
    const struct {
        const char* what;
        // shownAfter is the RXID the form must still show once row 7 is gone, or -1 for none. Only
        // a dialog showing 7 itself, or nothing, ends up empty.
        int clicked;  // -1: none
        int shownAfter;
    } cases[] = {
        {"the form shows the deleted receiver", 7, -1},
        {"the form shows the receiver above it", 2, 2},
        {"the form shows the receiver below it", 9, 9},
        {"the form shows none", -1, -1},
    };
    // With a manual clock, nothing times out while the test sets up. Time moves only when
    // AdvanceMs is called.
    testsupport::ScopedManualClock clock;
    testsupport::RecordedCommands sent;
    // This leaves a setting for receiver 7 unanswered, so the double-click's Delete below has to
    // wait behind it rather than being stored at once.
    ASSERT_NO_FATAL_FAILURE(testsupport::RunAnUnansweredSet(7, "VOCAL ", 0));
    CDeviceSettingDlg confirming;
    confirming.OnDblclkList(RowOf(confirming, 7));
    ASSERT_TRUE(TheLinkExchanges().Deleting(2)) << "the Delete did not wait for the setting";
    // The dialogs are opened after the Delete is queued but before it is stored, each with its own
    // selection. They are held by pointer so that every one stays open until the timer ticks.
    std::vector<std::unique_ptr<CDeviceSettingDlg>> dialogs;
    for (const auto& c : cases) {
        dialogs.push_back(std::make_unique<CDeviceSettingDlg>());
        if (c.clicked >= 0) dialogs.back()->OnClickList(RowOf(*dialogs.back(), c.clicked));
    }

    // The setting's confirmation releases the waiting Delete. One timer period of clock time then
    // lets each dialog's tick see that the row is gone.
    RaiseConfirmation(Confirmation::SettingDone, 7);
    clock.AdvanceMs(CDeviceSettingDlg::SETTINGS_TIMER_MS);
    confirming.OnTimer(CDeviceSettingDlg::SETTINGS_TIMER);
    EXPECT_TRUE(Highlighted(confirming).empty()) << "the dialog that confirmed the Delete";
    // cases and dialogs are parallel arrays: dialog i was clicked as cases[i] says.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        CDeviceSettingDlg& dialog = *dialogs[i];
        dialog.OnTimer(CDeviceSettingDlg::SETTINGS_TIMER);
        // This is an ASSERT, so a row that survives ends the whole test here. The later cases are
        // not checked against a list that still has the row.
        ASSERT_EQ(RowOf(dialog, 7), nullptr) << "the row stayed after its Delete was stored";
        EXPECT_EQ(dialog.SelectedId(), cases[i].shownAfter);
        // An empty highlight is expected for -1; otherwise exactly the one shown RXID is expected.
        const std::vector<int> expected =
            cases[i].shownAfter < 0 ? std::vector<int>{} : std::vector<int>{cases[i].shownAfter};
        EXPECT_EQ(Highlighted(dialog), expected) << "the list highlights what the form does not show";
        QTreeWidgetItem* current = dialog.DeviceList()->currentItem();
        // A null current item is mapped to -1, so the current item must agree with the form as
        // strictly as the highlight does.
        EXPECT_EQ(current != nullptr ? current->text(0).toInt() : -1, cases[i].shownAfter);
        // The selector is enabled exactly when the form shows a receiver.
        EXPECT_EQ(dialog.RxidSelector()->isEnabled(), cases[i].shownAfter >= 0);
    }
}

TEST_F(DeviceSettingSelectionTest, ARowReachedWithTheKeysIsTheReceiverTheControlsShow) {
    CDeviceSettingDlg dialog;
    dialog.OnClickList(RowOf(dialog, 2));
    QTreeWidget* list = dialog.DeviceList();
    // The list needs focus so that the key event reaches it.
    list->setFocus();
    // Down from the row for 2 reaches 7. The form must then follow the keyboard just as it follows
    // a click: name, RXID and SelectedId.
    controltest::Key(list, Qt::Key_Down);
    EXPECT_EQ(Highlighted(dialog), std::vector<int>{7});
    EXPECT_EQ(dialog.SelectedId(), 7);
    EXPECT_EQ(dialog.NameEdit()->text(), "Vocal");
    EXPECT_EQ(devtest::Shown(dialog.RxidSelector()), "7");
}

TEST_F(DeviceSettingSelectionTest, WithNoReceiverSelectedTheSelectorsAndTheTimerChangeNothing) {
    CDeviceSettingDlg dialog;
    dialog.OnClickList(RowOf(dialog, 7));
    // The frequency and channel list are recorded while 7 is shown; after the selection is
    // cleared, both must stay exactly as they were.
    const float frequency = dialog.FrequencyEdit()->GetValue();
    const QStringList channels = Items(dialog.ChannelSelector());
    // The Set button is checked as enabled before the test starts, so that its later check shows
    // the tick left it that way.
    ASSERT_TRUE(dialog.SetButton()->isEnabled());

    // A null item stands for a click beside the rows, which clears the selection.
    dialog.OnClickList(nullptr);  // beside the rows
    EXPECT_EQ(dialog.SelectedId(), -1);
    EXPECT_TRUE(Highlighted(dialog).empty());
    // The selector is moved first and then the same index is sent, so the selector and the message
    // agree as they would after a real pick.
    dialog.ChannelSelector()->SetCurSel(3);
    dialog.OnMessage(WM_DROPDOWN_SELCHANGE, CDeviceSettingDlg::IDL_CHANNEL, 3);
    EXPECT_FLOAT_EQ(dialog.FrequencyEdit()->GetValue(), frequency);
    dialog.GroupSelector()->SetCurSel(2);
    dialog.OnMessage(WM_DROPDOWN_SELCHANGE, CDeviceSettingDlg::IDL_GROUP, 2);
    // A group change would refill the channel list if a receiver were shown; with none shown, the
    // items must stay the same.
    EXPECT_EQ(Items(dialog.ChannelSelector()), channels);
    EXPECT_FLOAT_EQ(dialog.FrequencyEdit()->GetValue(), frequency);
    dialog.OnTimer(CDeviceSettingDlg::SETTINGS_TIMER);
    EXPECT_TRUE(dialog.SetButton()->isEnabled());
    EXPECT_TRUE(dialog.SyncButton()->isEnabled());
}

TEST_F(DeviceSettingSelectionTest, TabWalksTheFormFromTopToBottom) {
    CDeviceSettingDlg dialog;
    // This is the expected order of the Tab stops, from the list at the top to the buttons at the
    // bottom.
    const std::vector<QWidget*> form = {
        dialog.DeviceList(),     dialog.RxidSelector(),   dialog.NameEdit(),       dialog.FrequencyEdit(),
        dialog.ChannelSelector(), dialog.GroupSelector(), dialog.ModeSelector(),  dialog.SquelchSelector(),
        dialog.BandSelector(),   dialog.RxLockButton(),   dialog.TxLockButton(),  dialog.PortSelector(),
        dialog.SetButton(),      dialog.SyncButton()};
    // Where each control of the form comes in the focus chain from the list;
    // the frequency entry's own field stands for it.
    std::vector<QWidget*> chain;
    // The chain is walked from the list until it comes back to the list or ends in null, so a
    // broken chain cannot loop forever.
    QWidget* widget = dialog.DeviceList();
    do {
        QWidget* control = widget;
        // The frequency control holds a CNumEdit as its child, which is the widget that actually
        // takes focus. That child is mapped back to the control listed in form.
        if (qobject_cast<CNumEdit*>(widget) != nullptr) control = dialog.FrequencyEdit();
        // Only form controls, each at its first appearance, are kept, so labels and repeated stops
        // do not disturb the comparison.
        if (std::find(form.begin(), form.end(), control) != form.end() &&
            std::find(chain.begin(), chain.end(), control) == chain.end())
            chain.push_back(control);
        widget = widget->nextInFocusChain();
    } while (widget != dialog.DeviceList() && widget != nullptr);
    // Whole-vector equality means a control missing from the chain fails as surely as one out of
    // order.
    EXPECT_EQ(chain, form);
}

TEST_F(DeviceSettingSelectionTest, TheFrequencyEntrysValueIsReplacedAfterCtrlA) {
    SetUnitAnswered(true);
    ChannelStatus& status = devtest::AddAnsweredReceiver(4, "Keys", kBandA);
    // With mode 1 the entry is open; the ASSERT on isEnabled below relies on this.
    status.mode = 1;  // a direct frequency: the entry is open
    status.online = 1;
    status.frequencyKhz = 480000.0f;
    CDeviceSettingDlg dialog;
    dialog.OnClickList(RowOf(dialog, 4));
    auto* edit = dialog.FrequencyEdit()->findChild<CNumEdit*>();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled());
    // With the cursor at the start, typing without a working select-all would put the digits in
    // front of the old text instead of replacing it.
    edit->setCursorPosition(0);
    // QChar(1) is the control character that Ctrl+A produces, sent along with the key as a real
    // keyboard would send it.
    controltest::Key(edit, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    controltest::Type(edit, "495.5");
    EXPECT_EQ(edit->text(), "495.5");
    // The control's value must match the typed text, so 495.5 typed gives 495.5.
    EXPECT_FLOAT_EQ(dialog.FrequencyEdit()->GetValue(), 495.5f);
}

// Each row is its receiver's from the moment it is listed: the unit's moves
// decoded after the dialog's last tick, before the rows are renamed, change
// neither the receiver a double-click deletes nor the one a click shows.
TEST_F(DeviceSettingSelectionTest, ARowActsOnItsReceiverThoughTheUnitMovedItBeforeTheRowWasRenamed) {
    const struct {
        const char* what;
        std::vector<testpeer::RxidChangeReply> replies;
        // These are the Device1 rows left after Vocal's row is deleted, written "Name at ID" and
        // sorted as text.
        std::vector<std::string> keptAfterDelete;  // Device1's "Name at ID"
    } cases[] = {
        {"Vocal moved from 7 to 12", {{7, 12, 0}}, {"Bass at 2", "Drums at 9"}},
        {"and Drums from 9 onto 7", {{7, 12, 0}, {9, 7, 0}}, {"Bass at 2", "Drums at 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is run twice, once with a click and once with a delete, on a freshly restored
        // table.
        for (const bool deleting : {false, true}) {
            // The table is rebuilt because a deleting pass removed one row. The earlier boxes are
            // cleared so that Texts() holds only this pass's question.
            m_file.Run("delete from Device1;");
            AddRows({{1, 2, "Bass", "A"}, {2, 7, "Vocal", "A"}, {3, 9, "Drums", "A"}});
            m_boxes.Clear();
            CDeviceSettingDlg dialog;
            // A single tick lists the rows before the replies arrive, so the moves are decoded
            // after the dialog's last tick.
            dialog.OnTimer(CDeviceSettingDlg::SETTINGS_TIMER);
            linktest::RecordingEffects effects;
            ReplyDispatcher dispatcher(effects);
            // Each reply goes through the decoder as a built frame. In the second case Drums then
            // takes ID 7, the number Vocal's row still shows.
            for (const auto& reply : c.replies) dispatcher.DispatchReply(testpeer::BuildFrame(reply));
            ASSERT_NE(RowOf(dialog, 7), nullptr);
            // This proves the row was not renamed, so the click or double-click acts on a row that
            // still reads 7 and Vocal.
            ASSERT_EQ(RowOf(dialog, 7)->text(2), "Vocal") << "the row was renamed before the test double-clicked it";
            if (deleting) {
                dialog.OnDblclkList(RowOf(dialog, 7));
                EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Do you delete the device?"});
                std::vector<std::string> kept;
                for (RecordsetPtr row = g_database.GetRecordSet("select Name, ID from Device1 order by ID");
                     row && !row->IsEOF(); row->MoveNext()) {
                    kept.push_back(row->GetText("Name") + " at " + row->GetText("ID"));
                }
                // Sorting the strings makes the comparison independent of the query's numeric
                // order; the expected vectors are in text order.
                std::sort(kept.begin(), kept.end());
                // Drums is kept even when it now sits at 7. The row removed is Vocal's, whatever
                // ID Vocal has moved to.
                EXPECT_EQ(kept, c.keptAfterDelete) << "the Delete went by the RXID the row showed";
            } else {
                dialog.OnClickList(RowOf(dialog, 7));
                EXPECT_EQ(dialog.NameEdit()->text(), "Vocal");
                // The form shows Vocal at its new ID 12, not the 7 printed on the row.
                EXPECT_EQ(devtest::Shown(dialog.RxidSelector()), "12");
                EXPECT_EQ(dialog.SelectedId(), 12);
                // The next tick renames the row, and the form stays with it.
                dialog.OnTimer(CDeviceSettingDlg::SETTINGS_TIMER);
                // After the tick the row carries 12, and the selection has stayed on Vocal rather
                // than moving to whatever now holds 7.
                ASSERT_NE(RowOf(dialog, 12), nullptr);
                EXPECT_EQ(RowOf(dialog, 12)->text(2), "Vocal");
                EXPECT_EQ(dialog.SelectedId(), 12);
                EXPECT_EQ(devtest::Shown(dialog.RxidSelector()), "12");
            }
        }
    }
}

}  // namespace
