// Truncated, mutated and random frames of every reply letter. Each frame
// carries a valid CRC, so it reaches the parsers; none may read or write past
// an array (run under the sanitizers) or break the tables' invariants.

#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ReplyTest.h"
#include "tests/support/TempDatabase.h"

#include <random>
#include <set>

namespace {

using linktest::AddDevice;
using linktest::ReplyTest;
using namespace testpeer;

std::vector<std::string> BodiesOfEveryLetter() {
    StatusReply status;
    status.rxid = 7;
    LevelReply level;
    level.rxid = 7;
    SweepReply sweep;
    return {ReplyBody(status),
            ReplyBody(level),
            ReplyBody(ScanStartReply{7, 1, 5}),
            ReplyBody(ScanEndReply{7}),
            ReplyBody(SyncReply{7, 1}),
            ReplyBody(NameReply{7, "ABCDEF"}),
            ReplyBody(SettingsReply{7, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
            ReplyBody(SettingDoneReply{7, 1, 1}),
            ReplyBody(RxidChangeReply{7, 9, 1}),
            ReplyBody(sweep),
            ReplyBody(ScanPointReply{1, 2, 470000, 5}),
            ReplyBody(DeviceInfoReply{})};
}

void ExpectTablesSound() {
    SharedTablesLock lock;
    ASSERT_LE(g_onlineReceivers.count, static_cast<unsigned int>(RXID_LIMIT));
    for (unsigned int i = 0; i < g_onlineReceivers.count; ++i) ASSERT_TRUE(IsValidRxid(g_onlineReceivers.rxids[i]));
    for (int i = 0; i < g_deviceCount; ++i) ASSERT_TRUE(IsValidRxid(g_deviceTable[i].id));
    for (const ChannelStatus& r : g_linkData.status) {
        ASSERT_GE(r.historyCount, 0);
        ASSERT_LE(r.historyCount, HISTORY_LENGTH);
        ASSERT_TRUE(r.rxid == -1 || IsValidRxid(r.rxid));
    }
    ASSERT_GE(g_linkData.scan.pointCount, 0);
    ASSERT_LE(g_linkData.scan.pointCount, SCAN_BUFFER_POINTS);
    ASSERT_GE(g_linkData.scan.sweepFrameCounter, 0);
    ASSERT_LE(g_linkData.scan.sweepFrameCounter, 100);
}

class ReplyFuzz : public ReplyTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(file.OpenAsProgramDatabase());
        AddDevice(7, 0);
        AddDevice(9, 1);
        g_linkData.scan.scanning = 1;
        Record(7).recording = 1;
    }
    // The boxes the decoder posted are shown now, into this test's recorder:
    // an RXID change refused by the unit is the only one that tells the
    // operator anything (once, with the count of its repeats).
    void TearDown() override {
        testsupport::PumpPending();
        std::set<std::string> others;
        for (const std::string& text : boxes.Texts()) {
            if (text.rfind("Rxid repeat.", 0) != 0) others.insert(text);
        }
        EXPECT_TRUE(others.empty()) << ::testing::PrintToString(others);
    }

    testsupport::TempDatabase file;
    testsupport::MessageBoxRecorder boxes;
};

TEST_F(ReplyFuzz, EveryTruncationOfEveryLetter) {
    for (const std::string& body : BodiesOfEveryLetter()) {
        for (std::size_t length = 0; length <= body.size(); ++length) {
            SCOPED_TRACE(body.substr(0, length));
            DispatchBody(body.substr(0, length));
            ExpectTablesSound();
        }
    }
}

TEST_F(ReplyFuzz, RandomMutationsOfEveryLetter) {
    std::mt19937 random(20240611u);
    const std::vector<std::string> bodies = BodiesOfEveryLetter();
    // Digits, hex letters, signs, blanks, commas, zero bytes and high bytes.
    const std::string alphabet = std::string("0123456789ABCDEFabcdefgxyz -+,%#") + '\0' + "\x80\xff";
    for (int round = 0; round < 20000; ++round) {
        std::string body = bodies[random() % bodies.size()];
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = 1 + random() % (body.size() - 1);  // keep the letter
            body[at] = alphabet[random() % alphabet.size()];
        }
        if (random() % 4 == 0) body.resize(random() % (body.size() + 1));
        if (random() % 8 == 0) body += std::string(random() % 40, alphabet[random() % alphabet.size()]);
        SCOPED_TRACE(body);
        DispatchBody(body);
        ExpectTablesSound();
        if (HasFatalFailure()) return;
    }
}

TEST_F(ReplyFuzz, RandomFramesOfRandomLength) {
    std::mt19937 random(7u);
    const std::string letters = "YVXSBFJGMTHPsbWx1";
    for (int round = 0; round < 10000; ++round) {
        std::string body(1, letters[random() % letters.size()]);
        const std::size_t length = random() % 100;
        for (std::size_t i = 0; i < length; ++i) body += static_cast<char>(random() % 256);
        DispatchBody(body);
        ExpectTablesSound();
        if (HasFatalFailure()) return;
    }
}

// Frames that once reached a parser's edge.
TEST_F(ReplyFuzz, KeptCases) {
    const std::string frames[] = {
        "",
        "%",
        "%#",
        FrameOf(""),                           // no letter: the letter position is a CRC digit
        FrameOf("S"),
        FrameOf("P0"),
        FrameOf("P05-9"),                      // new RXID -9 without a digit: too short
        FrameOf("P0507"),
        FrameOf("X,,,"),
        FrameOf("X,,,0A01001A0927C003A980"),   // settings as the last field
        FrameOf(std::string("S00") + '\0' + '5'),
        FrameOf("B00-7FFFFFFFFFFFFFFFFFFFF"),
        FrameOf("Y0000FFFFFFFFFF9999999FFF"),
    };
    for (const std::string& frame : frames) {
        SCOPED_TRACE(frame);
        dispatcher.DispatchReply(frame);
        ExpectTablesSound();
    }
    // The settings field as the last one still counts.
    EXPECT_EQ(g_sweepSettings.centreKHz, 600000);
    // The RXID change with new RXID 7 onto itself changed nothing.
    EXPECT_EQ(g_deviceTable[0].id, 7);
}

}  // namespace
