/*
 * Drives status and level replies through the ReplyTest fixture's Dispatch and checks what lands
 * in the shared state: Record(rxid), g_deviceTable, g_onlineReceivers, the sent frames and the
 * effect events. A status reply stores every field, looks up a frequency in g_bandCatalog when its
 * mode is 0, marks its device entries answered and lists the RXID online. A level reply updates
 * levels, antennas and battery, and while recording or at a scan point it feeds a history ring.
 * Table tests call testsupport::ResetSharedState before each row because these globals persist
 * between dispatches.
 */
#include "link/CommandFrames.h"
#include "link/NameCodec.h"
#include "tests/support/ReplyTest.h"

#include <functional>

namespace {

using linktest::AddDevice;
using linktest::ReplyTest;
using testpeer::LevelReply;
using testpeer::PatchBody;
using testpeer::ReplyBody;
using testpeer::StatusReply;

// Band number the catalogue entry gets; a reply naming another band finds no match in the
// catalogue.
constexpr int kBand = 3;

// Band kBand, group 2 (row 1): channel 5 at slot 4.
void FillCatalogue() {
    // Channel and Frequency are indexed [group - 1][slot], and Frequency is in MHz: 470.125 here
    // comes out as 470125 kHz in the expected values below.
    BandCatalogEntry& band = g_bandCatalog[0];
    band.NO1 = kBand;
    band.Channel[1][4] = 5;
    band.Frequency[1][4] = 470.125;
}

class StatusReplies : public ReplyTest {};

// Each field gets a distinct value, several with high bits set (0xABCDE, 0xFF, 0x80), so a
// swapped, cut or dropped field shows. typeId is not sent and reads 1 because the volume is a real
// value rather than 0xFF.
TEST_F(StatusReplies, StoresEveryField) {
    StatusReply reply;
    reply.rxid = 12;
    reply.squelch = 3;
    reply.mode = 1;
    reply.channelOrKhz = 0xABCDE;
    reply.settingC = 4;
    reply.rxLock = 1;
    reply.bandNo = 0x21;
    reply.settingA = 6;
    reply.volume = 7;
    reply.settingB = 0xB;
    reply.txLock = 1;
    reply.settingD = 9;
    reply.name = "ABC  F";
    reply.group = 0x1F;
    reply.rfThresholds = {1, 2, 3, 4, 5, 0xFF};
    reply.afThresholds = {10, 20, 30, 40, 50, 60, 0x80};
    Dispatch(reply);

    const ChannelStatus& r = Record(12);
    EXPECT_EQ(r.rxid, 12);
    EXPECT_EQ(r.squelch, 3);
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.channelOrKhz, 0xABCDE);
    EXPECT_EQ(r.settingC, 4);
    EXPECT_EQ(r.rxLock, 1);
    EXPECT_EQ(r.bandNo, 0x21);
    EXPECT_EQ(r.settingA, 6);
    EXPECT_EQ(r.typeId, 1);
    EXPECT_EQ(r.volume, 7);
    EXPECT_EQ(r.settingB, 0xB);
    EXPECT_EQ(r.txLock, 1);
    EXPECT_EQ(r.settingD, 9);
    EXPECT_EQ(r.name, "ABC  F");
    EXPECT_EQ(r.group, 0x1F);
    EXPECT_EQ(std::vector<int>(r.rfThresholds, r.rfThresholds + 6), std::vector<int>({1, 2, 3, 4, 5, 0xFF}));
    EXPECT_EQ(std::vector<int>(r.afThresholds, r.afThresholds + 7),
              std::vector<int>({10, 20, 30, 40, 50, 60, 0x80}));
    EXPECT_EQ(r.lastSeen, manualClock.MonotonicMs());
}

// One table row: a lambda that edits a default reply, then the expected typeId, volume, channel,
// frequency in kHz and online flag.
struct StatusCase {
    const char* what;
    std::function<void(StatusReply&)> reply;
    int typeId, volume, channel;
    float frequencyKhz;
    int online;
};

TEST_F(StatusReplies, VolumeModeAndFrequencyTable) {
    // Before each row the record holds frequency 111 and channel 9, so those values mean nothing
    // was derived. Groups 0 and 17 lie outside rows 1 to 16 and skip the look-up. Volume 0xFF
    // gives typeId 0 and volume 0, while volume 5 gives typeId 1. Mode 2 keeps the frequency and
    // leaves online at 0.
    const StatusCase cases[] = {
        {"volume FF: no volume setting", [](StatusReply& r) { r.volume = 0xFF; }, 0, 0, 9, 111.0f, 1},
        {"volume 05", [](StatusReply& r) { r.volume = 5; }, 1, 5, 9, 111.0f, 1},
        {"mode 1: direct frequency",
         [](StatusReply& r) { r.mode = 1; r.channelOrKhz = 470125; }, 0, 0, 0, 470125.0f, 1},
        {"mode 0: channel 5 of group 2", [](StatusReply& r) { r.group = 2; r.channelOrKhz = 5; }, 0, 0, 5,
         470125.0f, 1},
        {"mode 0, group 0: no look-up", [](StatusReply& r) { r.group = 0; r.channelOrKhz = 5; }, 0, 0, 9, 111.0f, 1},
        {"mode 0, group 17: no look-up", [](StatusReply& r) { r.group = 17; r.channelOrKhz = 5; }, 0, 0, 9, 111.0f,
         1},
        {"mode 0, channel not in the catalogue", [](StatusReply& r) { r.group = 2; r.channelOrKhz = 6; }, 0, 0, 9,
         111.0f, 1},
        {"mode 2: online and frequency unchanged",
         [](StatusReply& r) { r.mode = 2; r.channelOrKhz = 470125; }, 0, 0, 9, 111.0f, 0},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Records, device table and online list are globals; without the reset one row's result
        // would carry into the next.
        testsupport::ResetSharedState();
        FillCatalogue();
        AddDevice(8, 0);
        Record(8).frequencyKhz = 111.0f;
        Record(8).channel = 9;
        StatusReply reply;
        reply.rxid = 8;
        reply.bandNo = kBand;
        reply.group = 0;  // no catalogue look-up unless the case asks for one
        c.reply(reply);
        Dispatch(reply);

        EXPECT_EQ(Record(8).typeId, c.typeId);
        EXPECT_EQ(Record(8).volume, c.volume);
        EXPECT_EQ(Record(8).channel, c.channel);
        EXPECT_EQ(Record(8).frequencyKhz, c.frequencyKhz);
        EXPECT_EQ(Record(8).online, c.online);
        // Every row, mode 2 included, marks the device entry answered and lists RXID 8 online; the
        // entry copies typeId and frequency from the record.
        EXPECT_EQ(g_deviceTable[0].answered, 1);
        EXPECT_EQ(g_deviceTable[0].typeId, c.typeId);
        EXPECT_EQ(g_deviceTable[0].frequencyKhz, c.frequencyKhz);
        EXPECT_TRUE(g_onlineReceivers.Contains(8));
    }
}

// RXID 5 has two device entries with RXID 6 between them. Two identical replies must update both
// entries of 5, leave entry 1 unanswered and list 5 online just once. Each dispatch still sends
// one port-list frame and fires one refresh.
TEST_F(StatusReplies, UpdatesEveryEntryOfTheRxidAndListsItOnce) {
    AddDevice(5, 1);
    AddDevice(6, 0);
    AddDevice(5, 1);
    StatusReply reply;
    reply.rxid = 5;
    reply.bandNo = 7;
    // The stored name keeps the padding blanks of its wire form rather than trimming them.
    reply.name = NameToWire("话筒", 6);
    Dispatch(reply);
    Dispatch(reply);

    for (int i : {0, 2}) {
        EXPECT_EQ(g_deviceTable[i].name, "话筒  ");  // as sent, blanks included
        EXPECT_EQ(g_deviceTable[i].bandNo, 7);
        EXPECT_EQ(g_deviceTable[i].answered, 1);
    }
    EXPECT_EQ(g_deviceTable[1].answered, 0);
    EXPECT_EQ(g_onlineReceivers.count, 1u);
    EXPECT_EQ(g_onlineReceivers.rxids[0], 5);
    // Both entries of RXID 5 are on port 1: the list names it twice, once per entry.
    const int listed[] = {5, 5};
    const std::string list = BuildPortListFrame(1, listed);
    EXPECT_EQ(Sent(), std::vector<std::string>({list, list}));
    EXPECT_EQ(effects.Events(), std::vector<std::string>({"RefreshStrip 5", "RefreshStrip 5"}));
}

// The text is written over the RXID field at offset 3. Values 64, 70 and -1 lie outside 0 to 63
// and drop the reply. A leading blank or '+' and trailing junk are accepted, and "xx" reads as
// RXID 0.
TEST_F(StatusReplies, RxidFieldTable) {
    const struct {
        const char* text;
        int rxid;  // -100: dropped
    } cases[] = {{"70", -100}, {"-1", -100}, {"64", -100}, {"63", 63}, {" 5", 5}, {"5x", 5}, {"xx", 0}, {"+7", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::ResetSharedState();
        effects.Clear();
        DispatchBody(PatchBody(ReplyBody(StatusReply{}), 3, c.text));
        if (c.rxid == -100) {
            EXPECT_EQ(g_onlineReceivers.count, 0u);
            EXPECT_TRUE(effects.Events().empty());
            // A dropped reply leaves every record's rxid at -1, the value after a reset.
            for (const ChannelStatus& r : g_linkData.status) EXPECT_EQ(r.rxid, -1);
        } else {
            EXPECT_EQ(Record(c.rxid).rxid, c.rxid);
            EXPECT_TRUE(g_onlineReceivers.Contains(c.rxid));
        }
    }
}

// Only upper-case 'S' dispatches a status reply; the same body led by 's' changes nothing.
TEST_F(StatusReplies, LowerCaseLetterIsIgnored) {
    std::string body = ReplyBody(StatusReply{});
    body[0] = 's';
    DispatchBody(body);
    EXPECT_EQ(g_onlineReceivers.count, 0u);
    EXPECT_TRUE(effects.Events().empty());
    body[0] = 'S';
    DispatchBody(body);
    EXPECT_EQ(g_onlineReceivers.count, 1u);
}

// Offset 5 becomes 'z' and offset 17 becomes "g5": squelch reads 0 and the two-digit volume reads
// 0x05, so a non-hex character counts as zero rather than rejecting the reply.
TEST_F(StatusReplies, NonHexCharactersReadAsZero) {
    StatusReply reply;
    reply.rxid = 4;
    reply.volume = 5;
    DispatchBody(PatchBody(PatchBody(ReplyBody(reply), 5, "z"), 17, "g5"));
    EXPECT_EQ(Record(4).squelch, 0);
    EXPECT_EQ(Record(4).volume, 5);
}

class FrequencyDerivation : public ReplyTest {};

// DeriveFrequency is called directly on a mode-0 record; frequency 111 and channel 9 left as they
// were mean no slot matched. A later match overwrites an earlier one, across catalogue entries and
// across slots of a row. Channel 0 matches slots left at 0, whose frequency is 0, and group 16
// reads the last row, index 15.
TEST_F(FrequencyDerivation, CatalogueTable) {
    const struct {
        const char* what;
        std::function<void()> catalogue;
        int band, group, channel;
        float frequencyKhz;  // expected
        int shownChannel;    // expected
    } cases[] = {
        {"one match", [] {}, kBand, 2, 5, 470125.0f, 5},
        {"a later catalogue entry of the same band wins",
         [] {
             g_bandCatalog[7].NO1 = kBand;
             g_bandCatalog[7].Channel[1][2] = 5;
             g_bandCatalog[7].Frequency[1][2] = 480.5;
         },
         kBand, 2, 5, 480500.0f, 5},
        {"a later slot of the same row wins",
         [] {
             g_bandCatalog[0].Channel[1][9] = 5;
             g_bandCatalog[0].Frequency[1][9] = 471.0;
         },
         kBand, 2, 5, 471000.0f, 5},
        {"channel 0 matches the unfilled slots", [] {}, kBand, 2, 0, 0.0f, 0},
        {"no such channel", [] {}, kBand, 2, 6, 111.0f, 9},
        {"no such band", [] {}, 4, 2, 5, 111.0f, 9},
        {"another group row", [] {}, kBand, 1, 5, 111.0f, 9},
        {"group 16, the last row", [] {
             g_bandCatalog[0].Channel[15][31] = 5;
             g_bandCatalog[0].Frequency[15][31] = 490.0;
         },
         kBand, 16, 5, 490000.0f, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        FillCatalogue();
        c.catalogue();
        ChannelStatus record;
        record.mode = 0;
        record.bandNo = c.band;
        record.group = c.group;
        record.channelOrKhz = c.channel;
        record.frequencyKhz = 111.0f;
        record.channel = 9;
        ReplyDispatcher::DeriveFrequency(record);
        EXPECT_EQ(record.frequencyKhz, c.frequencyKhz);
        EXPECT_EQ(record.channel, c.shownChannel);
    }
}

class LevelReplies : public ReplyTest {};

// Each row overwrites one field of a default level reply at the given offset. At 12, digit B
// (1011) gives mode 1 with antenna A alone and digit 4 (0100) gives antenna B alone. At 11, the
// low three bits are the battery and bit 3 the alarm, so F gives 7 with alarm. Offset 5 holds
// three two-digit levels. Offset 13 holds a five-digit channel, a two-digit band, one more digit
// and a two-digit group.
TEST_F(LevelReplies, FieldTable) {
    const struct {
        const char* what;
        int position;
        const char* text;
        std::function<void(const ChannelStatus&)> check;
    } cases[] = {
        {"digit B at 12: mode 1, antenna A only", 12, "B",
         [](const ChannelStatus& r) {
             EXPECT_EQ(r.mode, 1);
             EXPECT_EQ(r.antennaA, 1);
             EXPECT_EQ(r.antennaB, 0);
         }},
        {"digit 4 at 12: mode 0, antenna B only", 12, "4",
         [](const ChannelStatus& r) {
             EXPECT_EQ(r.mode, 0);
             EXPECT_EQ(r.antennaA, 0);
             EXPECT_EQ(r.antennaB, 1);
         }},
        {"digit F at 11: battery 7 with alarm", 11, "F",
         [](const ChannelStatus& r) {
             EXPECT_EQ(r.battery, 7);
             EXPECT_EQ(r.batteryAlarm, 1);
         }},
        {"digit 3 at 11: battery 3, no alarm", 11, "3",
         [](const ChannelStatus& r) {
             EXPECT_EQ(r.battery, 3);
             EXPECT_EQ(r.batteryAlarm, 0);
         }},
        {"digit 8 at 20: status bit, live report", 20, "8",
         [](const ChannelStatus& r) {
             EXPECT_EQ(r.statusBit, 1);
             EXPECT_EQ(r.scanPointsReady, 0);
         }},
        {"levels", 5, "1A2B3C",
         [](const ChannelStatus& r) {
             EXPECT_EQ(r.rf1Level, 0x1A);
             EXPECT_EQ(r.rf2Level, 0x2B);
             EXPECT_EQ(r.afLevel, 0x3C);
         }},
        {"channel, band and group", 13, "00005" "07" "0" "02",
         [](const ChannelStatus& r) {
             EXPECT_EQ(r.channelOrKhz, 5);
             EXPECT_EQ(r.bandNo, 7);
             EXPECT_EQ(r.group, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        // Giving the record its RXID stands for an earlier status reply, which levels alone need
        // before they bring it online.
        Record(9).rxid = 9;  // its status reply has arrived
        LevelReply reply;
        reply.rxid = 9;
        DispatchBody(PatchBody(ReplyBody(reply), c.position, c.text));
        c.check(Record(9));
        EXPECT_EQ(Record(9).online, 1);
    }
}

// A live level report renews online and lastSeen but counts as no answer: the device entry stays
// unanswered, nothing is listed or sent, and only the level and indicator refreshes fire.
TEST_F(LevelReplies, LiveReportKeepsOnlineWithoutAnswering) {
    AddDevice(9, 0);
    Record(9).rxid = 9;
    LevelReply reply;
    reply.rxid = 9;
    Dispatch(reply);
    EXPECT_EQ(Record(9).online, 1);
    EXPECT_EQ(Record(9).lastSeen, manualClock.MonotonicMs());
    EXPECT_EQ(Record(9).historyCount, 0);  // not recording
    EXPECT_EQ(g_deviceTable[0].answered, 0);
    EXPECT_EQ(g_onlineReceivers.count, 0u);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(effects.Events(), std::vector<std::string>({"RefreshLevels 9", "RefreshIndicator 9"}));
}

TEST_F(LevelReplies, LevelsBeforeTheStatusReplyLeaveTheRecordOfflineUntilItsRxidArrives) {
    // After the link's start no record has an owner; a record moved away
    // belongs to another RXID. Neither goes online on levels alone.
    for (const int owner : {-1, 4}) {
        SCOPED_TRACE(owner);
        testsupport::ResetSharedState();
        Record(9).rxid = owner;
        LevelReply level;
        level.rxid = 9;
        level.rf1Level = 0x21;
        Dispatch(level);
        // The levels are stored, but the record stays offline until a status reply hands it RXID
        // 9.
        EXPECT_EQ(Record(9).online, 0);
        EXPECT_EQ(Record(9).rxid, owner);
        EXPECT_EQ(Record(9).rf1Level, 0x21);  // the levels are kept for when it answers

        StatusReply status;
        status.rxid = 9;
        status.mode = 0;
        Dispatch(status);
        Dispatch(level);
        EXPECT_EQ(Record(9).rxid, 9);
        EXPECT_EQ(Record(9).online, 1);
    }
}

// A scan point clears recording, flags points ready and appends its levels to history, but leaves
// online and lastSeen at their reset values.
TEST_F(LevelReplies, ScanPointEndsRecordingAndIsAppended) {
    Record(9).recording = 1;
    LevelReply reply;
    reply.rxid = 9;
    reply.scanPoint = 1;
    reply.rf1Level = 77;
    Dispatch(reply);
    EXPECT_EQ(Record(9).recording, 0);
    EXPECT_EQ(Record(9).scanPointsReady, 1);
    EXPECT_EQ(Record(9).historyCount, 1);
    EXPECT_EQ(Record(9).rf1History[0], 77);
    EXPECT_EQ(Record(9).online, 0);      // a scan point is no sign of life
    EXPECT_EQ(Record(9).lastSeen, 0);
}

// Each scan point's frequency goes to history, while mode, channelOrKhz and frequency keep the
// receiver's own 470063 kHz; live reports between points leave scanPointsReady set.
TEST_F(LevelReplies, ScanPointsKeepTheReceiversOwnSettingAndWaitForTheirTakerThroughLiveReports) {
    // Tuned to 470.063 MHz by its status reply.
    StatusReply status;
    status.rxid = 9;
    status.mode = 1;
    status.channelOrKhz = 470063;
    Dispatch(status);
    LevelReply live;
    live.rxid = 9;
    live.mode = 1;
    live.channelOrKhz = 470063;
    Dispatch(live);
    ASSERT_EQ(Record(9).frequencyKhz, 470063.0f);

    const int points[] = {470000, 490000, 509900};
    for (const int kHz : points) {
        LevelReply point;
        point.rxid = 9;
        point.scanPoint = 1;
        point.mode = 1;
        point.channelOrKhz = kHz;
        Dispatch(point);
        // Live reports of the same receiver between the points.
        Dispatch(live);
    }
    const ChannelStatus& r = Record(9);
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.channelOrKhz, 470063);
    EXPECT_EQ(r.frequencyKhz, 470063.0f);
    EXPECT_EQ(r.scanPointsReady, 1) << "the points are still to be taken";
    ASSERT_EQ(r.historyCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.frequencyHistory[i], points[i]);
}

// HISTORY_LENGTH + 1 samples overflow the ring by one. Up to HISTORY_LENGTH it fills from index 0.
// The next sample drops sample 1, so index 0 holds sample 2 and the last index holds sample
// HISTORY_LENGTH + 1.
TEST_F(LevelReplies, HistoryRingDropsTheOldestAtItsWrap) {
    Record(2).recording = 1;
    LevelReply reply;
    reply.rxid = 2;
    reply.mode = 1;  // the frequency field is the sample's frequency in kHz
    for (int sample = 1; sample <= HISTORY_LENGTH + 1; ++sample) {
        reply.channelOrKhz = sample;
        // The rf1 and battery fields carry 8 and 3 bits, so the samples are masked here and the
        // final checks apply the same masks.
        reply.rf1Level = sample & 0xFF;
        reply.battery = sample & 0x7;
        Dispatch(reply);
        if (sample == HISTORY_LENGTH) {
            EXPECT_EQ(Record(2).historyCount, HISTORY_LENGTH);
            EXPECT_EQ(Record(2).frequencyHistory[0], 1.0);
            EXPECT_EQ(Record(2).frequencyHistory[HISTORY_LENGTH - 1], HISTORY_LENGTH);
        }
    }
    const ChannelStatus& r = Record(2);
    EXPECT_EQ(r.historyCount, HISTORY_LENGTH);
    EXPECT_EQ(r.frequencyHistory[0], 2.0);
    EXPECT_EQ(r.frequencyHistory[HISTORY_LENGTH - 1], HISTORY_LENGTH + 1.0);
    EXPECT_EQ(r.rf1History[0], 2);
    EXPECT_EQ(r.rf1History[HISTORY_LENGTH - 1], (HISTORY_LENGTH + 1) & 0xFF);
    EXPECT_EQ(r.batteryHistory[HISTORY_LENGTH - 1], (HISTORY_LENGTH + 1) & 0x7);
}

}  // namespace
