// The firmware update against a fake unit on loopback: the program's side on
// 127.x.y.1, the unit on 127.x.y.2, both on the link port.
#include "devices/UpdateController.h"
#include "link/LinkGlobals.h"
#include "platform/MessageBoxes.h"
#include "tests/devices/SteppingClock.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tools/testpeer/FirmwareReceiver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using linktest::LoopbackAddress;

std::uint32_t Ip(const std::string& dotted) { return platform::ParseIpv4(dotted).value(); }

UpdateTiming FastTiming() {
    UpdateTiming timing;
    timing.datagramGap = timing.afterBlock = timing.afterStart = std::chrono::milliseconds(0);
    timing.startAnswer = timing.blockAnswer = std::chrono::milliseconds(2000);
    timing.startQuiet = std::chrono::milliseconds(30);
    timing.blockQuiet = std::chrono::milliseconds(30);
    return timing;
}

std::vector<std::uint8_t> Image(std::size_t length) {
    std::vector<std::uint8_t> image(length);
    for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 1);
    return image;
}

class FirmwareUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        SetTargetIp(LoopbackAddress(2));
        SetLinkBindAddress(LoopbackAddress(1));
    }
    void TearDown() override { m_peer.Stop(); }
    void StartUnit(testpeer::FirmwareReceiver& receiver) {
        testpeer::TestPeer::Options options;
        options.address = LoopbackAddress(2);
        options.answerHello = false;
        ASSERT_TRUE(m_peer.Start(options));
        receiver.Attach(m_peer);
    }
    void WriteImage(const std::vector<std::uint8_t>& image) {
        std::ofstream file(m_dir.filePath(UPDATE_IMAGE_FILE).toStdString(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    // Runs one UPDATE to its end; the result box's text.
    std::string RunUpdate(UpdateController& controller) {
        EXPECT_TRUE(controller.OnUpdate());
        EXPECT_FALSE(controller.CanClose());
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !controller.Running(); }));
        const std::vector<std::string> texts = m_boxes.Texts();
        return texts.empty() ? "" : texts.back();
    }

    testsupport::SharedStateReset m_sharedState;
    testsupport::MessageBoxRecorder m_boxes;
    QTemporaryDir m_dir;
    testpeer::TestPeer m_peer;
};

TEST_F(FirmwareUpdateTest, ImagesOfEveryBoundaryArriveIntact) {
    testpeer::FirmwareReceiver receiver;
    StartUnit(receiver);
    for (const std::size_t length : {1u, 1022u, 1023u, 1024u, 2050u}) {
        SCOPED_TRACE(length);
        const auto image = Image(length);
        WriteImage(image);
        UpdateController controller(m_dir.path().toStdString(), FastTiming());
        EXPECT_EQ(RunUpdate(controller), "Update successfully");
        EXPECT_TRUE(receiver.ImageIntact()) << receiver.LastError();
        EXPECT_EQ(receiver.Image(), image);
        EXPECT_EQ(receiver.DeclaredBlocks(), DeclaredBlockCount(length));
        EXPECT_EQ(controller.ProgressRange(), DeclaredBlockCount(length));
        EXPECT_EQ(controller.ProgressPosition(), controller.ProgressRange());
        EXPECT_EQ(controller.LastResult(), true);
    }
}

TEST_F(FirmwareUpdateTest, SplitAcknowledgementsAreJoinedBeforeTheSearch) {
    testpeer::FirmwareReceiver receiver({-1, false, true});
    StartUnit(receiver);
    WriteImage(Image(3000));
    UpdateController controller(m_dir.path().toStdString(), FastTiming());
    EXPECT_EQ(RunUpdate(controller), "Update successfully");
    EXPECT_TRUE(receiver.ImageIntact());
}

TEST_F(FirmwareUpdateTest, ASilentBlockFailsAndNothingMoreIsSent) {
    testpeer::FirmwareReceiver receiver({1, false, false});
    StartUnit(receiver);
    WriteImage(Image(4000));
    UpdateTiming timing = FastTiming();
    timing.blockAnswer = std::chrono::milliseconds(200);
    UpdateController controller(m_dir.path().toStdString(), timing);
    EXPECT_EQ(RunUpdate(controller), "update fail");
    // The update ends on its own clock, maybe before the unit has read the
    // silent block.
    constexpr std::size_t kSent = 1 + 2 * UPDATE_DATAGRAMS_PER_BLOCK;
    EXPECT_TRUE(m_peer.WaitForReceived(kSent, testsupport::kFailSafeMs));
    EXPECT_EQ(receiver.BlocksReceived(), 2);
    EXPECT_EQ(m_peer.Received().size(), kSent);
    EXPECT_EQ(controller.LastResult(), false);
    EXPECT_TRUE(controller.CanClose());
}

TEST_F(FirmwareUpdateTest, RefusedImagesFailBeforeAnythingIsSent) {
    testpeer::FirmwareReceiver receiver;
    StartUnit(receiver);
    const struct {
        const char* name;
        std::optional<std::size_t> length;
    } cases[] = {{"missing", std::nullopt}, {"empty", 0}, {"too long", UPDATE_MAX_IMAGE + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_dir.filePath(UPDATE_IMAGE_FILE));
        if (c.length) WriteImage(Image(*c.length));
        UpdateController controller(m_dir.path().toStdString(), FastTiming());
        EXPECT_EQ(RunUpdate(controller), "update fail");
    }
    EXPECT_TRUE(m_peer.Received().empty());
}

TEST_F(FirmwareUpdateTest, AStaleAnswerWaitingBeforeTheStartFrameIsDrained) {
    platform::UdpSocket program;
    ASSERT_TRUE(program.Open({LoopbackAddress(1), 39020, false, true}));
    platform::UdpSocket unit;
    ASSERT_TRUE(unit.Open({LoopbackAddress(2), 39020, false, false}));
    const std::string stale = "%S%Y";
    ASSERT_TRUE(unit.SendTo(stale.data(), stale.size(), {Ip(LoopbackAddress(1)), 39020}));
    ASSERT_TRUE(program.WaitReadable(testsupport::kFailSafeMs));

    UpdateTiming timing = FastTiming();
    timing.startAnswer = timing.blockAnswer = std::chrono::milliseconds(100);
    std::stop_source stop;
    FirmwareSender sender(program, {Ip(LoopbackAddress(2)), 39020}, Ip(LoopbackAddress(1)), timing, stop.get_token());
    EXPECT_FALSE(sender.SendStartFrame(1, 6, 1, 10));
    ASSERT_TRUE(unit.SendTo(stale.data(), stale.size(), {Ip(LoopbackAddress(1)), 39020}));
    ASSERT_TRUE(program.WaitReadable(testsupport::kFailSafeMs));
    EXPECT_FALSE(sender.SendBlock(1, 6, 0, UpdateBlock{}));
    // Only what the sender sent reached the unit: the start frame and one block.
    int datagrams = 0;
    while (unit.WaitReadable(0)) {
        char buffer[512];
        std::size_t length = 0;
        platform::Ipv4Endpoint from;
        unit.ReceiveFrom(buffer, sizeof buffer, length, from);
        ++datagrams;
    }
    EXPECT_EQ(datagrams, 1 + static_cast<int>(UPDATE_DATAGRAMS_PER_BLOCK));
}

// The program's update socket and plain sockets that play the unit, on loopback.
class FirmwareSenderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_program.Open({LoopbackAddress(1), 39020, false, true}));
        ASSERT_TRUE(m_unit.Open({LoopbackAddress(2), 39020, false, false}));
    }
    // What the unit has received so far, dropped; the count of datagrams.
    int TakeUnitDatagrams() {
        int datagrams = 0;
        char buffer[512];
        std::size_t length = 0;
        platform::Ipv4Endpoint from;
        while (m_unit.WaitReadable(0) && m_unit.ReceiveFrom(buffer, sizeof buffer, length, from) != platform::ReceiveStatus::Error)
            ++datagrams;
        return datagrams;
    }
    void SendToProgram(platform::UdpSocket& from, const std::string& text) {
        from.SendTo(text.data(), text.size(), {Ip(LoopbackAddress(1)), 39020});
    }
    FirmwareSender Sender(const UpdateTiming& timing) {
        return FirmwareSender(m_program, {Ip(LoopbackAddress(2)), 39020}, Ip(LoopbackAddress(1)), timing, m_stop.get_token());
    }

    platform::UdpSocket m_program;
    platform::UdpSocket m_unit;
    std::stop_source m_stop;
};

TEST_F(FirmwareSenderTest, EmptyDatagramsLengthenNoWaitAndAChatteringUnitIsEndedByTheLimits) {
    // The unit sends a datagram whenever the sender reads the clock: a stream
    // that never stops and never answers.
    constexpr std::int64_t kStepMs = 10;
    std::string streamedText;
    int streamed = 0;
    devtest::SteppingClock clock(kStepMs, [&](std::int64_t) {
        SendToProgram(m_unit, streamedText);
        ++streamed;
    });
    UpdateTiming timing = FastTiming();
    timing.drainQuiet = std::chrono::milliseconds(200);
    timing.drainLimit = std::chrono::milliseconds(1000);
    timing.startAnswer = std::chrono::milliseconds(1000);
    timing.startQuiet = std::chrono::milliseconds(500);
    timing.startLimit = std::chrono::milliseconds(2000);
    timing.blockAnswer = std::chrono::milliseconds(1000);
    timing.blockQuiet = std::chrono::milliseconds(100);
    timing.blockLimit = std::chrono::milliseconds(2000);
    FirmwareSender sender = Sender(timing);

    const struct {
        const char* what;
        const char* stream;
        std::function<bool()> run;
        std::int64_t tookMs;  // on the sender's own timeline
    } cases[] = {
        // Empty datagrams: the drain ends after its quiet time, the waits at their first-answer deadlines.
        {"empty, start frame", "", [&] { return sender.SendStartFrame(1, 6, 1, 10); }, 200 + 1000},
        {"empty, block", "", [&] { return sender.SendBlock(1, 6, 0, UpdateBlock{}); }, 1000},
        // A byte that answers nothing keeps every quiet deadline away: the limits end it.
        {"chatter, start frame", "x", [&] { return sender.SendStartFrame(1, 6, 1, 10); }, 1000 + 2000},
        {"chatter, block", "x", [&] { return sender.SendBlock(1, 6, 0, UpdateBlock{}); }, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        streamedText = c.stream;
        const std::int64_t before = clock.NowMs();
        const int streamedBefore = streamed;
        EXPECT_FALSE(c.run());
        const std::int64_t took = clock.NowMs() - before;
        EXPECT_GT(streamed - streamedBefore, 50);  // the stream ran all along
        EXPECT_GE(took, c.tookMs);
        EXPECT_LE(took, c.tookMs + 10 * kStepMs);
        EXPECT_GE(TakeUnitDatagrams(), 1);
    }
}

TEST_F(FirmwareSenderTest, AUnitThatFloodsEmptyDatagramsTakesNoLongerThanAQuietOne) {
    // The unit acknowledges whatever reaches it at once; with the flood on it
    // also sends an empty datagram whenever the sender reads the clock.
    constexpr std::int64_t kStepMs = 10;
    bool flood = false;
    devtest::SteppingClock clock(kStepMs, [&](std::int64_t) {
        if (flood) SendToProgram(m_unit, "");
        if (TakeUnitDatagrams() > 0) SendToProgram(m_unit, "%S%Y");
    });
    UpdateTiming timing = FastTiming();
    timing.drainQuiet = std::chrono::milliseconds(40);
    timing.blockQuiet = std::chrono::milliseconds(500);
    timing.blockLimit = std::chrono::milliseconds(4000);
    const std::vector<std::uint8_t> image = Image(4 * 1024 + 100);
    constexpr int kBlocks = 5;

    std::int64_t took[2] = {0, 0};
    for (const bool withFlood : {false, true}) {
        SCOPED_TRACE(withFlood ? "flood" : "quiet");
        flood = withFlood;
        FirmwareSender sender = Sender(timing);
        int sent = 0;
        sender.onProgress = [&](int blocks) { sent = blocks; };
        const std::int64_t before = clock.NowMs();
        EXPECT_TRUE(sender.SendFirmware(image, 6));
        took[withFlood ? 1 : 0] = clock.NowMs() - before;
        EXPECT_EQ(sent, kBlocks);
        flood = false;
        TakeUnitDatagrams();
    }
    // Each acknowledgement ended its block's wait at once, flood or not: no
    // block waited for quiet, and the flood cost a few clock reads a block.
    EXPECT_LT(took[0], kBlocks * 500);
    EXPECT_LE(took[1], took[0] + kBlocks * 3 * kStepMs) << "quiet " << took[0] << " ms";
}

TEST_F(FirmwareSenderTest, AnAnswerThatArrivesDuringTheDrainIsNotTakenForTheStartFramesAnswer) {
    // A late answer to an earlier start frame comes in at the first moment the
    // sender looks at the clock, before the new frame has left.
    bool sent = false;
    devtest::SteppingClock clock(50, [&](std::int64_t) {
        if (sent) return;
        sent = true;
        SendToProgram(m_unit, "%S");
    });
    UpdateTiming timing = FastTiming();
    timing.startAnswer = std::chrono::milliseconds(300);
    FirmwareSender sender = Sender(timing);
    EXPECT_FALSE(sender.SendStartFrame(1, 6, 1, 10));
    EXPECT_TRUE(sent);
    EXPECT_EQ(TakeUnitDatagrams(), 1);  // the start frame went out, unanswered
}

// Only the unit's address counts, from any port: a stranger's "%S%Y" on
// another loopback address is no acknowledgement.
TEST_F(FirmwareSenderTest, AcknowledgementsCountFromTheUnitsAddressOnAnyPort) {
    const struct {
        int host;
        std::uint16_t port;
        bool counts;
    } cases[] = {{2, 40001, true}, {2, 39021, true}, {3, 39020, false}, {3, 40001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(LoopbackAddress(c.host) + ":" + std::to_string(c.port));
        platform::UdpSocket answerer;
        ASSERT_TRUE(answerer.Open({LoopbackAddress(c.host), c.port, false, false}));
        // Whatever reaches the unit is answered at once from the answerer's address and port.
        devtest::SteppingClock clock(20, [&](std::int64_t) {
            if (TakeUnitDatagrams() > 0) SendToProgram(answerer, "%S%Y");
        });
        UpdateTiming timing = FastTiming();
        timing.drainQuiet = std::chrono::milliseconds(40);
        timing.startAnswer = timing.blockAnswer = std::chrono::milliseconds(300);
        FirmwareSender sender = Sender(timing);
        EXPECT_EQ(sender.SendStartFrame(1, 6, 1, 10), c.counts);
        EXPECT_EQ(sender.SendBlock(1, 6, 0, UpdateBlock{}), c.counts);
    }
}

TEST_F(FirmwareUpdateTest, SecondUpdateWhileOneRunsIsRefusedAndAHeldPortGivesTheSocketError) {
    testpeer::FirmwareReceiver receiver({-1, true, false});
    StartUnit(receiver);
    WriteImage(Image(10));
    UpdateTiming timing = FastTiming();
    timing.startAnswer = std::chrono::milliseconds(300);
    UpdateController controller(m_dir.path().toStdString(), timing);
    ASSERT_TRUE(controller.OnUpdate());
    EXPECT_FALSE(controller.OnUpdate());
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !controller.Running(); }));
    // The update ends on its own clock, maybe before the unit has read the start frame.
    EXPECT_TRUE(m_peer.WaitForReceived(1, testsupport::kFailSafeMs));
    EXPECT_EQ(m_peer.Received().size(), 1u);

    platform::UdpSocket link;
    ASSERT_TRUE(link.Open({LoopbackAddress(1), 39020, false, false}));
    m_boxes.Clear();
    EXPECT_FALSE(controller.OnUpdate());
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Winsock error!"});
}

}  // namespace
