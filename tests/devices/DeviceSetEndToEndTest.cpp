// Set against the test peer over loopback: the receiver is renamed and
// renumbered, the peer's receiver takes the new name and RXID, and Device1
// and Color follow once the receiver confirms the move.

#include "devices/DeviceSettingActions.h"
#include "link/LinkFlags.h"
#include "tests/support/ClockFollower.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/LockWaits.h"
#include "tests/support/PeerLinkFixture.h"
#include "tests/support/TimedCloseTicks.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>

namespace {

// Receiver 3's row as the Device Setting list shows it: serial 1 in Device1.
constexpr ListedReceiver kReceiver3{3, 1};

// What the peer's receiver holds after the program's commands.
struct PeerReceiver {
    int rxid = 3;
    std::string name = "OLD   ";
};

class DeviceSetEndToEndTest : public linktest::PeerLinkFixture {
protected:
    void SetUp() override {
        PeerLinkFixture::SetUp();
        m_peer.SetResponder('D', [this](const std::string&) {
            if (!m_answerStatus.load()) return std::vector<std::string>{};
            testpeer::StatusReply status;
            status.rxid = Receiver().rxid;
            status.name = Receiver().name;
            return std::vector<std::string>{testpeer::BuildFrame(status)};
        });
        m_peer.SetResponder('N', [this](const std::string& frame) {
            std::lock_guard lock(m_mutex);
            m_receiver.name = frame.substr(6, 6);
            return std::vector<std::string>{};
        });
        m_peer.SetResponder('C', [this](const std::string&) {
            if (!m_answerSetting.load()) return std::vector<std::string>{};
            return std::vector<std::string>{testpeer::BuildFrame(testpeer::SettingDoneReply{Receiver().rxid, 0, 0})};
        });
        m_peer.SetResponder('I', [this](const std::string& frame) {
            if (!m_answerMove.load()) return std::vector<std::string>{};
            const int oldRxid = std::atoi(frame.substr(4, 2).c_str());
            const int newRxid = std::atoi(frame.substr(6, 2).c_str());
            {
                std::lock_guard lock(m_mutex);
                m_receiver.rxid = newRxid;
            }
            return std::vector<std::string>{testpeer::BuildFrame(testpeer::RxidChangeReply{oldRxid, newRxid, 0})};
        });
    }

    PeerReceiver Receiver() {
        std::lock_guard lock(m_mutex);
        return m_receiver;
    }

    std::vector<std::string> Column(const std::string& sql, const std::string& column) {
        std::vector<std::string> values;
        for (RecordsetPtr rows = g_database.GetRecordSet(sql); rows && !rows->IsEOF(); rows->MoveNext()) {
            values.push_back(rows->GetText(column));
        }
        return values;
    }

    // Receiver 3 (serial 1) is in Device1, with a strip colour when asked, and
    // the link is up with it answered.
    void LinkReceiver3(bool withColour) {
        AddRows({{1, 3, "OLD", "A1", 0}});
        if (withColour) m_file.Run("insert into Color (ID, Color) values (3, 4242);");
        Connect();
        ASSERT_TRUE(testsupport::PumpUntil([] { return Answered(3); }, kWaitMs));
    }

    // SETTING from a Device Setting dialog that closes at once.
    void SetFromADialogThatClosesAtOnce();

    // The serials Device1 holds for the ID, and its colours.
    std::vector<std::string> SerialsAt(int id) {
        return Column("select SerialID from Device1 where ID=" + std::to_string(id), "SerialID");
    }
    // The link's table holds serial 1 under this RXID.
    static bool TableEntryOfSerial1Is(int id) {
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) {
            if (g_deviceTable[i].serialId == 1) return g_deviceTable[i].id == id;
        }
        return false;
    }
    std::vector<std::string> ColoursAt(int id) {
        return Column("select Color from Color where ID=" + std::to_string(id), "Color");
    }

    // Ticks the link and the dialog's timer on the clock following real
    // time until done holds.
    bool RunUntil(testsupport::ClockFollower& follower, DeviceSettingActions* actions,
                  const std::function<bool()>& done, int extraMsPerTick = 0) {
        return testsupport::PumpUntil([&] {
            follower.CatchUp();
            m_clock.AdvanceMs(extraMsPerTick);
            m_control.OnPendingActionTimer();
            if (actions != nullptr) actions->OnTimer();
            return done();
        }, kWaitMs);
    }

    // SETTING 3 -> 8 from a dialog that stays open, and half a second of
    // the link's and the dialog's ticks; setAt is when it was pressed.
    void SetAndRunHalfASecond(DeviceSettingModel& model, DeviceSettingActions& actions,
                              testsupport::ClockFollower& follower, std::int64_t& setAt);

    enum class Ending { Disconnect, Quit };
    void DeleteBehindAnUnansweredSetThenEndTheLink(Ending ending, int endAtMs);

    std::mutex m_mutex;
    PeerReceiver m_receiver;
    std::atomic<bool> m_answerStatus{true};
    std::atomic<bool> m_answerSetting{true};
    std::atomic<bool> m_answerMove{true};
    testsupport::HeldDatabaseLock m_otherProgram{m_file.path()};
    // Made before SetUp opens the program's database: every connection is seen.
    testsupport::LockWaits m_lockWaits;
};

// The Set both runs make: name "new1", RXID 8, direct frequency 480 MHz.
SetInputs RenameToNew1OnRxid8() {
    SetInputs inputs;
    inputs.name = "new1";
    inputs.rxidText = "8";
    inputs.rxidIndex = 8;
    inputs.modeIndex = 1;
    inputs.frequencyMHz = 480.0;
    return inputs;
}

void DeviceSetEndToEndTest::SetFromADialogThatClosesAtOnce() {
    DeviceSettingModel model;
    model.Select(3);
    DeviceSettingActions actions(model, TheLinkExchanges());
    ASSERT_EQ(actions.Set(RenameToNew1OnRxid8()), SetOutcome::Sent);
}

TEST_F(DeviceSetEndToEndTest, SetRenamesAndRenumbersAnAnsweredReceiver) {
    ASSERT_NO_FATAL_FAILURE(LinkReceiver3(true));

    DeviceSettingModel model;
    model.Select(3);
    DeviceSettingActions actions(model, TheLinkExchanges());
    ASSERT_EQ(actions.Set(RenameToNew1OnRxid8()), SetOutcome::Sent);

    // The dialog's clock follows real time: the paced queue keeps real gaps.
    testsupport::ClockFollower follower(m_clock);
    std::vector<ListRowUpdate> rows;
    const auto settled = [&] {
        follower.CatchUp();
        const TimerOutcome outcome = actions.OnTimer();
        rows.insert(rows.end(), outcome.rows.begin(), outcome.rows.end());
        // The receive thread stores the move in the database after it has
        // moved the tables: wait for both.
        return !rows.empty() && !m_boxes.Boxes().empty() &&
               Column("select ID from Device1 where SerialID=1", "ID") == std::vector<std::string>{"8"};
    };
    ASSERT_TRUE(testsupport::PumpUntil(settled, kWaitMs));

    EXPECT_EQ(Receiver().rxid, 8);
    EXPECT_EQ(Receiver().name, "NEW1  ");
    EXPECT_EQ(Received(BuildSetFrequencyFrame(3, "75300", 1, 1, 0)), 1);
    EXPECT_EQ(rows[0].fromId, 3);
    EXPECT_EQ(rows[0].id, 8);
    EXPECT_EQ(Column("select ID from Device1 where SerialID=1", "ID"), std::vector<std::string>{"8"});
    EXPECT_EQ(Column("select Color from Color where ID=8", "Color"), std::vector<std::string>{"4242"});
    EXPECT_TRUE(Column("select Color from Color where ID=3", "Color").empty());
    EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard), std::vector<std::string>{"Setting OK."});
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceTable[0].id, 8);
    EXPECT_EQ(g_linkData.status[8].rxid, 8);
}

TEST_F(DeviceSetEndToEndTest, ASetWhoseDialogClosesAtOnceStillSetsTheReceiverFully) {
    ASSERT_NO_FATAL_FAILURE(LinkReceiver3(false));
    ASSERT_NO_FATAL_FAILURE(SetFromADialogThatClosesAtOnce());  // closed before any gap has run out

    // Only the link's own timer ticks from here, on a clock following real time.
    testsupport::ClockFollower follower(m_clock);
    const auto settled = [&] {
        follower.CatchUp();
        m_control.OnPendingActionTimer();
        return !g_settingsBusy;
    };
    ASSERT_TRUE(testsupport::PumpUntil(settled, kWaitMs));
    // The flag drops once the last frame has left and the receiver answered;
    // the peer may still be reading that frame. It reads in order: once the
    // report lists that follow the setting are there, so is every frame of it.
    const std::string rxidFrame = BuildSetRxidFrame(3, 8, 0);
    std::vector<std::string> texts;
    const auto listsAfterTheMove = [&] {
        texts = m_peer.ReceivedTexts();
        const auto move = std::find(texts.begin(), texts.end(), rxidFrame);
        return std::any_of(move, texts.end(), [](const std::string& text) { return text.starts_with("%L"); });
    };
    ASSERT_TRUE(testsupport::PumpUntil(listsAfterTheMove, kWaitMs));
    const auto move = std::find(texts.begin(), texts.end(), rxidFrame);
    const auto stop = std::find(std::make_reverse_iterator(move), texts.rend(), BuildStopReportsFrame());
    ASSERT_NE(stop, texts.rend());
    EXPECT_TRUE(std::none_of(stop.base(), move, [](const std::string& text) { return text.starts_with("%L"); }))
        << "the reports stay stopped until the setting's last frame";
    EXPECT_EQ(Receiver().rxid, 8);
    EXPECT_EQ(Receiver().name, "NEW1  ");
    EXPECT_EQ(Received(BuildSetFrequencyFrame(3, "75300", 1, 1, 0)), 1);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "no window is left to tell";
}

void DeviceSetEndToEndTest::SetAndRunHalfASecond(DeviceSettingModel& model, DeviceSettingActions& actions,
                                                 testsupport::ClockFollower& follower, std::int64_t& setAt) {
    model.Select(3);
    ASSERT_EQ(actions.Set(RenameToNew1OnRxid8()), SetOutcome::Sent);
    setAt = m_clock.MonotonicMs();
    ASSERT_TRUE(RunUntil(follower, &actions, [&] { return m_clock.MonotonicMs() - setAt >= 500; }));
}

// The frames the peer received from the Set's first one on.
std::vector<std::string> FromTheSetOn(const std::vector<std::string>& texts) {
    const auto first = std::find(texts.begin(), texts.end(), BuildStopReportsFrame());
    return {first, texts.end()};
}

TEST_F(DeviceSetEndToEndTest, ADisconnectOneSecondAfterSettingLetsTheSetFinishBeforeTheStopFrame) {
    ASSERT_NO_FATAL_FAILURE(LinkReceiver3(false));
    ASSERT_NO_FATAL_FAILURE(SetFromADialogThatClosesAtOnce());
    // The link's timer ticks on a clock following real time; System >
    // Disconnect comes one second into the Set.
    testsupport::ClockFollower follower(m_clock);
    const std::int64_t setAt = m_clock.MonotonicMs();
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        follower.CatchUp();
        m_control.OnPendingActionTimer();
        return m_clock.MonotonicMs() - setAt >= 1000;
    }, kWaitMs));
    g_pendingAction = ACTION_DISCONNECT;
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        follower.CatchUp();
        m_control.OnPendingActionTimer();
        return !g_linkUp && Received(BuildStopReportsFrame()) == 2;
    }, kWaitMs));
    const std::vector<std::string> frames = FromTheSetOn(m_peer.ReceivedTexts());
    const std::vector<std::string> heads{"%K0211", "%N09", "%Z0D", "%C0B", "%I05", "%K0211"};
    ASSERT_EQ(frames.size(), heads.size());
    for (std::size_t i = 0; i < heads.size(); ++i) EXPECT_TRUE(frames[i].starts_with(heads[i])) << frames[i];
    EXPECT_EQ(frames[4], BuildSetRxidFrame(3, 8, 0));
    EXPECT_EQ(m_host.closingShown, 1);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "nothing was left half-set";
}

TEST_F(DeviceSetEndToEndTest, ADeleteConfirmedDuringASetThatMovesTheRxidDeletesTheReceiver) {
    ASSERT_NO_FATAL_FAILURE(LinkReceiver3(true));
    // A status answer for RXID 8 that came after the Delete would list the
    // receiver online again, as a unit's would.
    m_answerStatus = false;
    DeviceSettingModel model;
    model.Select(3);
    DeviceSettingActions actions(model, TheLinkExchanges());
    ASSERT_EQ(actions.Set(RenameToNew1OnRxid8()), SetOutcome::Sent);
    ASSERT_TRUE(actions.Delete(kReceiver3));

    testsupport::ClockFollower follower(m_clock);
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        follower.CatchUp();
        actions.OnTimer();
        SharedTablesLock lock;
        return g_deviceCount == 0;
    }, kWaitMs));
    EXPECT_EQ(ReceivedOnceRecorded(BuildSetRxidFrame(3, 8, 0)), 1) << "the Set went out whole first";
    EXPECT_TRUE(Column("select ID from Device1", "ID").empty());
    SharedTablesLock lock;
    EXPECT_FALSE(g_onlineReceivers.Contains(3));
    EXPECT_FALSE(g_onlineReceivers.Contains(8));
}

// The unit reports the move ('P') of a Set that a Disconnect one second in
// lets finish: the link's end waits for that report as for the 'H', and the
// move is stored whole, Device1 and Color together. A report that never
// comes is named in the box, with the rows left where they were.
TEST_F(DeviceSetEndToEndTest, TheUnitsMoveReportedWhileTheLinkEndsIsStoredWhole) {
    const struct {
        const char* what;
        bool reported;
    } cases[] = {{"reported after the RXID frame", true}, {"never reported", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(LinkReceiver3(true));
        // The unit's report comes when this test sends it.
        m_answerMove = false;
        ASSERT_NO_FATAL_FAILURE(SetFromADialogThatClosesAtOnce());
        testsupport::ClockFollower follower(m_clock);
        const std::int64_t setAt = m_clock.MonotonicMs();
        ASSERT_TRUE(RunUntil(follower, nullptr, [&] { return m_clock.MonotonicMs() - setAt >= 1000; }));
        g_pendingAction = ACTION_DISCONNECT;
        const std::string rxidFrame = BuildSetRxidFrame(3, 8, 0);
        ASSERT_TRUE(RunUntil(follower, nullptr, [&] { return Received(rxidFrame) == 1; }));
        ASSERT_TRUE(WaitUntilSent());
        // One more tick: the link had its chance to end without the report.
        RunUntil(follower, nullptr, [] { return true; });
        EXPECT_TRUE(m_control.Closing()) << "the link ended before the unit could report the move";
        if (c.reported) {
            ASSERT_TRUE(m_peer.Send(testpeer::RxidChangeReply{3, 8, 0}));
        }
        // The bound runs out quickly on the link's clock when nothing comes.
        ASSERT_TRUE(RunUntil(follower, nullptr, [&] { return !g_linkUp && !m_control.Closing(); },
                             c.reported ? 0 : 100));
        if (c.reported) {
            EXPECT_EQ(SerialsAt(8), std::vector<std::string>{"1"}) << "Device1 lost the unit's move";
            EXPECT_EQ(ColoursAt(8), std::vector<std::string>{"4242"}) << "Color lost the unit's move";
            EXPECT_TRUE(SerialsAt(3).empty());
            EXPECT_TRUE(ColoursAt(3).empty());
            EXPECT_TRUE(m_boxes.Boxes().empty());
        } else {
            EXPECT_EQ(SerialsAt(3), std::vector<std::string>{"1"});
            EXPECT_EQ(ColoursAt(3), std::vector<std::string>{"4242"});
            EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard),
                      std::vector<std::string>{"Receiver 3 may have moved to RXID 8; check it after the next Connect."});
        }
        // The next case starts from the same rows.
        m_file.Run("delete from Device1; delete from Color;");
        m_boxes.Clear();
        m_answerMove = true;
        m_peer.ClearReceived();
        std::lock_guard lock(m_mutex);
        m_receiver = PeerReceiver{};
    }
}

// The operator double-clicks receiver 3 half a second into a Set that moves
// it to 8; while the confirmation is up the unit moves it. OK deletes the
// receiver that was double-clicked, now under 8.
TEST_F(DeviceSetEndToEndTest, ADeleteConfirmedWhileTheUnitMovesTheReceiverDeletesTheOneDoubleClicked) {
    ASSERT_NO_FATAL_FAILURE(LinkReceiver3(true));
    m_answerStatus = false;  // no status answer lists it again after the Delete
    DeviceSettingModel model;
    DeviceSettingActions actions(model, TheLinkExchanges());
    testsupport::ClockFollower follower(m_clock);
    std::int64_t setAt = 0;
    ASSERT_NO_FATAL_FAILURE(SetAndRunHalfASecond(model, actions, follower, setAt));

    bool movedWhileShown = false;
    m_boxes.WhileShown([&](const testsupport::RecordedBox& box) {
        if (box.text != "Do you delete the device?") return;
        // The move is whole once the link's table has it too: it moves just after Device1.
        movedWhileShown = RunUntil(follower, &actions, [&] {
            return SerialsAt(8) == std::vector<std::string>{"1"} && TableEntryOfSerial1Is(8);
        });
    });
    ASSERT_TRUE(actions.Delete(kReceiver3));
    ASSERT_TRUE(movedWhileShown) << "the unit did not move the receiver while the box was up";
    ASSERT_FALSE(TableEntryOfSerial1Is(3));

    ASSERT_TRUE(RunUntil(follower, &actions, [] {
        SharedTablesLock lock;
        return g_deviceCount == 0;
    })) << "the receiver double-clicked was not deleted: its serials were not taken at the double-click";
    EXPECT_TRUE(Column("select ID from Device1", "ID").empty());
    SharedTablesLock lock;
    EXPECT_FALSE(g_onlineReceivers.Contains(3));
    EXPECT_FALSE(g_onlineReceivers.Contains(8));
}

// A Delete confirmed half a second into a Set the receiver never answers
// with 'H' waits behind it; the link's end, one second or two and a half
// seconds in, or quitting, still runs it.
void DeviceSetEndToEndTest::DeleteBehindAnUnansweredSetThenEndTheLink(Ending ending, int endAtMs) {
    ASSERT_NO_FATAL_FAILURE(LinkReceiver3(true));
    m_answerStatus = false;
    m_answerSetting = false;
    DeviceSettingModel model;
    DeviceSettingActions actions(model, TheLinkExchanges());
    testsupport::ClockFollower follower(m_clock);
    std::int64_t setAt = 0;
    ASSERT_NO_FATAL_FAILURE(SetAndRunHalfASecond(model, actions, follower, setAt));
    ASSERT_TRUE(actions.Delete(kReceiver3));
    ASSERT_TRUE(RunUntil(follower, &actions, [&] { return m_clock.MonotonicMs() - setAt >= endAtMs; }));
    {
        SharedTablesLock lock;
        ASSERT_EQ(g_deviceCount, 1) << "the deletion waits behind the Set";
    }
    if (ending == Ending::Disconnect) {
        g_pendingAction = ACTION_DISCONNECT;
    } else {
        g_closeRequested = true;
    }
    ASSERT_TRUE(RunUntil(follower, nullptr, [&] { return Received(BuildSetRxidFrame(3, 8, 0)) == 1; }))
        << "the Set went out whole";
    ASSERT_TRUE(WaitUntilSent());
    ASSERT_TRUE(RunUntil(follower, nullptr, [&] { return SerialsAt(8) == std::vector<std::string>{"1"}; }))
        << "the unit's move was not stored";
    // The missing 'H' holds the link's end until its bound, quickly on the link's clock.
    ASSERT_TRUE(RunUntil(follower, nullptr, [] { return !g_linkUp && !g_closeRequested; }, 20));
    EXPECT_TRUE(Column("select ID from Device1", "ID").empty()) << "the deletion was dropped at the link's end";
    // The receiver the Set left unconfirmed is the one deleted: nothing is left to check.
    EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard), std::vector<std::string>{"Do you delete the device?"});
}

TEST_F(DeviceSetEndToEndTest, ADeleteBehindASetRunsWhenADisconnectComesOneSecondIn) {
    DeleteBehindAnUnansweredSetThenEndTheLink(Ending::Disconnect, 1000);
}

TEST_F(DeviceSetEndToEndTest, ADeleteBehindASetRunsWhenADisconnectComesTwoAndAHalfSecondsIn) {
    DeleteBehindAnUnansweredSetThenEndTheLink(Ending::Disconnect, 2500);
}

TEST_F(DeviceSetEndToEndTest, ADeleteBehindASetRunsWhenTheProgramQuitsOneSecondIn) {
    DeleteBehindAnUnansweredSetThenEndTheLink(Ending::Quit, 1000);
}

// A Delete confirmed behind a Set the receiver never answers, and Disconnect
// while another program holds the database's write lock (a sqlite3 shell in
// "begin immediate"): the link's end stores the Delete with the device
// table, after the Set's wait, on ticks that never wait for the lock. The
// lock gone within one busy timeout, the receiver is deleted; held, nothing
// is stored, and the receiver stays and is named.
TEST_F(DeviceSetEndToEndTest, ADeleteBehindASetAtTheLinksEndNeverWaitsForALockedDatabase) {
    const struct {
        const char* what;
        std::optional<int> releasedBeforeTick;  // nothing: held until the close has ended
        bool deleted;
    } cases[] = {
        // The unanswered Set holds the close 4 s (40 ticks); the store may
        // then try 2 s: the lock goes halfway through.
        {"released halfway through the store", 50, true},
        {"held until the close has ended", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(LinkReceiver3(false));
        m_answerStatus = false;
        m_answerSetting = false;
        DeviceSettingModel model;
        DeviceSettingActions actions(model, TheLinkExchanges());
        model.Select(3);
        SetInputs rename = RenameToNew1OnRxid8();
        rename.rxidText = "3";  // no move: nothing for the receive thread to store
        rename.rxidIndex = 3;
        ASSERT_EQ(actions.Set(rename), SetOutcome::Sent);
        ASSERT_TRUE(actions.Delete(kReceiver3));
        testsupport::ClockFollower follower(m_clock);
        ASSERT_TRUE(RunUntil(follower, &actions, [&] { return Received(BuildSetFrequencyFrame(3, "75300", 1, 1, 0)) == 1; }))
            << "the Set's frames did not all go out";
        ASSERT_TRUE(WaitUntilSent());

        ASSERT_NO_FATAL_FAILURE(m_otherProgram.Take());
        const int waitsBefore = m_lockWaits.Count();
        g_pendingAction = ACTION_DISCONNECT;
        const testsupport::TimedClose close = testsupport::TickTheCloseToItsEnd(m_control, m_clock, 200, [&](int tick) {
            if (c.releasedBeforeTick == tick) m_otherProgram.Release();
        });
        if (!c.releasedBeforeTick) {
            ASSERT_NO_FATAL_FAILURE(m_otherProgram.Release());
        }
        testsupport::PumpPending();
        ASSERT_TRUE(close.ended);
        EXPECT_EQ(m_lockWaits.Count(), waitsBefore) << "a tick of the close waited for the database's lock";
        EXPECT_FALSE(g_linkUp);
        if (c.deleted) {
            EXPECT_TRUE(SerialsAt(3).empty()) << "the Delete that waited was not stored";
            EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard),
                      std::vector<std::string>{"Do you delete the device?"});
        } else {
            EXPECT_EQ(SerialsAt(3), std::vector<std::string>{"1"});
            const std::string notStored = "Not stored in " + m_file.path() +
                                          ": the names and settings of receiver 3 \"OLD\".\ndatabase is locked";
            const std::string notDeleted = "Receiver 3 \"OLD\" was not deleted: " + m_file.path() +
                                           " did not store the deletion, and the receiver stays.\ndatabase is locked";
            EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard),
                      (std::vector<std::string>{
                          "Do you delete the device?",
                          "Receiver 3 did not confirm its setting before the link closed; check it after the next "
                          "Connect.",
                          notStored, notDeleted}));
        }
        // The next case starts from the same rows.
        m_file.Run("delete from Device1; delete from Color;");
        m_boxes.Clear();
        m_answerStatus = true;
        m_answerSetting = true;
        m_peer.ClearReceived();
        std::lock_guard lock(m_mutex);
        m_receiver = PeerReceiver{};
    }
}

}  // namespace
