// Device Setting's receiver list follows the RXID moves the link has stored,
// each of them in order, also several between two ticks of its timer.

#include "app/CDeviceDatabase.h"
#include "devices/DeviceSettingActions.h"
#include "link/LinkFlags.h"
#include "link/ReplyDispatcher.h"
#include "platform/Clock.h"
#include "tests/devices/DeviceDatabaseFixture.h"
#include "tests/support/RecordingEffects.h"
#include "tests/support/RecordingTransport.h"
#include "tools/testpeer/ReplyBuilders.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using testpeer::RxidChangeReply;

class DeviceSettingListTest : public devtest::DeviceDatabaseFixture {
protected:
    // Receivers 5 and 7 online, in the tables and in Device1; the list shows them.
    void Fresh() {
        testsupport::ResetSharedState();
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        m_file.Run("delete from Device1;");
        AddRows({{105, 5, "R5"}, {107, 7, "R7"}});
        for (const int id : {5, 7}) {
            ChannelStatus& status = devtest::AddAnsweredReceiver(id, "R" + std::to_string(id), 1);
            SharedTablesLock lock;
            g_deviceTable[g_deviceCount - 1].serialId = 100 + id;
            status.online = 1;
            g_onlineReceivers.Append(id);
        }
        m_list = {{5, "R5"}, {7, "R7"}};
    }

    // The rows the list shows after applying what one tick reports, as the
    // dialog applies them: in order, each to the row showing its old RXID.
    std::vector<std::string> ListAfterTick(DeviceSettingActions& actions) {
        const TimerOutcome outcome = actions.OnTimer();
        for (const ListRowUpdate& update : outcome.rows) {
            for (auto& row : m_list) {
                if (row.first == update.fromId) row = {update.id, update.name};
            }
        }
        std::vector<std::string> shown;
        for (const auto& row : m_list) shown.push_back(std::to_string(row.first) + " " + row.second);
        return shown;
    }

    platform::ManualClock m_clock;
    platform::ScopedClock m_clockScope{m_clock};
    testsupport::RecordedCommands m_sent;
    linktest::RecordingEffects m_effects;
    ReplyDispatcher m_dispatcher{m_effects};
    DeviceSettingModel m_model;
    std::vector<std::pair<int, std::string>> m_list;
};

TEST_F(DeviceSettingListTest, TheListFollowsEveryStoredMoveInOrder) {
    const struct {
        const char* what;
        std::vector<RxidChangeReply> replies;
        std::vector<std::string> shown;
    } cases[] = {
        {"one forced move", {{5, 10, 0}}, {"10 R5", "7 R7"}},
        {"one guarded move", {{5, 10, 1}}, {"10 R5", "7 R7"}},
        {"two moves of one receiver in one tick", {{5, 10, 0}, {10, 11, 0}}, {"11 R5", "7 R7"}},
        {"two receivers trading places through a free RXID", {{5, 20, 1}, {7, 5, 1}, {20, 7, 1}}, {"7 R5", "5 R7"}},
        {"a move the unit repeats", {{5, 10, 0}, {5, 10, 0}}, {"10 R5", "7 R7"}},
        {"a refused move onto a taken RXID", {{5, 7, 0}}, {"5 R5", "7 R7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        DeviceSettingActions actions(m_model, TheLinkExchanges());
        for (const RxidChangeReply& reply : c.replies) m_dispatcher.DispatchReply(testpeer::BuildFrame(reply));
        EXPECT_EQ(ListAfterTick(actions), c.shown);
        EXPECT_EQ(ListAfterTick(actions), c.shown) << "a later tick repeats nothing";
        // The list agrees with the tables.
        SharedTablesLock lock;
        EXPECT_EQ(std::to_string(g_deviceTable[0].id) + " R5", c.shown[0]);
        EXPECT_EQ(std::to_string(g_deviceTable[1].id) + " R7", c.shown[1]);
    }
}

// The form shows the receiver selected: when the unit moves it, the form's
// RXID follows, so that SETTING acts on it under its new RXID.
TEST_F(DeviceSettingListTest, TheSelectionFollowsTheSelectedReceiversMoves) {
    const struct {
        const char* what;
        std::vector<RxidChangeReply> replies;
        int selectedAfter;
        std::optional<int> reported;
    } cases[] = {
        {"the selected receiver moved", {{5, 10, 0}}, 10, 10},
        {"moved twice in one tick", {{5, 10, 0}, {10, 11, 0}}, 11, 11},
        {"another receiver moved", {{7, 12, 0}}, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        m_model.Select(5);
        DeviceSettingActions actions(m_model, TheLinkExchanges());
        for (const RxidChangeReply& reply : c.replies) m_dispatcher.DispatchReply(testpeer::BuildFrame(reply));
        const TimerOutcome outcome = actions.OnTimer();
        EXPECT_EQ(m_model.SelectedId(), c.selectedAfter) << "the form kept the receiver's old RXID";
        EXPECT_EQ(outcome.selectedMovedTo, c.reported);
    }
}

// A Delete removes the receiver the row was listed for, also when the unit's
// 'P' was decoded after the dialog's last tick, so that the row still shows
// the old RXID: the receiver has moved away, and another one may have moved
// onto the RXID the row shows.
TEST_F(DeviceSettingListTest, ADeleteRemovesTheReceiverOfTheRowDoubleClickedThoughTheUnitMovedItSinceTheLastTick) {
    const struct {
        const char* what;
        std::vector<RxidChangeReply> replies;  // decoded between the tick and the double-click
        std::vector<std::string> kept;         // Device1's "serial at ID" after the Delete
        std::vector<int> tableIds;
    } cases[] = {
        {"no move", {}, {"107 at 7"}, {7}},
        {"the receiver moved away", {{5, 10, 0}}, {"107 at 7"}, {7}},
        {"another receiver moved onto the RXID shown", {{5, 10, 0}, {7, 5, 0}}, {"107 at 5"}, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        m_boxes.Clear();
        DeviceSettingActions actions(m_model, TheLinkExchanges());
        ListAfterTick(actions);
        const std::vector<DeviceListRow> rows = m_model.ListRows();
        ASSERT_EQ(rows.front().id, 5);
        const ListedReceiver doubleClicked{rows.front().id, rows.front().serialId};
        for (const RxidChangeReply& reply : c.replies) m_dispatcher.DispatchReply(testpeer::BuildFrame(reply));

        EXPECT_TRUE(actions.Delete(doubleClicked));
        EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Do you delete the device?"});
        std::vector<std::string> kept;
        for (RecordsetPtr row = g_database.GetRecordSet("select SerialID, ID from Device1 order by SerialID");
             row && !row->IsEOF(); row->MoveNext()) {
            kept.push_back(row->GetText("SerialID") + " at " + row->GetText("ID"));
        }
        EXPECT_EQ(kept, c.kept) << "Device1 kept the receiver double-clicked or lost another";
        SharedTablesLock lock;
        std::vector<int> tableIds;
        for (int i = 0; i < g_deviceCount; ++i) tableIds.push_back(g_deviceTable[i].id);
        EXPECT_EQ(tableIds, c.tableIds);
        EXPECT_EQ(g_onlineReceivers.count, 1u);
        EXPECT_TRUE(g_onlineReceivers.Contains(c.tableIds.front()));
    }
}

// A row whose receiver is neither in the tables nor in Device1 any more
// deletes nothing, and the operator is told so instead of being asked.
TEST_F(DeviceSettingListTest, ADeleteOfARowWhoseReceiverIsGoneAsksNothingAndSaysSo) {
    Fresh();
    DeviceSettingActions actions(m_model, TheLinkExchanges());
    const ListedReceiver gone{5, 105};
    m_file.Run("delete from Device1 where SerialID=105;");
    {
        SharedTablesLock lock;
        RemoveDeviceEntryAt(0);
    }
    EXPECT_FALSE(actions.Delete(gone));
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Receiver 5 is no longer in the list; nothing was deleted."});
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceCount, 1);
    EXPECT_EQ(g_deviceTable[0].serialId, 107);
}

// SETTING pressed after the unit's move was stored but before the tick that
// shows it acts on no receiver: the form's RXID is no longer the selected
// receiver's, and may be another's. The operator is told where it is now.
TEST_F(DeviceSettingListTest, SettingBeforeTheTickThatShowsAStoredMoveSetsNoReceiverAndSaysWhereItIs) {
    const struct {
        const char* what;
        std::vector<RxidChangeReply> replies;
    } cases[] = {
        {"the receiver moved away", {{5, 10, 0}}},
        {"another receiver moved onto the RXID shown", {{5, 10, 0}, {7, 5, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        DeviceSettingActions actions(m_model, TheLinkExchanges());
        ListAfterTick(actions);
        m_model.Select(ListedReceiver{5, 105});
        for (const RxidChangeReply& reply : c.replies) m_dispatcher.DispatchReply(testpeer::BuildFrame(reply));
        m_boxes.Clear();
        m_sent.Clear();
        SetInputs inputs;
        inputs.name = "NEW";
        inputs.rxidText = "5";
        inputs.rxidIndex = 5;
        EXPECT_EQ(actions.Set(inputs), SetOutcome::NoDevice);
        EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Receiver 5 has moved to RXID 10; nothing was sent."});
        for (const std::string& frame : m_sent.Frames()) {
            EXPECT_FALSE(frame.starts_with("%K") || frame.starts_with("%N")) << frame;
        }
        EXPECT_FALSE(g_settingsBusy);
        ListAfterTick(actions);
        EXPECT_EQ(m_model.SelectedId(), 10) << "the next tick shows the receiver where it is";
    }
}

}  // namespace
