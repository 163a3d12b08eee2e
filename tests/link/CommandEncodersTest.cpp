/*
 * Checks the frames DeviceCommands builds and hands over against fixed texts, byte for byte and
 * with their gaps. Most tests reach the encoders through TheCommandService while a
 * RecordedCommands is in scope, then read back its frames and gaps. Others bind a DeviceCommands
 * to a RecordingTransport directly. Beyond the encoders, the tests cover the send flag,
 * lengthening the last gap, the transport after a scope, silence after the link ends,
 * set-frequency tracing, names in code page 936, the hello frame and the per-port lists of online
 * receivers.
 */
#include "app/DeviceTables.h"
#include "link/CommandFrames.h"
#include "link/DeviceCommands.h"
#include "link/LinkGlobals.h"
#include "tests/support/RecordingTraceSink.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using linktest::RecordingTraceSink;
using testsupport::RecordedCommands;
using testsupport::SentFrame;

// One encoder call, with the frame text and the gap it must hand over when its send argument is 1.
struct EncoderCase {
    const char* name;
    // Passes the send flag through, so one table serves both the sending test and the not-sending
    // test.
    std::function<void(DeviceCommands&, int send)> call;
    std::string frame;
    int gapMs;  // 0: none
};

// Every frame text here is either given with the protocol or computed
// independently of this code.
std::vector<EncoderCase> EncoderCases() {
    return {
        {"status query", [](DeviceCommands& c, int s) { c.SendStatusQuery(5, 1, s); }, "%D030514DF9#", 10},
        {"port list of four", [](DeviceCommands& c, int s) {
             const int rxids[] = {1, 2, 3, 4};
             c.SendPortList(0, 4, rxids, s);
         }, "%L1100401020304DF7A#", 10},
        {"port list of one", [](DeviceCommands& c, int s) {
             const int rxids[] = {11};
             c.SendPortList(1, 1, rxids, s);
         }, "%L0510111ED6A#", 10},
        {"set frequency", [](DeviceCommands& c, int s) { c.SendSetFrequency(5, "927C0", 1, 1, 0, s); },
         "%C0B051927C0001BFA3#", 10},
        {"sweep request", [](DeviceCommands& c, int s) { c.SendSweepRequest(1, 0, 1, 215, 600000, 240000, 1, s); },
         "%Q1801000100D70927C003A98001906F#", 10},
        {"stop reports", [](DeviceCommands& c, int s) { c.SendStopReports(s); }, "%K0211ABD9#", 0},
        {"band scan", [](DeviceCommands& c, int s) { c.SendBandScan(12, 1, 300, 0, s); }, "%A0712112C0083E#", 10},
        {"sync", [](DeviceCommands& c, int s) { c.SendSync(7, 1, s); }, "%E03071FCF9#", 10},
        {"set RXID", [](DeviceCommands& c, int s) { c.SendSetRxid(3, 9, 1, s); }, "%I050309156C1#", 10},
        {"set name", [](DeviceCommands& c, int s) { c.SendSetName(9, "MIC 01", 1, s); }, "%N0909MIC 011D029#", 10},
        {"settings, port between settingC and txLock",
         [](DeviceCommands& c, int s) { c.SendSettings(3, 1, 10, 2, 0x1B, 3, 1, 4, 0, 5, 1, s); },
         "%Z0D031A21B3141052B07#", 0},
    };
}

TEST(CommandEncoders, BuildAndHandOverWithTheirGapByteForByte) {
    for (const EncoderCase& c : EncoderCases()) {
        SCOPED_TRACE(c.name);
        RecordedCommands transport;
        // A RecordedCommands in scope takes whatever TheCommandService hands over, so each case
        // goes to its own fresh recorder.
        c.call(TheCommandService(), 1);
        EXPECT_EQ(transport.Sent(), (std::vector<SentFrame>{{c.frame, c.gapMs}}));
    }
}

TEST(CommandEncoders, SendFlagOtherThanOneHandsNothingOver) {
    // Only a send flag of exactly 1 sends: 0, 2 and -1 each leave the recorder empty for every
    // case.
    for (int send : {0, 2, -1}) {
        for (const EncoderCase& c : EncoderCases()) {
            SCOPED_TRACE(std::string(c.name) + ", send " + std::to_string(send));
            RecordedCommands transport;
            c.call(TheCommandService(), send);
            EXPECT_TRUE(transport.Sent().empty());
        }
    }
}

TEST(CommandEncoders, APauseAfterTheLastFrameLengthensItsGap) {
    RecordedCommands transport;
    DeviceCommands& commands = TheCommandService();
    commands.PauseAfterLast(100);  // nothing before it: nothing to lengthen
    commands.SendStatusQuery(5, 1, 1);
    // Pauses add to the last frame's gap: the status query's 10 ms plus 50 plus 30 gives 90, and
    // the stop frame's 0 plus 200 gives 200.
    commands.PauseAfterLast(50);
    commands.PauseAfterLast(30);
    commands.SendStopReports(1);
    commands.PauseAfterLast(200);
    EXPECT_EQ(transport.Sent(), (std::vector<SentFrame>{{"%D030514DF9#", 90}, {"%K0211ABD9#", 200}}));
}

// ScopedCommandTransport sets the outer transport; the inner RecordedCommands takes over only
// inside its block.
TEST(CommandEncoders, TheServiceGoesBackToItsTransportAfterAScope) {
    testsupport::RecordingTransport outer;
    ScopedCommandTransport outerScope(outer);
    {
        RecordedCommands inner;
        TheCommandService().SendStopReports(1);
        EXPECT_EQ(inner.Frames(), std::vector<std::string>{"%K0211ABD9#"});
    }
    // After the block, the service hands frames to the outer transport again.
    TheCommandService().SendSync(7, 1, 1);
    EXPECT_EQ(outer.Frames(), std::vector<std::string>{"%E03071FCF9#"});
}

TEST(CommandEncoders, AfterTheLinkEndsNothingFollowsTheStopFrameUntilTheNextLink) {
    RecordedCommands transport;
    DeviceCommands& commands = TheCommandService();
    commands.SendStatusQuery(5, 1, 1);
    // Ending the link discards what is pending and hands over one stop frame.
    commands.EndLink();
    // A reply decoded on the receive thread while the link goes down.
    std::thread([&] {
        // A frame and a pause sent from another thread after the end are dropped, so nothing
        // follows the stop frame.
        commands.SendStatusQuery(6, 0, 1);
        commands.PauseAfterLast(100);
    }).join();
    // A second end discards again, making two discards in all, but hands over no second stop
    // frame.
    commands.EndLink();
    EXPECT_EQ(transport.Discards(), 2);
    EXPECT_EQ(transport.Sent(), (std::vector<SentFrame>{{"%D030514DF9#", 10}, {"%K0211ABD9#", 0}}));

    // Opening the link again lets frames through.
    commands.OpenLink();
    commands.SendSync(7, 1, 1);
    EXPECT_EQ(transport.Frames().back(), "%E03071FCF9#");
}

TEST(CommandEncoders, SetFrequencyWritesATraceRowWhetherOrNotItSends) {
    testsupport::RecordingTransport transport;
    RecordingTraceSink sink;
    DeviceCommands commands(transport);
    // With send 0 the frame is traced but not handed over; with send 1 it is both. The status
    // query is handed over but not traced, so the transport ends up with two frames.
    commands.SendSetFrequency(5, "927C0", 1, 1, 0, 0);
    commands.SendSetFrequency(5, "927C0", 1, 1, 0, 1);
    commands.SendStatusQuery(5, 1, 1);  // only set-frequency frames are traced
    EXPECT_EQ(sink.Rows(), (std::vector<std::string>{"%C0B051927C0001BFA3#", "%C0B051927C0001BFA3#"}));
    EXPECT_EQ(transport.Frames().size(), 2u);
}

// The cases show a six-byte name limit, and each of these characters takes two bytes in the
// expected frames. "A" plus two characters fills five bytes, and a third character would be split,
// so it is left out.
TEST(CommandEncoders, NamesTravelAsCodePage936WholeCharactersOnly) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string frame;
    };
    const std::vector<Case> cases = {
        {"six bytes", "\u4E2D\u6587" "AB", "%N0909\xD6\xD0\xCE\xC4" "AB" "0D4B0#"},
        {"cut after six bytes", "\u4E2D\u6587\u4E2D\u6587", "%N0910\xD6\xD0\xCE\xC4\xD6\xD0" "16260#"},
        {"no half character", "A\u4E2D\u6587\u4E2D", "%N0910A\xD6\xD0\xCE\xC4" "105C8#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingTransport transport;
        DeviceCommands commands(transport);
        // The receiver and port come from the frame's fifth and sixth characters: "%N0909" gives
        // receiver 9 on port 0, and "%N0910" gives receiver 10 on port 1.
        const int rxid = c.frame.substr(4, 2) == "09" ? 9 : 10;
        const int port = c.frame.substr(4, 2) == "09" ? 0 : 1;
        commands.SendSetName(rxid, c.utf8, port, 1);
        EXPECT_EQ(transport.Frames(), std::vector<std::string>{c.frame});
    }
}

TEST(CommandEncoders, HelloCarriesTheGivenAddressAndPort) {
    EXPECT_EQ(BuildHostAddressFrame(0xC0A8010A, 39020), "%X01,06,192168001010,39020,FD73#");
    EXPECT_EQ(BuildHostAddressFrame(0, 39020), "%X01,06,000000000000,39020,C97B#");
}

TEST(CommandEncoders, HelloAnnouncesTheLocalAddressOfTheRouteToTheTarget) {
    testsupport::SharedStateReset sharedState;
    testsupport::RecordingTransport transport;
    DeviceCommands commands(transport);

    SetTargetIp("127.0.0.2");
    SetLinkBindAddress("127.0.0.1");
    commands.SendHostAddress(1);
    SetTargetIp("not an address");
    commands.SendHostAddress(1);

    // A bound address is the local name; an unusable target gives zeros, never
    // undefined bytes. The hello asks no gap of its own.
    EXPECT_EQ(transport.Sent(), (std::vector<SentFrame>{{"%X01,06,127000000001,39020,7094#", 0},
                                                        {"%X01,06,000000000000,39020,C97B#", 0}}));
}

// Fixture for the per-port lists of online receivers; shared tables are reset around each test.
class ActivePortListsTest : public testing::Test {
protected:
    testsupport::SharedStateReset m_sharedState;

    static void AddDevice(int rxid, int port) {
        DeviceEntry entry;
        entry.id = rxid;
        entry.port = port;
        // A negative result from AppendDeviceEntry fails the test.
        ASSERT_GE(AppendDeviceEntry(entry), 0);
    }
};

TEST_F(ActivePortListsTest, SendsPortZeroThenPortOneInAnswerOrder) {
    AddDevice(3, 0);
    AddDevice(7, 1);
    AddDevice(12, 1);
    AddDevice(20, 0);  // configured but never answered
    for (int rxid : {7, 3, 12, 40}) g_onlineReceivers.Append(rxid);  // 40 has no device entry

    RecordedCommands transport;
    TheCommandService().SendActivePortLists();
    // Port 0 lists receiver 3 alone and is sent first. Port 1 lists 7 then 12, the order in which
    // they were appended as online. Receiver 20 is not online, and 40 has no entry, so both are
    // left out.
    EXPECT_EQ(transport.Sent(), (std::vector<SentFrame>{{"%L05001037CD7#", 10}, {"%L0710207128C5E#", 10}}));
}

TEST_F(ActivePortListsTest, SendsNothingWithoutOnlineReceiversOrForAnEmptyPort) {
    AddDevice(7, 1);
    RecordedCommands transport;
    TheCommandService().SendActivePortLists();
    EXPECT_TRUE(transport.Sent().empty());

    // With 7 online, only port 1 has a receiver, so a single frame goes out and the empty port 0
    // sends none.
    g_onlineReceivers.Append(7);
    TheCommandService().SendActivePortLists();
    EXPECT_EQ(transport.Frames(), std::vector<std::string>{"%L05101077FEB#"});
}

}  // namespace
