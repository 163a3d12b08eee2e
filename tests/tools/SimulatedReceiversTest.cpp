/*
 * Checks the test peer's simulated receivers by sending them frames built by the program's own
 * encoders and reading their replies with the program's own parsers, so that both sides agree on
 * every frame. StatusOf and LevelsAt describe each RXID's defaults and its levels over time
 * without any state. An instance keeps state: which receivers answered and when, each port's
 * report list, the silence times given at construction, and settings changed by Set commands. Each
 * call takes the time in seconds, and the tests move it forward by hand. Parsers write into
 * g_linkData.status, so tests that parse reset shared state first.
 */
#include "app/DeviceTables.h"
#include "app/SharedTablesLock.h"
#include "devices/StripRules.h"
#include "link/CommandFrames.h"
#include "link/DeviceFrame.h"
#include "link/ReplyDispatcher.h"
#include "tests/support/SharedStateReset.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using testpeer::SimulatedReceivers;

// A status query built by hand: '%D03', the RXID in two digits, then '1', wrapped by
// BuildDeviceFrame. For 7 the body is '%D03071'; '%%' writes a single '%'.
std::string Query(int rxid) {
    char body[16];
    std::snprintf(body, sizeof body, "%%D03%02d1", rxid);
    return BuildDeviceFrame(body);
}

// A status reply as the program reads it: the record of its RXID.
ChannelStatus ParsedStatus(const std::string& frame) {
    // A failed parse leaves rxid at -1 and gives an empty record, so the EXPECT reports the
    // failure and the table is never indexed by -1.
    int rxid = -1;
    EXPECT_TRUE(ReplyDispatcher::ParseStatusReply(frame, rxid)) << frame;
    SharedTablesLock lock;
    return rxid < 0 ? ChannelStatus{} : g_linkData.status[rxid];
}

// A level reply as the program reads it.
ChannelStatus ParsedLevels(const std::string& frame) {
    int rxid = -1, scanPoint = -1;
    EXPECT_TRUE(ReplyDispatcher::ParseLevelReply(frame, rxid, scanPoint)) << frame;
    // Scan point 0 marks a live report; the band scan points in the scan test carry 1.
    EXPECT_EQ(scanPoint, 0) << frame;
    SharedTablesLock lock;
    return rxid < 0 ? ChannelStatus{} : g_linkData.status[rxid];
}

// Reads the two-digit RXID at offset 4 of a reply frame.
int RxidOf(const std::string& frame) { return std::stoi(frame.substr(4, 2)); }

// The program's report list for one port, as it sends it after a status reply.
void ReportLive(SimulatedReceivers& receivers, int port, std::vector<int> rxids) {
    // A report list gets no reply; its effect shows only in later level frames.
    EXPECT_TRUE(receivers.AnswerPortList(BuildPortListFrame(port, rxids), 0.0).empty()) << "the unit does not answer";
}

// The RXIDs of the level frames due at that time, in the order they are returned.
std::vector<int> Streaming(const SimulatedReceivers& receivers, double seconds) {
    std::vector<int> rxids;
    for (const std::string& frame : receivers.LevelFramesAt(seconds)) rxids.push_back(RxidOf(frame));
    return rxids;
}

TEST(SimulatedReceiversTest, ReadsTheQueriedRxid) {
    // Only a whole query with an RXID of 0 to 63 yields an RXID. RXID 64, a query cut short and a
    // non-digit in the RXID field all give nothing.
    EXPECT_EQ(SimulatedReceivers::QueriedRxid(Query(0)), 0);
    EXPECT_EQ(SimulatedReceivers::QueriedRxid(Query(63)), 63);
    EXPECT_EQ(SimulatedReceivers::QueriedRxid(Query(64)), std::nullopt);
    EXPECT_EQ(SimulatedReceivers::QueriedRxid("%D03"), std::nullopt);
    EXPECT_EQ(SimulatedReceivers::QueriedRxid("%D03x71"), std::nullopt);
}

// The default receiver is in mode 1 at 470000 kHz plus its RXID, and its levels at each time
// checked repeat the status's mode, frequency and group. Levels stay within 0 to 255, battery
// within 0 to 7, and the two antenna flags differ.
TEST(SimulatedReceiversTest, StatusAndLevelsDescribeTheSameReceiver) {
    for (int rxid : {0, 7, 63}) {
        const testpeer::StatusReply status = SimulatedReceivers::StatusOf(rxid);
        EXPECT_EQ(status.mode, 1);
        EXPECT_EQ(status.channelOrKhz, 470000 + rxid);
        for (double seconds : {0.0, 1.25, 30.0}) {
            const testpeer::LevelReply levels = SimulatedReceivers::LevelsAt(rxid, seconds);
            EXPECT_EQ(levels.rxid, rxid);
            EXPECT_EQ(levels.mode, status.mode);
            EXPECT_EQ(levels.channelOrKhz, status.channelOrKhz);
            EXPECT_EQ(levels.group, status.group);
            EXPECT_EQ(levels.scanPoint, 0) << "a live report, not a scan point";
            for (int level : {levels.rf1Level, levels.rf2Level, levels.afLevel}) {
                EXPECT_GE(level, 0);
                EXPECT_LE(level, 255);
            }
            EXPECT_GE(levels.battery, 0);
            EXPECT_LE(levels.battery, 7);
            EXPECT_NE(levels.antennaA, levels.antennaB);
        }
    }
}

TEST(SimulatedReceiversTest, LevelsMoveOverTime) {
    std::set<int> rf1, af;
    // Fifty samples 0.1 s apart must give more than five distinct RF1 and AF levels, so a constant
    // level fails.
    for (int tick = 0; tick < 50; ++tick) {
        const testpeer::LevelReply levels = SimulatedReceivers::LevelsAt(3, tick * 0.1);
        rf1.insert(levels.rf1Level);
        af.insert(levels.afLevel);
    }
    EXPECT_GT(rf1.size(), 5u);
    EXPECT_GT(af.size(), 5u);
}

// The meters as the program fills them: the peer's status reply and its
// level replies go through the program's parsers, the cells through its rules.
TEST(SimulatedReceiversTest, StreamedLevelsLightEveryMeterCellInTurn) {
    testsupport::SharedStateReset sharedState;
    constexpr int kRxid = 4;
    int parsed = -1;
    // The status reply is parsed first, as the program receives it; the cell counts then use the
    // thresholds kept in the record together with the levels parsed after it.
    ASSERT_TRUE(ReplyDispatcher::ParseStatusReply(testpeer::BuildFrame(SimulatedReceivers::StatusOf(kRxid)), parsed));
    std::set<int> rfCells, afCells;
    for (int tick = 0; tick < 400; ++tick) {  // 20 s at 20 replies a second
        int scanPoint = 0;
        const std::string frame = testpeer::BuildFrame(SimulatedReceivers::LevelsAt(kRxid, tick * 0.05));
        ASSERT_TRUE(ReplyDispatcher::ParseLevelReply(frame, parsed, scanPoint));
        SharedTablesLock lock;
        const ChannelStatus& record = g_linkData.status[kRxid];
        rfCells.insert(RfCellCount(record.rf1Level, record.rfThresholds));
        rfCells.insert(RfCellCount(record.rf2Level, record.rfThresholds));
        afCells.insert(AfCellCount(record.afLevel, record.afThresholds));
    }
    // Over 20 s the two RF levels together must light 0 to 6 cells and AF 0 to 7, so every meter
    // step is reached at least once.
    EXPECT_EQ(rfCells, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(afCells, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(SimulatedReceiversTest, StreamsAnsweredReceiversUntilTheyFallSilent) {
    // Receiver 5 falls silent 2 s after its first answer.
    SimulatedReceivers receivers({{5, 2.0}});
    // Nothing streams before any receiver has answered and been listed.
    EXPECT_TRUE(receivers.LevelFramesAt(0.0).empty()) << "nothing answered yet";

    // Receiver 3 answers with exactly the frame built from its default status.
    const auto answer3 = receivers.AnswerStatusQuery(Query(3), 0.1);
    ASSERT_EQ(answer3.size(), 1u);
    EXPECT_EQ(answer3[0], testpeer::BuildFrame(SimulatedReceivers::StatusOf(3)));
    EXPECT_TRUE(PassesFrameCheck(answer3[0]));
    ASSERT_EQ(receivers.AnswerStatusQuery(Query(5), 0.1).size(), 1u);
    // A query cut short gets no answer.
    EXPECT_TRUE(receivers.AnswerStatusQuery("%D03", 0.1).empty());
    ReportLive(receivers, 1, {3, 5});

    // 5 first answered at 0.1 s, so its silence starts at 2.1. At 2.0 both listed receivers still
    // stream.
    const auto before = receivers.LevelFramesAt(2.0);
    ASSERT_EQ(before.size(), 2u) << "5 falls silent 2 s after its first answer, not after the start";
    for (const std::string& frame : before) {
        EXPECT_TRUE(PassesFrameCheck(frame)) << frame;
        EXPECT_EQ(frame[1], 'B') << frame;
    }
    // Level frames come in RXID order.
    EXPECT_EQ(RxidOf(before[0]), 3);
    EXPECT_EQ(RxidOf(before[1]), 5);
    // A streamed frame equals the frame built from LevelsAt for the same receiver and time.
    EXPECT_EQ(before[0], testpeer::BuildFrame(SimulatedReceivers::LevelsAt(3, 2.0)));

    // From its silence time on, 5 sends no levels and answers no query.
    const auto after = receivers.LevelFramesAt(2.1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(RxidOf(after[0]), 3);
    EXPECT_TRUE(receivers.AnswerStatusQuery(Query(5), 2.5).empty());
    EXPECT_EQ(receivers.AnswerStatusQuery(Query(3), 2.5).size(), 1u);
}

TEST(SimulatedReceiversTest, SilenceCountsFromTheReceiversFirstAnswer) {
    // Receiver 2 is first asked long after the peer started, at a human pace.
    SimulatedReceivers receivers({{2, 20.0}, {7, 0.0}, {9, 5.0}});
    // FellSilentBetween reports only receivers that have answered, and none has yet.
    EXPECT_TRUE(receivers.FellSilentBetween(-1.0, 1000.0).empty()) << "no receiver has answered";
    // Receiver 2 first answers at 100 s, so its 20 s silence runs out at 120.
    ASSERT_EQ(receivers.AnswerStatusQuery(Query(2), 100.0).size(), 1u);
    ReportLive(receivers, 0, {2});
    // A later answer does not start the count again.
    ASSERT_EQ(receivers.AnswerStatusQuery(Query(2), 110.0).size(), 1u);
    // It still answers and streams at 119.9 s and stops at exactly 120: the silence time itself
    // already counts as silent.
    EXPECT_TRUE(receivers.Answers(2, 119.9));
    EXPECT_EQ(receivers.LevelFramesAt(119.9).size(), 1u);
    EXPECT_FALSE(receivers.Answers(2, 120.0));
    EXPECT_TRUE(receivers.LevelFramesAt(120.0).empty());
    EXPECT_TRUE(receivers.AnswerStatusQuery(Query(2), 121.0).empty());

    // A silence of 0 lets the first answer out and nothing after it.
    ASSERT_EQ(receivers.AnswerStatusQuery(Query(7), 130.0).size(), 1u);
    // With a silence of 0, receiver 7 falls silent at its first answer at 130 s, after that answer
    // has gone out.
    EXPECT_TRUE(receivers.AnswerStatusQuery(Query(7), 130.5).empty());
    // 9 never answered: it has nothing to fall silent from.
    EXPECT_TRUE(receivers.Answers(9, 1000.0));
}

TEST(SimulatedReceiversTest, TellsWhenEachFallsSilent) {
    // 1 and 2 answer at 0 s and 9 at 1 s; 12 never answers. So 1 falls silent at 0.5, 2 at 3.0 and
    // 9 at 1.0 + 2.0 = 3.0.
    SimulatedReceivers receivers({{1, 0.5}, {2, 3.0}, {9, 2.0}, {12, 1.0}});
    for (const auto& [rxid, seconds] : std::vector<std::pair<int, double>>{{1, 0.0}, {2, 0.0}, {9, 1.0}})
        ASSERT_EQ(receivers.AnswerStatusQuery(Query(rxid), seconds).size(), 1u) << rxid;
    // The interval leaves out its start and takes in its end: 0.5 lies in (0.4, 0.5] but not in
    // (0.5, 2.9], and both times of 3.0 fall in (2.9, 4.0].
    EXPECT_EQ(receivers.FellSilentBetween(0.0, 0.4), std::vector<int>{});
    EXPECT_EQ(receivers.FellSilentBetween(0.4, 0.5), std::vector<int>{1});
    EXPECT_EQ(receivers.FellSilentBetween(0.5, 2.9), std::vector<int>{});
    // Receivers falling silent together are listed in RXID order.
    EXPECT_EQ(receivers.FellSilentBetween(2.9, 4.0), (std::vector<int>{2, 9}));
    EXPECT_EQ(receivers.FellSilentBetween(4.0, 100.0), std::vector<int>{}) << "12 never answered";
}

// The program's Set sequence for receiver 3, built by its own encoders and
// its answers read by its own parsers: afterwards the receiver reports what
// it was set to, under its new RXID.
TEST(SimulatedReceiversTest, AppliesASetAndReportsTheNewValuesUnderTheNewRxid) {
    testsupport::SharedStateReset sharedState;
    SimulatedReceivers receivers;
    // Receiver 3 answers and is listed on port 1, so it streams, and its stream has to follow it
    // through the move.
    ASSERT_EQ(receivers.AnswerStatusQuery(BuildStatusQueryFrame(3, 1), 0.0).size(), 1u);
    ReportLive(receivers, 1, {3});

    // The name reply goes through the program's parser and carries the RXID and the name as set.
    const auto named = receivers.AnswerSetName(BuildSetNameFrame(3, "STAGE1", 1), 1.0);
    ASSERT_EQ(named.size(), 1u);
    int rxid = -1;
    std::string name;
    ASSERT_TRUE(ReplyDispatcher::ParseNameReply(named[0], rxid, name)) << named[0];
    EXPECT_EQ(rxid, 3);
    EXPECT_EQ(name, "STAGE1");

    // The program sends the volume it holds (0 for a receiver without one).
    const auto echoed = receivers.AnswerSettings(BuildSettingsFrame(3, 1, 7, 0, 0, 0, 1, 0, 1, 0, 1), 1.4);
    ASSERT_EQ(echoed.size(), 1u);
    SettingsEcho echo;
    // The echo gives back the mode, squelch and locks exactly as sent.
    ASSERT_TRUE(ReplyDispatcher::ParseSettingsReply(echoed[0], rxid, echo)) << echoed[0];
    EXPECT_EQ(rxid, 3);
    EXPECT_EQ(echo.mode, 1);
    EXPECT_EQ(echo.squelch, 7);
    EXPECT_EQ(echo.rxLock, 1);
    EXPECT_EQ(echo.txLock, 1);
    EXPECT_EQ(echo.volume, 0xFF) << "a receiver without a volume setting keeps reporting none";

    // 500.150 MHz as a direct frequency: confirmed, then the new status.
    const auto tuned = receivers.AnswerSetFrequency(BuildSetFrequencyFrame(3, "7A1B6", 1, 1, 1), 1.8);
    // A frequency set gets two frames: an 'H' confirmation and a status reply that holds every
    // setting so far, the earlier name and squelch included.
    ASSERT_EQ(tuned.size(), 2u);
    int digit = -1, value = -1;
    ASSERT_TRUE(ReplyDispatcher::ParseReplyH(tuned[0], rxid, digit, value)) << tuned[0];
    EXPECT_EQ(rxid, 3);
    // ParsedStatus reads the record under the RXID the reply carries.
    const ChannelStatus reported = ParsedStatus(tuned[1]);
    EXPECT_EQ(reported.rxid, 3);
    EXPECT_EQ(reported.name, "STAGE1");
    EXPECT_EQ(reported.mode, 1);
    EXPECT_EQ(reported.channelOrKhz, 500150);
    EXPECT_EQ(reported.squelch, 7);
    EXPECT_EQ(reported.rxLock, 1);
    // The stream at 2.0 s already reports the new frequency.
    const auto streamed = receivers.LevelFramesAt(2.0);
    ASSERT_EQ(streamed.size(), 1u);
    EXPECT_EQ(ParsedLevels(streamed[0]).channelOrKhz, 500150);

    // The move: confirmed in the guarded form, then reported under 9; 3 is vacant.
    const auto moved = receivers.AnswerMoveRxid(BuildSetRxidFrame(3, 9, 1), 2.8);
    // A move gets two frames: the change confirmation, read as old RXID, new RXID and a digit, and
    // then the status under 9.
    ASSERT_EQ(moved.size(), 2u);
    int oldRxid = -1, newRxid = -1;
    ASSERT_TRUE(ReplyDispatcher::ParseRxidChangeReply(moved[0], oldRxid, newRxid, digit)) << moved[0];
    EXPECT_EQ(std::vector<int>({oldRxid, newRxid, digit}), std::vector<int>({3, 9, 1}));
    const ChannelStatus underNine = ParsedStatus(moved[1]);
    EXPECT_EQ(underNine.rxid, 9);
    EXPECT_EQ(underNine.name, "STAGE1");
    EXPECT_EQ(underNine.channelOrKhz, 500150);
    // After the move RXID 3 answers no query, name or sync.
    EXPECT_TRUE(receivers.AnswerStatusQuery(BuildStatusQueryFrame(3, 1), 3.0).empty());
    EXPECT_TRUE(receivers.AnswerSetName(BuildSetNameFrame(3, "GHOST ", 1), 3.0).empty());
    EXPECT_TRUE(receivers.AnswerSync(BuildSyncFrame(3, 1), 3.0).empty());
    const auto after = receivers.LevelFramesAt(3.0);
    ASSERT_EQ(after.size(), 1u) << "the stream moved with the receiver";
    EXPECT_EQ(RxidOf(after[0]), 9);
    // Querying 9 gives the name set before the move, so the settings moved with the receiver.
    const auto queried = receivers.AnswerStatusQuery(BuildStatusQueryFrame(9, 1), 3.1);
    ASSERT_EQ(queried.size(), 1u);
    EXPECT_EQ(ParsedStatus(queried[0]).name, "STAGE1");
}

// Live levels follow the unit's report lists: the list of each port names the
// receivers that report; the stop command silences all of them until the next
// lists; a list without a receiver (after a Delete) leaves it silent.
TEST(SimulatedReceiversTest, LiveReportsFollowTheReportLists) {
    SimulatedReceivers receivers;
    // All three answer at 0 s, but no report list names them yet.
    for (int rxid : {3, 5, 7}) ASSERT_EQ(receivers.AnswerStatusQuery(Query(rxid), 0.0).size(), 1u);
    EXPECT_EQ(Streaming(receivers, 0.5), std::vector<int>{}) << "answered, but in no list yet";

    // The lists of two ports are joined, and the stream is in RXID order whatever the order in a
    // list: {7, 5} streams as 5 then 7.
    ReportLive(receivers, 0, {3});
    ReportLive(receivers, 1, {7, 5});
    EXPECT_EQ(Streaming(receivers, 1.0), (std::vector<int>{3, 5, 7}));

    // The stop command gets no reply and empties the list of every port.
    EXPECT_TRUE(receivers.AnswerStopReports(BuildStopReportsFrame(), 1.5).empty());
    EXPECT_EQ(Streaming(receivers, 2.0), std::vector<int>{});
    ReportLive(receivers, 1, {5, 7});
    EXPECT_EQ(Streaming(receivers, 2.5), (std::vector<int>{5, 7})) << "port 0's list went with the stop";
    // A new list for a port replaces that port's earlier list, so leaving 5 out stops it.
    ReportLive(receivers, 1, {7});
    EXPECT_EQ(Streaming(receivers, 3.0), std::vector<int>{7}) << "5 deleted";

    // A list whose check fails, or that is cut short, changes nothing.
    std::string damaged = BuildPortListFrame(1, std::vector<int>{3, 5});
    // Changing a character inside the frame spoils its check; the second frame is a list with its
    // last seven characters dropped and then wrapped again by BuildDeviceFrame.
    damaged[8] = '4';
    receivers.AnswerPortList(damaged, 3.5);
    const std::string whole = BuildPortListFrame(1, std::vector<int>{3, 5});
    receivers.AnswerPortList(BuildDeviceFrame(whole.substr(0, whole.size() - 7)), 3.5);
    // Both frames are ignored, and 7 alone still streams.
    EXPECT_EQ(Streaming(receivers, 4.0), std::vector<int>{7});

    // A full list of 64 receivers is taken whole.
    std::vector<int> everyRxid(64);
    for (int rxid = 0; rxid < 64; ++rxid) everyRxid[static_cast<std::size_t>(rxid)] = rxid;
    // A list of all 64 RXIDs streams only those that have answered: 3, 5 and 7.
    ReportLive(receivers, 0, everyRxid);
    EXPECT_EQ(Streaming(receivers, 4.5), (std::vector<int>{3, 5, 7}));
}

TEST(SimulatedReceiversTest, KeepsAChannelSettingAndTheBandScanFollowsTheFrequency) {
    testsupport::SharedStateReset sharedState;
    SimulatedReceivers receivers;
    // Channel 5 of group 2.
    ASSERT_EQ(receivers.AnswerSetFrequency(BuildSetFrequencyFrame(4, "00005", 0, 2, 0), 0.0).size(), 2u);
    // CurrentStatus gives the record the instance holds; it is built into a frame and read back by
    // the program's parser.
    const ChannelStatus channel = ParsedStatus(BuildFrame(*receivers.CurrentStatus(4)));
    EXPECT_EQ(channel.mode, 0);
    EXPECT_EQ(channel.channelOrKhz, 5);
    EXPECT_EQ(channel.group, 2);

    // A band scan's carrier sits at the direct frequency the receiver was set to.
    ASSERT_EQ(receivers.AnswerSetFrequency(BuildSetFrequencyFrame(4, "79BB8", 1, 1, 0), 1.0).size(), 2u);  // 498.616
    // The whole scan comes back at once. The loop leaves out the first and last frames and reads
    // only the frames between as scan points.
    const std::vector<std::string> scan = receivers.AnswerBandScanNow(BuildBandScanFrame(4, 1, 25, 0));
    ASSERT_GT(scan.size(), 2u);
    int strongestKhz = 0, strongest = -1;
    for (std::size_t i = 1; i + 1 < scan.size(); ++i) {
        const ChannelStatus point = [&] {
            int rxid = -1, scanPoint = -1;
            EXPECT_TRUE(ReplyDispatcher::ParseLevelReply(scan[i], rxid, scanPoint));
            EXPECT_EQ(scanPoint, 1);
            SharedTablesLock lock;
            return g_linkData.status[rxid];
        }();
        if (point.rf1Level > strongest) {
            strongest = point.rf1Level;
            strongestKhz = point.channelOrKhz;
        }
    }
    // The point with the strongest RF1 level must lie within 25 kHz of the frequency the receiver
    // was set to.
    EXPECT_NEAR(strongestKhz, 498616, 25);
}

TEST(SimulatedReceiversTest, AnswersSyncAndIgnoresDamagedOrSilentCommands) {
    testsupport::SharedStateReset sharedState;
    // Receiver 6 falls silent 1 s after its first answer.
    SimulatedReceivers receivers({{6, 1.0}});
    // Sync is answered without any status query first, and the 'G' reply carries a result other
    // than 0.
    const auto synced = receivers.AnswerSync(BuildSyncFrame(5, 0), 0.0);
    ASSERT_EQ(synced.size(), 1u);
    int rxid = -1, result = -1;
    ASSERT_TRUE(ReplyDispatcher::ParseReplyG(synced[0], rxid, result)) << synced[0];
    EXPECT_EQ(rxid, 5);
    EXPECT_NE(result, 0) << "the sync succeeded";

    // A frame whose check fails changes nothing.
    std::string damaged = BuildSetNameFrame(5, "BROKEN", 0);
    // Flipping the low bit of the second-to-last character spoils the frame.
    damaged[damaged.size() - 2] ^= 1;
    EXPECT_TRUE(receivers.AnswerSetName(damaged, 0.0).empty());
    std::string damagedTune = BuildSetFrequencyFrame(5, "7A1B6", 1, 1, 0);
    // Character 8 of the frequency frame is switched between '1' and '2', so its content no longer
    // matches its check.
    damagedTune[8] = damagedTune[8] == '1' ? '2' : '1';
    EXPECT_TRUE(receivers.AnswerSetFrequency(damagedTune, 0.0).empty());
    EXPECT_TRUE(receivers.AnswerMoveRxid(BuildDeviceFrame("%I05057001"), 0.0).empty()) << "RXID 70";
    // None of the refused commands changed receiver 5's name or frequency.
    const testpeer::StatusReply untouched = *receivers.CurrentStatus(5);
    EXPECT_EQ(untouched.name, SimulatedReceivers::StatusOf(5).name);
    EXPECT_EQ(untouched.channelOrKhz, SimulatedReceivers::StatusOf(5).channelOrKhz);

    // A receiver that has fallen silent answers nothing and keeps its setting.
    ASSERT_EQ(receivers.AnswerStatusQuery(BuildStatusQueryFrame(6, 0), 0.0).size(), 1u);
    // At 1.5 s receiver 6 is past the 1 s of silence counted from its answer at 0.
    EXPECT_TRUE(receivers.AnswerSetName(BuildSetNameFrame(6, "LATE  ", 0), 1.5).empty());
    EXPECT_TRUE(receivers.AnswerSync(BuildSyncFrame(6, 0), 1.5).empty());
    EXPECT_EQ(receivers.CurrentStatus(6)->name, SimulatedReceivers::StatusOf(6).name);
}

}  // namespace
