// Set, Sync, Delete and the settings timer of the Device Setting dialog:
// frames and gaps through a recording transport, time on a manual clock.

#include "devices/DeviceSettingActions.h"
#include "devices/ReceiverName.h"
#include "link/CommandFrames.h"
#include "link/LinkControl.h"
#include "link/LinkFlags.h"
#include "app/PendingAction.h"
#include "platform/Clock.h"
#include "platform/ITraceSink.h"
#include "tests/devices/DeviceDatabaseFixture.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/ClockedWireTransport.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldOpenClose.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/RecordingLinkHost.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ReplyTest.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using testsupport::SentFrame;

constexpr int kSerial = 21;
// A setting nobody confirms frees the offline check after 10 s.
constexpr int kUnansweredReleaseMs = 10000;

class DeviceSetSequenceTest : public devtest::DeviceDatabaseFixture {
protected:
    void SetUp() override {
        DeviceDatabaseFixture::SetUp();
        m_model.Select(3);
    }

    void TearDown() override {
        g_settingsBusy = false;
        DeviceDatabaseFixture::TearDown();
    }

    // Receiver 3 on port 1 in band A, named in Device1, with two colour rows.
    ChannelStatus& AnsweredReceiverThree() {
        AddRows({{kSerial, 3, "Old", "A", 0, 1}});
        m_file.Run("insert into Color (ID, Color) values (3, 111); insert into Color (ID, Color) values (3, 222);");
        ChannelStatus& status = devtest::AddAnsweredReceiver(3, "Old", 1, 1);
        SharedTablesLock lock;
        g_deviceTable[0].serialId = kSerial;
        status.settingA = 1;
        status.volume = 0x1C;
        status.settingB = 2;
        status.settingC = 3;
        status.settingD = 4;
        return status;
    }

    void OfflineReceiverThree() {
        AddRows({{kSerial, 3, "Old", "A", 0, 1}});
        m_file.Run("insert into Color (ID, Color) values (3, 111);");
        SharedTablesLock lock;
        DeviceEntry& entry = g_deviceTable[g_deviceCount++];
        entry = DeviceEntry{};
        entry.id = 3;
        entry.serialId = kSerial;
        entry.name = "Old";
        entry.port = 1;
    }

    static SetInputs Inputs(const std::string& name, int rxid) {
        SetInputs inputs;
        inputs.name = name;
        inputs.rxidText = std::to_string(rxid);
        inputs.rxidIndex = rxid;
        inputs.modeIndex = 0;
        inputs.groupIndex = 1;
        inputs.channelIndex = 4;
        inputs.squelchIndex = 7;
        inputs.rxLock = true;
        inputs.txLock = false;
        inputs.portIndex = 0;
        return inputs;
    }

    // Ticks the dialog's timer every 10 ms for ms milliseconds.
    void RunTimerFor(int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += 10) {
            m_clock.AdvanceMs(10);
            m_actions.OnTimer();
        }
    }

    std::vector<std::string> ColumnOf(const std::string& sql, const std::string& column) {
        std::vector<std::string> values;
        for (RecordsetPtr rows = g_database.GetRecordSet(sql); rows && !rows->IsEOF(); rows->MoveNext()) {
            values.push_back(rows->GetText(column));
        }
        return values;
    }

    std::vector<std::string> BoxTexts() const { return m_boxes.Texts(); }

    static std::string RecordName(int rxid) {
        SharedTablesLock lock;
        return g_linkData.status[rxid].name;
    }

    platform::ManualClock m_clock;
    platform::ScopedClock m_clockScope{m_clock};
    testsupport::RecordedCommands m_sent;
    DeviceSettingModel m_model;
    DeviceSettingActions m_actions{m_model, TheLinkExchanges()};
};

std::vector<SentFrame> AnsweredSetFrames(int oldId, const std::string& paddedName) {
    return {
        {BuildStopReportsFrame(), 10},
        {BuildSetNameFrame(oldId, paddedName, 1), 410},
        {BuildSettingsFrame(oldId, 0, 7, 1, 0x1C, 2, 1, 3, 0, 4, 1), 400},
        {BuildSetFrequencyFrame(oldId, "00005", 0, 2, 1), 1010},
    };
}

TEST_F(DeviceSetSequenceTest, AnsweredReceiverGetsTheFourFramesInOrderWithTheirGapsAndNoMove) {
    AnsweredReceiverThree();
    EXPECT_EQ(m_actions.Set(Inputs("mic1", 3)), SetOutcome::Sent);
    EXPECT_TRUE(g_settingsBusy);
    EXPECT_EQ(m_sent.Sent().size(), 1u);  // the rest waits for the timer

    // Each frame goes only once the pause after the one before has run out.
    const std::array<int, 3> pauses{10, 400, 400};
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        m_clock.AdvanceMs(pauses[i] - 1);
        m_actions.OnTimer();
        EXPECT_EQ(m_sent.Sent().size(), i + 1);
        m_clock.AdvanceMs(1);
        m_actions.OnTimer();
        EXPECT_EQ(m_sent.Sent().size(), i + 2);
    }
    RunTimerFor(2000);
    EXPECT_EQ(m_sent.Sent(), AnsweredSetFrames(3, "MIC1  "));
    EXPECT_FALSE(m_actions.SequenceRunning());
    EXPECT_EQ(m_model.SelectedId(), 3);
    EXPECT_EQ(ColumnOf("select Color from Color where ID=3", "Color").size(), 2u);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    SharedTablesLock lock;
    EXPECT_EQ(g_linkData.status[3].name, "MIC1  ");
    EXPECT_EQ(g_linkData.status[3].squelch, 7);
    EXPECT_EQ(g_linkData.status[3].rxLock, 1);
}

TEST_F(DeviceSetSequenceTest, AnsweredRxidMoveSendsTheMoveLastAndMovesRowsOnlyWhenConfirmed) {
    AnsweredReceiverThree();
    ASSERT_EQ(m_actions.Set(Inputs("Mic1", 9)), SetOutcome::Sent);
    EXPECT_TRUE(m_actions.Set(Inputs("Mic1", 9)) == SetOutcome::Refused);  // busy while it runs
    RunTimerFor(2000);
    std::vector<SentFrame> expected = AnsweredSetFrames(3, "MIC1  ");
    expected.push_back({BuildSetRxidFrame(3, 9, 1), 10});
    EXPECT_EQ(m_sent.Sent(), expected);
    EXPECT_EQ(m_model.SelectedId(), 3) << "the form moved before the rows";

    // Not confirmed yet: nothing moved.
    EXPECT_EQ(ColumnOf("select ID from Device1", "ID"), std::vector<std::string>{"3"});
    EXPECT_EQ(ColumnOf("select ID from Color order by rowid", "ID"), (std::vector<std::string>{"3", "3"}));

    // The unit confirms with flag digit 0: the link stores the move at once.
    {
        SharedTablesLock lock;
        g_deviceTable[0].name = "MIC1";
    }
    linktest::RecordingEffects effects;
    ReplyDispatcher(effects).DispatchReply(testpeer::BuildFrame(testpeer::RxidChangeReply{3, 9, 0}));
    EXPECT_EQ(ColumnOf("select ID from Device1", "ID"), std::vector<std::string>{"9"});
    EXPECT_EQ(ColumnOf("select Color from Color where ID=9 order by rowid", "Color"),
              (std::vector<std::string>{"111", "222"}));
    EXPECT_TRUE(ColumnOf("select Color from Color where ID=3", "Color").empty());

    // The dialog's timer renames its list row and leaves the rows as the link stored them.
    m_clock.AdvanceMs(100);
    const TimerOutcome outcome = m_actions.OnTimer();
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].fromId, 3);
    EXPECT_EQ(outcome.rows[0].id, 9);
    EXPECT_EQ(outcome.rows[0].name, "MIC1");
    EXPECT_EQ(outcome.rows[0].serialId, kSerial);
    EXPECT_EQ(outcome.selectedMovedTo, 9) << "the form stayed behind the rows";
    EXPECT_EQ(m_model.SelectedId(), 9);
    EXPECT_EQ(ColumnOf("select ID from Device1", "ID"), std::vector<std::string>{"9"});
    EXPECT_EQ(ColumnOf("select Color from Color where ID=9 order by rowid", "Color"),
              (std::vector<std::string>{"111", "222"}));
}

// SETTING with another RXID leaves the form on the receiver where the list
// shows it: only the unit's stored move takes both there. When the move
// never comes, the next SETTING acts on the receiver where it still is.
TEST_F(DeviceSetSequenceTest, WithoutTheUnitsMoveTheFormStaysOnTheReceiverWhereItIsListed) {
    const struct {
        const char* what;
        bool settingConfirmed;
        bool moveRefused;  // the unit reports the move onto an RXID a row of Device1 holds
    } cases[] = {
        {"the receiver confirmed its setting but missed the RXID frame", true, false},
        {"the unit answered nothing", false, false},
        {"the unit's move was refused", true, true},
    };
    AnsweredReceiverThree();
    AddRows({{77, 9, "Unchecked", "A"}});  // not in the table: SETTING does not see it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.Clear();
        m_sent.Clear();
        ASSERT_EQ(m_actions.Set(Inputs("mic1", 9)), SetOutcome::Sent);
        RunTimerFor(2000);
        ASSERT_EQ(m_sent.Sent().back().frame, BuildSetRxidFrame(3, 9, 1));
        EXPECT_EQ(m_model.SelectedId(), 3) << "the form moved to 9 before the rows";
        if (c.settingConfirmed) RaiseConfirmation(Confirmation::SettingDone, 3);
        if (c.moveRefused) {
            linktest::RecordingEffects effects;
            ReplyDispatcher(effects).DispatchReply(testpeer::BuildFrame(testpeer::RxidChangeReply{3, 9, 0}));
        }
        // The move's report is awaited this long after the RXID frame left.
        RunTimerFor(kUnansweredReleaseMs + 100);
        ASSERT_FALSE(g_settingsBusy);
        EXPECT_EQ(m_model.SelectedId(), 3);

        m_sent.Clear();
        m_boxes.Clear();
        EXPECT_EQ(m_actions.Set(Inputs("mic2", 3)), SetOutcome::Sent);
        EXPECT_TRUE(m_boxes.Texts().empty()) << "SETTING said something untrue";
        RunTimerFor(2000);
        EXPECT_EQ(m_sent.Sent(), AnsweredSetFrames(3, "MIC2  ")) << "the receiver where it is got no setting";
        RunTimerFor(kUnansweredReleaseMs + 100);
    }
    EXPECT_EQ(ColumnOf("select ID from Device1 where SerialID=21", "ID"), std::vector<std::string>{"3"});
}

TEST_F(DeviceSetSequenceTest, OfflineSetMovesTheRowFoundBySerialAtOnceAndSendsNothing) {
    OfflineReceiverThree();
    AddRows({{77, 3, "Stray", "A"}});  // read last by "where ID=3": must stay
    m_file.Run("insert into Color (ID, Color) values (5, 999);");
    SetInputs inputs = Inputs("o'k\"x", 12);
    inputs.portIndex = 0;
    EXPECT_EQ(m_actions.Set(inputs), SetOutcome::StoredOffline);
    EXPECT_TRUE(m_sent.Sent().empty());
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"SET ok"});
    EXPECT_EQ(m_model.SelectedId(), 12);
    EXPECT_EQ(ColumnOf("select Name from Device1 where SerialID=21", "Name"), std::vector<std::string>{"O'K\"X"});
    EXPECT_EQ(ColumnOf("select ID from Device1 where SerialID=21", "ID"), std::vector<std::string>{"12"});
    EXPECT_EQ(ColumnOf("select Port from Device1 where SerialID=21", "Port"), std::vector<std::string>{"0"});
    EXPECT_EQ(ColumnOf("select ID from Device1 where SerialID=77", "ID"), std::vector<std::string>{"3"});
    EXPECT_EQ(ColumnOf("select Color from Color where ID=12", "Color"), std::vector<std::string>{"111"});
    EXPECT_EQ(ColumnOf("select Color from Color where ID=5", "Color"), std::vector<std::string>{"999"});
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceTable[0].id, 12);
    EXPECT_EQ(g_deviceTable[0].port, 0);
    EXPECT_EQ(g_deviceTable[0].name, "O'K\"X");
}

TEST_F(DeviceSetSequenceTest, OfflineSetWithoutItsDevice1RowChangesNothingAndSaysSo) {
    OfflineReceiverThree();
    m_file.Run("delete from Device1;");
    EXPECT_EQ(m_actions.Set(Inputs("new", 12)), SetOutcome::StoredOffline);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text, "SET ok");
    EXPECT_EQ(m_model.SelectedId(), 3);
    EXPECT_EQ(ColumnOf("select ID from Color", "ID"), std::vector<std::string>{"3"});
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceTable[0].id, 3);
}

// The database does not take the offline setting: one box names the
// receiver and what was not stored, the file and why; nothing moves.
TEST_F(DeviceSetSequenceTest, AnOfflineSetTheDatabaseDoesNotTakeIsToldWithWhatWasNotStored) {
    const std::string file = m_file.path();
    const std::string notSet = "Receiver 3 \"Old\" was not set to RXID 12, name \"NEW\", port 1: ";
    const struct {
        const char* what;
        const char* breakIt;
        const char* mendIt;
        std::string told;
    } cases[] = {
        {"read-only",
         "create trigger refuse before update on Device1 begin"
         " select raise(abort, 'attempt to write a readonly database'); end;",
         "drop trigger refuse;", notSet + file + " did not store it.\nattempt to write a readonly database"},
        {"full", "create trigger refuse before insert on Color begin select raise(abort, 'database or disk is full'); end;",
         "drop trigger refuse;", notSet + file + " did not store it.\ndatabase or disk is full"},
        {"Device1 cannot be read", "alter table Device1 rename to Device1Kept;",
         "alter table Device1Kept rename to Device1;",
         notSet + "Device1 could not be read from " + file + ".\nno such table: Device1"},
    };
    OfflineReceiverThree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.Clear();
        m_model.Select(3);
        m_file.Run(c.breakIt);
        m_actions.Set(Inputs("new", 12));
        testsupport::PumpPending();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.told});
        m_file.Run(c.mendIt);
        EXPECT_EQ(m_model.SelectedId(), 3);
        EXPECT_EQ(ColumnOf("select ID || '/' || Name as R from Device1 where SerialID=21", "R"),
                  std::vector<std::string>{"3/Old"});
        EXPECT_EQ(ColumnOf("select ID from Color", "ID"), std::vector<std::string>{"3"});
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceTable[0].id, 3);
    }
}

TEST_F(DeviceSetSequenceTest, OfflineSetOnARowAnotherProgramChangedSinceItWasLoadedChangesNothingAndSaysSo) {
    const struct {
        const char* what;
        const char* change;  // what the other program did while the dialog was open
    } cases[] = {
        {"renamed", "update Device1 set Name='Theirs' where SerialID=21;"},
        {"moved to another port", "update Device1 set Port=0 where SerialID=21;"},
        {"renumbered", "update Device1 set ID=40 where SerialID=21;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_file.Run("delete from Device1; delete from Color;");
        {
            SharedTablesLock lock;
            g_deviceCount = 0;
        }
        m_boxes.Clear();
        m_model.Select(3);
        OfflineReceiverThree();
        const auto rowBefore = [&] {
            m_file.Run(c.change);
            return ColumnOf("select ID || '/' || Name || '/' || Port as R from Device1 where SerialID=21", "R");
        }();
        EXPECT_EQ(m_actions.Set(Inputs("Mine", 12)), SetOutcome::StoredOffline);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                                  "The Device1 row of receiver 3 was changed by another program; nothing was changed."});
        EXPECT_EQ(ColumnOf("select ID || '/' || Name || '/' || Port as R from Device1 where SerialID=21", "R"),
                  rowBefore);
        EXPECT_EQ(ColumnOf("select ID from Color", "ID"), std::vector<std::string>{"3"});
        EXPECT_EQ(m_model.SelectedId(), 3);
        EXPECT_TRUE(m_sent.Sent().empty());
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceTable[0].id, 3);
        EXPECT_EQ(g_deviceTable[0].name, "Old");
    }
}

TEST_F(DeviceSetSequenceTest, RefusalsSendAndStoreNothing) {
    struct Case {
        const char* what;
        std::string name;
        int rxid;
        int selected;
        const char* box;  // nullptr: none
    };
    const Case cases[] = {
        {"an RXID another receiver has", "A", 5, 3, "RXID repeat."},
        {"seven bytes", "ABCDEFG", 3, 3, "Name is to long."},
        {"four Chinese characters", "话筒话筒", 3, 3, "Name is to long."},
        {"no receiver selected", "A", 20, -1, nullptr},
        {"a selection without entry", "A", 20, 40, "Receiver 40 is no longer in the list."},
    };
    OfflineReceiverThree();
    {
        SharedTablesLock lock;
        DeviceEntry& other = g_deviceTable[g_deviceCount++];  // offline too
        other = DeviceEntry{};
        other.id = 5;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.Clear();
        m_model.Select(c.selected);
        EXPECT_NE(m_actions.Set(Inputs(c.name, c.rxid)), SetOutcome::Sent);
        EXPECT_TRUE(m_sent.Sent().empty());
        EXPECT_FALSE(g_settingsBusy);
        EXPECT_EQ(BoxTexts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(ColumnOf("select Name from Device1", "Name"), std::vector<std::string>{"Old"});
    }
}

TEST_F(DeviceSetSequenceTest, AnsweredReceiverOnAnUnknownPortGetsNothing) {
    AnsweredReceiverThree();
    {
        SharedTablesLock lock;
        g_deviceTable[0].port = 2;
    }
    EXPECT_EQ(m_actions.Set(Inputs("A", 3)), SetOutcome::NoDevice);
    EXPECT_TRUE(m_sent.Sent().empty());
    EXPECT_FALSE(g_settingsBusy);
}

TEST_F(DeviceSetSequenceTest, AFrequencyTheFrameCannotCarrySendsNothing) {
    AnsweredReceiverThree();
    // Text that reads as NaN, and the top of a band row far beyond any radio band.
    for (const double mhz : {std::numeric_limits<double>::quiet_NaN(), 3.0e6}) {
        SCOPED_TRACE(mhz);
        SetInputs inputs = Inputs("A", 3);
        inputs.modeIndex = 1;
        inputs.frequencyMHz = mhz;
        EXPECT_EQ(m_actions.Set(inputs), SetOutcome::NoDevice);
        EXPECT_TRUE(m_sent.Sent().empty());
        EXPECT_FALSE(g_settingsBusy);
    }
}

TEST_F(DeviceSetSequenceTest, NamesAreUpperCasedOnTheTextCountedAndPaddedInWireBytes) {
    struct Case {
        std::string typed;
        std::string stored;  // UTF-8, padded
        std::string wire;    // the six bytes of "%N09"
    };
    const Case cases[] = {
        {"mic1", "MIC1  ", "MIC1  "},
        {"abcdef", "ABCDEF", "ABCDEF"},
        {"话筒1", "话筒1 ", "\xBB\xB0\xCD\xB2" "1 "},
        {"话筒话", "话筒话", "\xBB\xB0\xCD\xB2\xBB\xB0"},
        // Second byte 'a': byte-wise upper-casing would make it another character.
        {"乤a", "乤A   ", "\x81\x61" "A   "},
        {"a'b", "A'B   ", "A'B   "},
    };
    AnsweredReceiverThree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_sent.Clear();
        ASSERT_EQ(m_actions.Set(Inputs(c.typed, 3)), SetOutcome::Sent);
        RunTimerFor(2000);
        const std::vector<std::string> frames = m_sent.Frames();
        ASSERT_EQ(frames.size(), 4u);
        EXPECT_EQ(frames[1].substr(0, 6), "%N0903");
        EXPECT_EQ(frames[1].substr(6, 6), c.wire);
        SharedTablesLock lock;
        EXPECT_EQ(g_linkData.status[3].name, c.stored);
    }
}

TEST(ChannelValueTest, TuneModeTakesTheSpinValueInSinglePrecisionOntoThe25KhzGrid) {
    struct Case {
        int mode;
        int channelIndex;
        double mhz;
        const char* value;
    };
    const Case cases[] = {
        {1, 0, 524.975, "802AF"},  // 524975 kHz
        {1, 0, 524.990, "802AF"},
        {1, 0, 524.974, "80296"},  // 524950 kHz
        {1, 0, 470.000, "72BF0"},
        {0, 4, 0.0, "00005"},
        {0, 0, 600.0, "00001"},
        {2, 0, 600.0, ""},
        {1, 0, 1048.575, "FFFFF"},  // the largest value five digits carry
        // Values five digits cannot carry give nothing, and are never converted.
        {1, 0, 1048.6, ""},
        {1, 0, 3.0e6, ""},  // beyond an int in kHz
        {1, 0, -470.0, ""},
        {1, 0, std::numeric_limits<double>::quiet_NaN(), ""},
        {1, 0, std::numeric_limits<double>::infinity(), ""},
        {0, -2, 0.0, ""},
        {0, std::numeric_limits<int>::max(), 0.0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChannelValueText(c.mode, c.channelIndex, c.mhz), c.value) << c.mode << " " << c.mhz;
    }
}

TEST_F(DeviceSetSequenceTest, SettingOkTakesAnAnswerToItsFrequencyFrameOnceAllHaveLeftAndTheBusyFlagGivesUpTenSecondsLater) {
    AnsweredReceiverThree();
    ASSERT_EQ(m_actions.Set(Inputs("A", 3)), SetOutcome::Sent);
    // An answer raised before the frequency frame left answers something else.
    RaiseConfirmation(Confirmation::SettingDone, 3);
    RunTimerFor(1000);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // Raised after it left: it counts once the whole sequence has left.
    RaiseConfirmation(Confirmation::SettingDone, 3);
    RunTimerFor(800);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_TRUE(g_settingsBusy);
    RunTimerFor(10);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Setting OK."});
    EXPECT_FALSE(g_settingsBusy);

    // A second Set that nobody confirms frees the offline check 10 s after
    // its last frame left (1.81 s after Set).
    ASSERT_EQ(m_actions.Set(Inputs("A", 3)), SetOutcome::Sent);
    RunTimerFor(1810 + kUnansweredReleaseMs - 10);
    EXPECT_TRUE(g_settingsBusy);
    RunTimerFor(10);
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_EQ(m_boxes.Count(), 1u);
}

// UDP loses frames: the unit never answers the first SETTING, and answers the
// operator's retry 2.5 s later with 'H' at 3,370 ms, once the retry's frequency
// frame has left. The answer is the retry's: "Setting OK." once, when the
// retry's frames are through (as for a Set answered the first time), the
// report lists with it, and the first setting, answered by the same 'H', holds
// the reports no longer.
TEST_F(DeviceSetSequenceTest, TheAnswerToARetriedSetConfirmsTheRetryAndLeavesNoHold) {
    AnsweredReceiverThree();
    {
        SharedTablesLock lock;
        g_onlineReceivers.Append(3);
    }
    linktest::ClockedWireTransport wire;
    ScopedCommandTransport onWire(wire);
    const auto listsHanded = [&wire] {
        const std::vector<int> online{3};
        return std::count_if(wire.Frames().begin(), wire.Frames().end(), [&](const auto& sent) {
            return sent.frame == BuildPortListFrame(1, online);
        });
    };
    const std::int64_t start = m_clock.MonotonicMs();
    ASSERT_EQ(m_actions.Set(Inputs("A", 3)), SetOutcome::Sent);
    RunTimerFor(2500);
    ASSERT_EQ(m_actions.Set(Inputs("A", 3)), SetOutcome::Sent) << "the retry was refused";
    RunTimerFor(870);
    ASSERT_EQ(m_clock.MonotonicMs() - start, 3370);
    ASSERT_EQ(wire.Frames().size(), 8u);
    ASSERT_EQ(wire.Frames().back().frame, BuildSetFrequencyFrame(3, "00005", 0, 2, 1));
    ASSERT_LE(wire.Frames().back().leftMs, m_clock.MonotonicMs()) << "the retry's frequency frame has not left";
    RaiseConfirmation(Confirmation::SettingDone, 3);

    // The retry's frames are through 1.81 s after it was pressed.
    for (std::int64_t now = 3370; now < 4310; now += 10) {
        ASSERT_TRUE(m_boxes.Boxes().empty()) << "a box before the retry's frames were through, at " << now << " ms";
        RunTimerFor(10);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Setting OK."}) << "the retry's answer was not shown";
    EXPECT_FALSE(g_settingsBusy) << "a setting still holds the reports";
    EXPECT_EQ(TheLinkExchanges().Holds(), 0);
    EXPECT_EQ(listsHanded(), 1) << "the report lists did not follow the answer";
    EXPECT_FALSE(TheLinkExchanges().Running(3)) << "a setting of receiver 3 still waits for an answer";

    // Past both settings' 10 s limits: nothing more is said or sent.
    RunTimerFor(kUnansweredReleaseMs + 1000);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Setting OK."});
    EXPECT_EQ(listsHanded(), 1);
    EXPECT_FALSE(g_settingsBusy);
}

// Receiver 0 beside receiver 3, both on port 1, answered, in Device1.
class TwoReceiversSetTest : public DeviceSetSequenceTest {
protected:
    // The frequency frame's own 1000 ms pause and the encoder's 10 ms after it.
    static constexpr int kTrailingPauseMs = 1010;
    static constexpr int kZeroSerial = 22;

    void SetUp() override {
        DeviceSetSequenceTest::SetUp();
        AnsweredReceiverThree();
        AddRows({{kZeroSerial, 0, "Zero", "A", 0, 1}});
        devtest::AddAnsweredReceiver(0, "Zero", 1, 1);
        SharedTablesLock lock;
        g_deviceTable[1].serialId = kZeroSerial;
        g_onlineReceivers.Append(3);
        g_onlineReceivers.Append(0);
    }

    std::int64_t Elapsed() const { return m_clock.MonotonicMs() - m_start; }

    // The report lists on the wire, each with when it left, from the start.
    std::vector<std::int64_t> ListsLeft() const {
        const std::vector<int> online{3, 0};
        std::vector<std::int64_t> left;
        for (const linktest::ClockedWireTransport::WireFrame& sent : m_wire.Frames()) {
            if (sent.frame == BuildPortListFrame(1, online)) left.push_back(sent.leftMs - m_start);
        }
        return left;
    }

    // When receiver 0's frequency frame left, from the start.
    std::int64_t ZerosFrequencyFrameLeft() const {
        for (const linktest::ClockedWireTransport::WireFrame& sent : m_wire.Frames()) {
            if (sent.frame == BuildSetFrequencyFrame(0, "00005", 0, 2, 1)) return sent.leftMs - m_start;
        }
        ADD_FAILURE() << "receiver 0's frequency frame never went out";
        return 0;
    }

    // SETTING on receiver 3, whose answer is lost, then, 3.6 s in, SETTING on
    // receiver 0, whose frames go out until 5.43 s.
    void SetThreeThenZero() {
        ASSERT_EQ(m_actions.Set(Inputs("A", 3)), SetOutcome::Sent);
        RunTimerFor(3600);
        ASSERT_TRUE(TheLinkExchanges().Running(3));
        ASSERT_FALSE(m_actions.SequenceRunning()) << "receiver 3's frames are still going out";
        m_model.Select(0);
        ASSERT_EQ(m_actions.Set(Inputs("B", 0)), SetOutcome::Sent);
    }

    linktest::ClockedWireTransport m_wire;
    ScopedCommandTransport m_onWire{m_wire};
    std::int64_t m_start = m_clock.MonotonicMs();
};

// Receiver 0 answers 4.49 s in, while receiver 3 still awaits its 'H': the
// answer resumes the reports once receiver 0's frames are through; receiver
// 3 keeps awaiting its answer, and its late 'H' gets its own box and sends
// nothing more.
TEST_F(TwoReceiversSetTest, AnAnswerResumesTheReportsWhileAnotherSettingAwaitsItsOwn) {
    ASSERT_NO_FATAL_FAILURE(SetThreeThenZero());
    RunTimerFor(890);
    ASSERT_EQ(Elapsed(), 4490);
    ASSERT_LE(ZerosFrequencyFrameLeft(), Elapsed()) << "receiver 0's frequency frame has not left";
    RaiseConfirmation(Confirmation::SettingDone, 0);

    // Receiver 0's frames are through 1.81 s after SETTING.
    while (Elapsed() < 5410) {
        ASSERT_TRUE(ListsLeft().empty()) << "lists between receiver 0's frames, at " << Elapsed() << " ms";
        ASSERT_TRUE(g_settingsBusy) << "reports resumed between receiver 0's frames, at " << Elapsed() << " ms";
        RunTimerFor(10);
    }
    EXPECT_EQ(ListsLeft(), std::vector<std::int64_t>{ZerosFrequencyFrameLeft() + kTrailingPauseMs})
        << "the report lists did not follow the answer and the setting's last pause";
    EXPECT_FALSE(g_settingsBusy) << "receiver 3's setting still holds the reports";
    EXPECT_EQ(TheLinkExchanges().Holds(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Setting OK."});
    EXPECT_TRUE(TheLinkExchanges().Running(3)) << "receiver 3's setting no longer awaits its answer";

    // Receiver 3's answer comes 8 s in, before its limit: its own box, no second lists.
    RunTimerFor(8000 - 5410);
    RaiseConfirmation(Confirmation::SettingDone, 3);
    RunTimerFor(10);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Setting OK.", "Setting OK."}))
        << "receiver 3's answer was not shown";
    EXPECT_FALSE(TheLinkExchanges().Running(3));

    RunTimerFor(kUnansweredReleaseMs + 2000);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Setting OK.", "Setting OK."}));
    EXPECT_EQ(ListsLeft().size(), 1u) << "the report lists went out again";
    EXPECT_FALSE(g_settingsBusy);
}

// Receiver 3's late 'H' comes while receiver 0's frames still go out: the
// lists wait for receiver 0's frames and then for its own answer, however
// few of its frames are still to leave. Receiver 0's four frames leave 0,
// 10, 420 and 820 ms after its SETTING.
struct AnswerWhileSendingRow {
    const char* name;
    int answerAfterSetMs;    // after SETTING on receiver 0, 3.6 s in
    int framesStillToLeave;  // of receiver 0's when the 'H' is raised
};
using testsupport::PrintTo;

class AnAnswerWhileAnotherSettingIsSending : public TwoReceiversSetTest,
                                              public testing::WithParamInterface<AnswerWhileSendingRow> {
protected:
    // Receiver 0's frames (handed over from its SETTING, 3.6 s in on) that have left by now.
    int ZerosFramesLeft() const {
        int left = 0;
        for (const linktest::ClockedWireTransport::WireFrame& sent : m_wire.Frames()) {
            if (sent.handedOverMs - m_start >= 3600 && sent.leftMs <= m_clock.MonotonicMs()) ++left;
        }
        return left;
    }
};

TEST_P(AnAnswerWhileAnotherSettingIsSending, WaitsForThatOnesAnswer) {
    const AnswerWhileSendingRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetThreeThenZero());
    RunTimerFor(row.answerAfterSetMs);
    ASSERT_EQ(4 - ZerosFramesLeft(), row.framesStillToLeave);
    RaiseConfirmation(Confirmation::SettingDone, 3);
    RunTimerFor(10);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Setting OK."}) << "receiver 3's answer was not shown";

    // Receiver 0's frames are through 5.41 s in; its answer comes at 7 s.
    while (Elapsed() < 7000) {
        ASSERT_TRUE(ListsLeft().empty()) << "lists before receiver 0 answered, at " << Elapsed() << " ms";
        ASSERT_TRUE(g_settingsBusy) << "reports resumed before receiver 0 answered, at " << Elapsed() << " ms";
        RunTimerFor(10);
    }
    RaiseConfirmation(Confirmation::SettingDone, 0);
    RunTimerFor(10);
    EXPECT_EQ(ListsLeft().size(), 1u) << "the report lists did not follow receiver 0's answer";
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Setting OK.", "Setting OK."}));

    RunTimerFor(kUnansweredReleaseMs + 2000);
    EXPECT_EQ(ListsLeft().size(), 1u) << "the report lists went out again";
    EXPECT_EQ(BoxTexts().size(), 2u);
}

// 4.0 s in the stop and name frames have left; 4.2 s in the settings frame
// too, and only the frequency frame is still to leave.
const AnswerWhileSendingRow kAnswerWhileSendingRows[] = {
    {"TwoFramesStillToLeave", 400, 2},
    {"OneFrameStillToLeave", 600, 1},
};

INSTANTIATE_TEST_SUITE_P(Receiver0, AnAnswerWhileAnotherSettingIsSending, testing::ValuesIn(kAnswerWhileSendingRows),
                         [](const testing::TestParamInfo<AnswerWhileSendingRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DeviceSetSequenceTest, SyncSendsStopThenSyncWithTheRecordsRxid) {
    AnsweredReceiverThree();
    RaiseConfirmation(Confirmation::Sync, 3);  // before the sync left: not its answer
    ASSERT_TRUE(m_actions.Sync());
    EXPECT_TRUE(g_settingsBusy);
    RunTimerFor(60);
    EXPECT_EQ(m_sent.Sent(), (std::vector<SentFrame>{{BuildStopReportsFrame(), 50}, {BuildSyncFrame(3, 1), 10}}));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_TRUE(g_settingsBusy);
}

TEST_F(DeviceSetSequenceTest, SyncWithoutAKnownRxidOrPortSendsNothing) {
    AnsweredReceiverThree();
    const auto cases = std::to_array<std::pair<const char*, std::function<void()>>>({
        {"record without RXID", [] { g_linkData.status[3].rxid = -1; }},
        {"port 2", [] { g_deviceTable[0].port = 2; }},
        {"nothing selected", [this] { m_model.Select(-1); }},
    });
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        {
            SharedTablesLock lock;
            g_linkData.status[3].rxid = 3;
            g_deviceTable[0].port = 1;
            m_model.Select(3);
            spoil();
        }
        EXPECT_FALSE(m_actions.Sync());
        EXPECT_TRUE(m_sent.Sent().empty());
        EXPECT_FALSE(g_settingsBusy);
    }
}

// Keeps the trace rows written while it is installed.
class TraceRows : public ITraceSink {
public:
    TraceRows() { SetTraceSink(this); }
    ~TraceRows() override { SetTraceSink(nullptr); }
    void AddTraceRow(const std::string& row) override { rows.push_back(row); }
    std::vector<std::string> rows;
};

TEST_F(DeviceSetSequenceTest, ConfirmationsNobodyAskedForAreConsumedAndLoggedWithoutABox) {
    TraceRows trace;
    for (int id : {2, 5, 6, 9}) devtest::AddAnsweredReceiver(id, "R" + std::to_string(id), 1, 0);
    AddRows({{70, 6, "R7"}});
    {
        SharedTablesLock lock;
        for (int id : {2, 5, 6, 9}) g_onlineReceivers.Append(id);
        g_deviceTable[2].serialId = 70;
        g_deviceTable[2].name = "R7";
        RaiseConfirmation(Confirmation::SettingDone, 2);
        RaiseConfirmation(Confirmation::SettingDone, 5);
        g_linkData.status[6].online = 1;
        RaiseConfirmation(Confirmation::Sync, 9);
    }
    // The unit moves receiver 6 to 7 on its own: the link stores it at once.
    linktest::RecordingEffects effects;
    ReplyDispatcher(effects).DispatchReply(testpeer::BuildFrame(testpeer::RxidChangeReply{6, 7, 0}));
    m_sent.Clear();
    trace.rows.clear();
    const TimerOutcome outcome = m_actions.OnTimer();
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_TRUE(m_sent.Frames().empty()) << "nobody's confirmation resumes nothing";
    EXPECT_EQ(trace.rows, (std::vector<std::string>{"Unclaimed confirmation 'H' from receiver 2",
                                                    "Unclaimed confirmation 'H' from receiver 5",
                                                    "Unclaimed confirmation 'G' from receiver 9"}));
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].fromId, 6);
    EXPECT_EQ(outcome.rows[0].id, 7);
    EXPECT_EQ(outcome.rows[0].name, "R7");
    // Rows are the link's to move, when the unit confirms: the timer only lists.
    EXPECT_EQ(ColumnOf("select ID from Device1 where SerialID=70", "ID"), std::vector<std::string>{"7"});
}

TEST_F(DeviceSetSequenceTest, ItsOwnSetShowsOneBoxWhateverOthersAndRepeatsConfirm) {
    AnsweredReceiverThree();
    devtest::AddAnsweredReceiver(5, "R5", 1, 0);
    ASSERT_EQ(m_actions.Set(Inputs("A", 3)), SetOutcome::Sent);
    RunTimerFor(1900);
    {
        SharedTablesLock lock;
        RaiseConfirmation(Confirmation::SettingDone, 5);  // another receiver's
    }
    RunTimerFor(100);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // Any answer of the unit after the Set's frames have left resumes the
    // reports; the box waits for receiver 3's own.
    EXPECT_FALSE(g_settingsBusy);
    for (int answer = 0; answer < 8; ++answer) {  // the unit confirms each frame
        {
            SharedTablesLock lock;
            RaiseConfirmation(Confirmation::SettingDone, 3);
        }
        RunTimerFor(100);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Setting OK."});
    EXPECT_FALSE(g_settingsBusy);
}

TEST_F(DeviceSetSequenceTest, ClosingTheDialogMidSetLeavesTheReceiverFullySetAndTheReportsResumed) {
    AnsweredReceiverThree();
    {
        SharedTablesLock lock;
        g_onlineReceivers.Append(3);
    }
    {
        DeviceSettingModel model;
        model.Select(3);
        DeviceSettingActions actions{model, TheLinkExchanges()};
        ASSERT_EQ(actions.Set(Inputs("mic1", 9)), SetOutcome::Sent);
        for (int elapsed = 0; elapsed < 500; elapsed += 10) {
            m_clock.AdvanceMs(10);
            actions.OnTimer();
        }
    }  // the dialog closes 500 ms into the sequence
    EXPECT_EQ(m_sent.Sent().size(), 3u);
    // No dialog ticks any more: the link's timer does.
    testsupport::RunLinkFor(m_clock, 2000);
    std::vector<SentFrame> expected = AnsweredSetFrames(3, "MIC1  ");
    expected.push_back({BuildSetRxidFrame(3, 9, 1), 10});
    EXPECT_EQ(m_sent.Sent(), expected);
    EXPECT_TRUE(g_settingsBusy);
    {
        SharedTablesLock lock;
        RaiseConfirmation(Confirmation::SettingDone, 9);  // confirmed under the new RXID
    }
    testsupport::RunLinkFor(m_clock, 100);
    EXPECT_FALSE(g_settingsBusy);
    const std::vector<int> online{3};
    EXPECT_EQ(m_sent.Frames().back(), BuildPortListFrame(1, online));
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "no window is left to tell";
}

TEST_F(DeviceSetSequenceTest, WithNoDialogOpenTheBusyFlagIsReleasedAfterTenSeconds) {
    AnsweredReceiverThree();
    {
        SharedTablesLock lock;
        g_onlineReceivers.Append(3);
    }
    {
        DeviceSettingModel model;
        model.Select(3);
        DeviceSettingActions actions{model, TheLinkExchanges()};
        ASSERT_TRUE(actions.Sync());
    }
    // The sync frame leaves 50 ms after the stop; the wait counts from then.
    testsupport::RunLinkFor(m_clock, 50 + kUnansweredReleaseMs - 20);
    EXPECT_TRUE(g_settingsBusy);
    testsupport::RunLinkFor(m_clock, 20);
    EXPECT_FALSE(g_settingsBusy);
    const std::vector<int> online{3};
    EXPECT_EQ(m_sent.Frames().back(), BuildPortListFrame(1, online)) << "the reports do not stay stopped";
}

// From the start of the link's close nothing new goes on the wire: SETTING
// and Sync pressed while a setting nobody answers holds the close open say
// that the link cannot be used, send nothing, and leave the form, the
// record and the rows as they were; after the close no hold is left.
TEST_F(DeviceSetSequenceTest, SettingAndSyncDuringTheLinksCloseSendNothingAndSayNothingWasSent) {
    AnsweredReceiverThree();
    g_linkUp = true;
    linktest::RecordingLinkHost linkHost;
    LinkControl control(linkHost);
    ASSERT_NO_FATAL_FAILURE(testsupport::HoldTheCloseOpenWithAnUnansweredSet(control, m_clock));
    const std::size_t before = m_sent.Frames().size();
    const std::string nameBefore = RecordName(3);

    EXPECT_EQ(m_actions.Set(Inputs("new", 9)), SetOutcome::Refused) << "SETTING during the close said it was sent";
    EXPECT_FALSE(m_actions.Sync()) << "Sync during the close said it was sent";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Cannot connect!", "Cannot connect!"}));
    EXPECT_EQ(m_model.SelectedId(), 3) << "the form moved to an RXID nothing asked the receiver to take";
    EXPECT_EQ(RecordName(3), nameBefore) << "the record took a name nothing sent";
    for (int ticks = 0; ticks < 200 && control.Closing(); ++ticks) {
        m_clock.AdvanceMs(100);
        control.OnPendingActionTimer();
    }
    EXPECT_FALSE(control.Closing());
    const std::vector<std::string> frames = m_sent.Frames();
    EXPECT_EQ(std::vector<std::string>(frames.begin() + static_cast<long>(before), frames.end()),
              std::vector<std::string>{BuildStopReportsFrame()})
        << "a frame went out after the close had begun";
    EXPECT_FALSE(g_settingsBusy) << "a hold was left after the close";
    EXPECT_EQ(TheLinkExchanges().Holds(), 0);
    EXPECT_EQ(ColumnOf("select ID from Device1", "ID"), std::vector<std::string>{"3"});
}

class DeviceDeleteTest : public DeviceSetSequenceTest {
protected:
    void FillTable(int count) {
        SharedTablesLock lock;
        for (int i = 0; i < count; ++i) {
            DeviceEntry& entry = g_deviceTable[g_deviceCount++];
            entry = DeviceEntry{};
            entry.id = i;
            entry.serialId = 100 + i;
            entry.name = "R" + std::to_string(i);
            entry.answered = 1;
            g_onlineReceivers.Append(i);
        }
    }
};

TEST_F(DeviceDeleteTest, DeleteCompactsTablesOfTwoAndSixtyFour) {
    struct Case {
        int count;
        int deleted;
    };
    for (const Case c : {Case{2, 0}, Case{2, 1}, Case{64, 10}, Case{64, 63}}) {
        SCOPED_TRACE(std::to_string(c.count) + " delete " + std::to_string(c.deleted));
        testsupport::ResetSharedTables();
        LoadBandCatalog();
        m_file.Run("delete from Device1;");
        m_sent.Clear();
        FillTable(c.count);
        AddRows({{100 + c.deleted, c.deleted, "Gone"}, {501, 99, "Kept"}});
        m_model.Select(c.deleted);
        ASSERT_TRUE(m_actions.Delete(ListedReceiver{c.deleted, 100 + c.deleted}));
        EXPECT_EQ(m_model.SelectedId(), -1);
        EXPECT_EQ(ColumnOf("select Name from Device1", "Name"), std::vector<std::string>{"Kept"});
        std::vector<int> remaining;
        for (int i = 0; i < c.count; ++i) {
            if (i != c.deleted) remaining.push_back(i);
        }
        EXPECT_EQ(m_sent.Frames(), std::vector<std::string>{BuildPortListFrame(0, remaining)});
        SharedTablesLock lock;
        ASSERT_EQ(g_deviceCount, c.count - 1);
        for (int i = 0; i < g_deviceCount; ++i) EXPECT_EQ(g_deviceTable[i].id, remaining[i]);
        const DeviceEntry& freed = g_deviceTable[c.count - 1];
        EXPECT_EQ(freed.id, -1);
        EXPECT_EQ(freed.serialId, -1);
        EXPECT_EQ(freed.answered, 0);
        EXPECT_TRUE(freed.name.empty());
        EXPECT_EQ(g_onlineReceivers.count, static_cast<unsigned>(c.count - 1));
        EXPECT_FALSE(g_onlineReceivers.Contains(c.deleted));
    }
}

TEST_F(DeviceDeleteTest, CancelAndMissingEntryLeaveTheTables) {
    FillTable(2);
    AddRows({{500, 1, "One"}, {501, 30, "Thirty"}});
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
        [](platform::MessageBoxKind, const std::string&, const std::string&, UINT) { return IDCANCEL; });
    m_model.Select(1);
    EXPECT_FALSE(m_actions.Delete(ListedReceiver{1, 101}));
    platform::SetMessageBoxHandler(previous);
    EXPECT_EQ(m_model.SelectedId(), -1);
    EXPECT_EQ(ColumnOf("select ID from Device1 order by ID", "ID"), (std::vector<std::string>{"1", "30"}));

    // A row listed from Device1 without an entry: only its Device1 row goes.
    EXPECT_TRUE(m_actions.Delete(ListedReceiver{30, 501}));
    EXPECT_EQ(ColumnOf("select ID from Device1", "ID"), std::vector<std::string>{"1"});
    EXPECT_TRUE(m_sent.Sent().empty());
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceCount, 2);
}

}  // namespace

// The database keeps the row: the receiver stays everywhere, the dialog's
// list included (Delete says it did not delete), and one box after the
// confirmation names it, without its padding, with the file and why.
TEST_F(DeviceDeleteTest, ADeleteTheDatabaseRefusesKeepsTheReceiverAndSaysSo) {
    FillTable(2);
    {
        SharedTablesLock lock;
        g_deviceTable[1].name = "R1    ";  // as the receiver reports it
    }
    AddRows({{100, 0, "R0"}, {101, 1, "R1    "}});
    m_file.Run("create trigger refuse before delete on Device1 begin"
               " select raise(abort, 'attempt to write a readonly database'); end;");
    int deletions = 0;
    m_actions.OnDeleted([&deletions] { ++deletions; });
    m_model.Select(1);
    EXPECT_FALSE(m_actions.Delete(ListedReceiver{1, 101})) << "the row leaves the list though the receiver stays";
    testsupport::PumpPending();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Do you delete the device?",
                                                    "Receiver 1 \"R1\" was not deleted: " + m_file.path() +
                                                        " did not store the deletion, and the receiver stays.\n"
                                                        "attempt to write a readonly database"}));
    EXPECT_EQ(ColumnOf("select ID from Device1 order by ID", "ID"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(deletions, 0);
    EXPECT_TRUE(m_sent.Frames().empty());
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceCount, 2);
    EXPECT_EQ(g_deviceTable[1].id, 1);
    EXPECT_TRUE(g_onlineReceivers.Contains(1));
}

// A confirmed Delete waiting behind its receiver's Set: the receiver is
// offered for nothing else, in the dialog that confirmed it and in one opened
// since. SETTING and Sync say it is being deleted and send nothing, so no new
// exchange pushes the Delete back; a second double-click asks nothing. The
// Delete runs as soon as the Set has ended.
TEST_F(DeviceDeleteTest, AReceiverWhoseDeleteWaitsIsOfferedForNoSettingOrSync) {
    AnsweredReceiverThree();
    {
        SharedTablesLock lock;
        g_onlineReceivers.Append(3);
    }
    ASSERT_EQ(m_actions.Set(Inputs("mic1", 3)), SetOutcome::Sent);
    ASSERT_TRUE(m_actions.Delete(ListedReceiver{3, kSerial}));
    RunTimerFor(2000);  // the Set's frames have left: it waits for the receiver's answer
    const std::size_t sent = m_sent.Frames().size();
    m_boxes.Clear();

    DeviceSettingModel reopenedModel;
    DeviceSettingActions reopened{reopenedModel, TheLinkExchanges()};
    const struct {
        const char* what;
        DeviceSettingModel& model;
        DeviceSettingActions& actions;
    } dialogs[] = {{"the dialog that confirmed the Delete", m_model, m_actions},
                   {"a dialog opened since", reopenedModel, reopened}};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.what);
        EXPECT_TRUE(dialog.actions.BeingDeleted(kSerial));
        dialog.model.Select(ListedReceiver{3, kSerial});
        EXPECT_EQ(dialog.actions.Set(Inputs("new", 3)), SetOutcome::Refused);
        EXPECT_FALSE(dialog.actions.Sync());
        dialog.model.Select(ListedReceiver{3, kSerial});
        EXPECT_FALSE(dialog.actions.Delete(ListedReceiver{3, kSerial}));
    }
    EXPECT_EQ(m_sent.Frames().size(), sent) << "a receiver being deleted was set or synced";
    const std::string refused = "Receiver 3 is being deleted; nothing was sent.";
    const std::string again = "Receiver 3 is already being deleted.";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{refused, refused, again, refused, refused, again}));

    RaiseConfirmation(Confirmation::SettingDone, 3);
    RunTimerFor(100);
    EXPECT_TRUE(ColumnOf("select ID from Device1", "ID").empty()) << "the Delete did not run once the Set had ended";
    EXPECT_FALSE(reopened.BeingDeleted(kSerial));
}

TEST_F(DeviceDeleteTest, ADeleteDuringASetWaitsUntilTheSetHasEnded) {
    AnsweredReceiverThree();
    {
        SharedTablesLock lock;
        g_onlineReceivers.Append(3);
    }
    ASSERT_EQ(m_actions.Set(Inputs("mic1", 9)), SetOutcome::Sent);
    RunTimerFor(500);
    int deletions = 0;
    m_actions.OnDeleted([&deletions] { ++deletions; });  // as the dialog tells the panel
    ASSERT_TRUE(m_actions.Delete(ListedReceiver{3, kSerial}));
    EXPECT_EQ(ColumnOf("select ID from Device1", "ID"), std::vector<std::string>{"3"}) << "not while its set runs";
    RunTimerFor(2000);
    std::vector<SentFrame> expected = AnsweredSetFrames(3, "MIC1  ");
    expected.push_back({BuildSetRxidFrame(3, 9, 1), 10});
    const std::vector<SentFrame> sent = m_sent.Sent();
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(std::vector<SentFrame>(sent.begin(), sent.begin() + expected.size()), expected)
        << "no port list cuts into the sequence";
    EXPECT_EQ(ColumnOf("select ID from Device1", "ID"), std::vector<std::string>{"3"})
        << "not while the setting waits for its answer";
    RaiseConfirmation(Confirmation::SettingDone, 9);
    RunTimerFor(100);
    EXPECT_EQ(ColumnOf("select ID from Device1", "ID"), std::vector<std::string>{"3"})
        << "not before the unit has reported the move";
    EXPECT_EQ(deletions, 0);
    RaiseConfirmation(Confirmation::RxidMove, 3);
    RunTimerFor(100);
    EXPECT_EQ(deletions, 1) << "the panel was not told once the receiver was deleted";
    EXPECT_TRUE(ColumnOf("select ID from Device1", "ID").empty());
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceCount, 0);
}
