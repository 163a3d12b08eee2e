// The firmware update against a fake unit on loopback: the program's side on
// 127.x.y.1, the unit on 127.x.y.2, both on the link port.
#include "devices/UpdateController.h"
#include "link/LinkGlobals.h"
#include "platform/MessageBoxes.h"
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
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !controller.Running(); }, 20000));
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
    EXPECT_EQ(receiver.BlocksReceived(), 2);
    EXPECT_EQ(m_peer.Received().size(), 1u + 2 * UPDATE_DATAGRAMS_PER_BLOCK);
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

TEST_F(FirmwareUpdateTest, AcknowledgementsCountOnlyFromTheUnit) {
    // The unit stays silent; a stranger on another loopback address answers
    // "%S" and "%Y".
    testpeer::FirmwareReceiver receiver({-1, true, false});
    StartUnit(receiver);
    platform::UdpSocket stranger;
    ASSERT_TRUE(stranger.Open({LoopbackAddress(3), 39020, false, false}));
    WriteImage(Image(10));
    UpdateTiming timing = FastTiming();
    timing.startAnswer = std::chrono::milliseconds(300);
    UpdateController controller(m_dir.path().toStdString(), timing);
    ASSERT_TRUE(controller.OnUpdate());
    const std::string ack = "%S%Y";
    stranger.SendTo(ack.data(), ack.size(), {Ip(LoopbackAddress(1)), 39020});
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !controller.Running(); }, 20000));
    EXPECT_EQ(controller.LastResult(), false);
    EXPECT_EQ(m_peer.Received().size(), 1u);  // the start frame only
}

TEST_F(FirmwareUpdateTest, AStaleAnswerWaitingBeforeTheStartFrameIsDrained) {
    platform::UdpSocket program;
    ASSERT_TRUE(program.Open({LoopbackAddress(1), 39020, false, true}));
    platform::UdpSocket unit;
    ASSERT_TRUE(unit.Open({LoopbackAddress(2), 39020, false, false}));
    const std::string stale = "%S%Y";
    ASSERT_TRUE(unit.SendTo(stale.data(), stale.size(), {Ip(LoopbackAddress(1)), 39020}));
    ASSERT_TRUE(program.WaitReadable(2000));

    UpdateTiming timing = FastTiming();
    timing.startAnswer = timing.blockAnswer = std::chrono::milliseconds(100);
    std::stop_source stop;
    FirmwareSender sender(program, {Ip(LoopbackAddress(2)), 39020}, Ip(LoopbackAddress(1)), timing, stop.get_token());
    EXPECT_FALSE(sender.SendStartFrame(1, 6, 1, 10));
    ASSERT_TRUE(unit.SendTo(stale.data(), stale.size(), {Ip(LoopbackAddress(1)), 39020}));
    ASSERT_TRUE(program.WaitReadable(2000));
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

TEST_F(FirmwareUpdateTest, SecondUpdateWhileOneRunsIsRefusedAndAHeldPortGivesTheSocketError) {
    testpeer::FirmwareReceiver receiver({-1, true, false});
    StartUnit(receiver);
    WriteImage(Image(10));
    UpdateTiming timing = FastTiming();
    timing.startAnswer = std::chrono::milliseconds(300);
    UpdateController controller(m_dir.path().toStdString(), timing);
    ASSERT_TRUE(controller.OnUpdate());
    EXPECT_FALSE(controller.OnUpdate());
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !controller.Running(); }, 20000));
    EXPECT_EQ(m_peer.Received().size(), 1u);

    platform::UdpSocket link;
    ASSERT_TRUE(link.Open({LoopbackAddress(1), 39020, false, false}));
    m_boxes.Clear();
    EXPECT_FALSE(controller.OnUpdate());
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Winsock error!"});
}

}  // namespace
