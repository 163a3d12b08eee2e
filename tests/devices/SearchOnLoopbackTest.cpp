// The search against fake units on loopback addresses: the program's side on
// 127.x.y.1, units on 127.x.y.h, all on the link port.
#include "link/TargetAddress.h"
#include "devices/SearchController.h"
#include "devices/DiscoveryFrames.h"
#include "devices/SearchSession.h"
#include "link/DeviceFrame.h"
#include "platform/MessageBoxes.h"
#include "platform/ProfileSettings.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tools/testpeer/DiscoveryResponder.h"

#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace {

using linktest::LoopbackAddress;

// Turns dotted text into the number the session and socket calls take. The tests pass it only
// literal addresses or loopback ones.
std::uint32_t Ip(const std::string& dotted) { return platform::ParseIpv4(dotted).value(); }

// Owns the fake units for a test's lifetime. Each is a test peer on its own loopback host that
// answers discovery probes but not hello frames, and is reached by index in the order it was
// added.
class FakeUnits {
public:
    void Add(int host) {
        auto peer = std::make_unique<testpeer::TestPeer>();
        testpeer::TestPeer::Options options;
        options.address = LoopbackAddress(host);
        options.answerHello = false;
        // A failed ASSERT here leaves only Add, so a peer that cannot start is never stored and
        // later indexes shift.
        ASSERT_TRUE(peer->Start(options));
        testpeer::AnswerDiscovery(*peer);
        m_peers.push_back(std::move(peer));
    }
    testpeer::TestPeer& operator[](std::size_t i) { return *m_peers[i]; }

private:
    std::vector<std::unique_ptr<testpeer::TestPeer>> m_peers;
};

// Collects a session's events (on its workers' threads).
struct Recorded {
    // Guards every field below, because the callbacks run on the session's worker threads while
    // the test reads on its own thread.
    std::mutex mutex;
    // A set lists a unit once however often it answers, while answers counts every answer.
    std::set<std::string> units;
    int answers = 0;
    // Sweep progress in the order it is reported, so the first and last show where the sweep began
    // and ended.
    std::vector<int> hosts;
    bool ended = false;

    // The callbacks capture this, so a Recorded must outlive the session holding them. Each test
    // declares it before the session, so it is destroyed after it.
    SearchSessionEvents Events() {
        SearchSessionEvents events;
        events.progress = [this](int host) {
            std::lock_guard lock(mutex);
            hosts.push_back(host);
        };
        events.sweepEnded = [this] {
            std::lock_guard lock(mutex);
            ended = true;
        };
        events.answer = [this](std::uint32_t unit) {
            std::lock_guard lock(mutex);
            units.insert(platform::FormatIpv4(unit));
            ++answers;
        };
        return events;
    }
    // Locked read used by the PumpUntil polls.
    bool Ended() {
        std::lock_guard lock(mutex);
        return ended;
    }
};

SearchSessionSettings LoopbackSettings() {
    SearchSessionSettings settings;
    // Binding to the station's loopback address keeps all probes and answers on loopback.
    settings.bindAddress = LoopbackAddress(1);
    settings.port = 39020;
    settings.range = SweepRange(Ip(LoopbackAddress(1)), Ip("255.0.0.0"));
    // A zero gap sends probes back to back, so a sweep ends quickly.
    settings.probeGap = std::chrono::milliseconds(0);
    return settings;
}

TEST(SearchSessionTest, SweepProbesEveryHostTwiceAndListsTheUnitsThatAnswer) {
    FakeUnits units;
    units.Add(5);
    units.Add(200);
    Recorded recorded;
    SearchSession session;
    ASSERT_TRUE(session.Start(LoopbackSettings(), recorded.Events()));
    // Waits for the sweep to end first, then for the answers. Two units probed twice each give at
    // least four answers.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return recorded.Ended(); }));
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        std::lock_guard lock(recorded.mutex);
        return recorded.units.size() == 2 && recorded.answers >= 4;
    }));
    session.Close();
    // A unit answers a probe before it records it.
    ASSERT_TRUE(units[0].WaitForReceived(2, testsupport::kFailSafeMs));

    EXPECT_EQ(recorded.units, (std::set<std::string>{LoopbackAddress(5), LoopbackAddress(200)}));
    ASSERT_EQ(recorded.hosts.size(), 253u);  // 2..254, the station's own number included
    EXPECT_EQ(recorded.hosts.front(), 2);
    EXPECT_EQ(recorded.hosts.back(), 254);
    // Every probe is the same text carrying the station's address and port, so unit 5 must have
    // received exactly two identical probes.
    const std::string probe = BuildDiscoveryProbe(Ip(LoopbackAddress(1)), 39020);
    EXPECT_EQ(units[0].ReceivedTexts(), (std::vector<std::string>{probe, probe}));
    // The probes leave from the session's own bound address and port, the same endpoint the
    // answers are sent back to.
    EXPECT_EQ(units[1].Received().at(0).from, (platform::Ipv4Endpoint{Ip(LoopbackAddress(1)), 39020}));
}

// Sends text to the session's socket from a given address and port.
void SendFrom(const std::string& address, std::uint16_t port, const std::string& text) {
    // A throwaway socket bound to the given source, so the session sees that sender. The ASSERTs
    // leave only this helper, and the calling test goes on.
    platform::UdpSocket socket;
    ASSERT_TRUE(socket.Open({address, port, false, false}));
    ASSERT_TRUE(socket.SendTo(text.data(), text.size(), {Ip(LoopbackAddress(1)), 39020}));
}

TEST(SearchSessionTest, AnswersAreCutSplitJoinedAndFilteredByRangeAndSizeFromAnySourcePort) {
    SearchSessionSettings settings = LoopbackSettings();
    // A /24 mask around the station limits which senders count as units of the range.
    settings.range = SweepRange(Ip(LoopbackAddress(1)), Ip("255.255.255.0"));
    Recorded recorded;
    SearchSession session;
    ASSERT_TRUE(session.Start(settings, recorded.Events()));
    // Waiting for the sweep to end leaves only the datagrams sent below to be read.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return recorded.Ended(); }));

    // Host 9's answer is sent in three pieces that the session must join into one frame.
    const std::string answer = testpeer::BuildDiscoveryAnswer(Ip(LoopbackAddress(9)));
    // Split in three, the middle part two characters only, with junk and a
    // stray '#' before the frame.
    SendFrom(LoopbackAddress(9), 39020, "x#y" + answer.substr(0, 5));
    SendFrom(LoopbackAddress(9), 39020, answer.substr(5, 2));
    SendFrom(LoopbackAddress(9), 39020, answer.substr(7));
    // Listed: a unit of the range that answers from another source port.
    SendFrom(LoopbackAddress(11), 40001, testpeer::BuildDiscoveryAnswer(0));
    // Not listed: another letter, an address outside the range, a datagram
    // longer than the receive buffer.
    SendFrom(LoopbackAddress(10), 39020, BuildDeviceFrame("%X,01,"));
    const std::string outside = "127.250.250." + std::to_string(LoopbackAddress(1) == "127.250.250.1" ? 2 : 1);
    SendFrom(outside, 39020, testpeer::BuildDiscoveryAnswer(0));
    SendFrom(LoopbackAddress(12), 39020, std::string(200, ' ') + testpeer::BuildDiscoveryAnswer(0));
    // A marker that everything before has been read.
    SendFrom(LoopbackAddress(13), 39020, testpeer::BuildDiscoveryAnswer(0));
    // Waiting on the marker rather than on a count means the check below also sees that the
    // rejected senders stayed absent.
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        std::lock_guard lock(recorded.mutex);
        return recorded.units.count(LoopbackAddress(13)) == 1;
    }));
    session.Close();
    // Hosts 11 and 13 are listed although their answers were built with 0, so the listed address
    // is the datagram's sender.
    EXPECT_EQ(recorded.units, (std::set<std::string>{LoopbackAddress(9), LoopbackAddress(11), LoopbackAddress(13)}));
}

TEST(SearchSessionTest, APortHeldElsewhereFailsToStartAndSendsNothing) {
    platform::UdpSocket holder;
    // The holder binds the session's address and port first, so Start cannot bind.
    ASSERT_TRUE(holder.Open({LoopbackAddress(1), 39020, false, false}));
    Recorded recorded;
    SearchSession session;
    std::string error;
    EXPECT_FALSE(session.Start(LoopbackSettings(), recorded.Events(), &error));
    // After the failed Start, neither the sweep nor the receiver runs and no progress was
    // reported.
    EXPECT_FALSE(session.Sweeping());
    EXPECT_FALSE(session.Receiving());
    EXPECT_TRUE(recorded.hosts.empty());
}

bool SendOneByteTo(const char* address) {
    platform::UdpSocket socket;
    // Returns true when the socket cannot even open, so the EXPECT_FALSE in the test fails instead
    // of passing without a send.
    if (!socket.Open({LoopbackAddress(1), 0, false, false})) return true;
    // Port 0 lets the system choose the source port. Only the destination matters here.
    return socket.SendTo("x", 1, {Ip(address), 39020});
}

TEST(TrafficGuardTest, ATestThatSendsOutsideItsAddressesFails) {
    // Static because the statement given to EXPECT_NONFATAL_FAILURE may not refer to non-static
    // locals.
    static bool sent = true;
    // Passes only if the send raises a nonfatal failure naming the address, and the check after it
    // also needs the send to have been refused.
    EXPECT_NONFATAL_FAILURE(sent = SendOneByteTo("192.0.2.1"), "192.0.2.1");
    EXPECT_FALSE(sent);
    EXPECT_NONFATAL_FAILURE(sent = SendOneByteTo("192.168.1.88"), "192.168.1.88");
    EXPECT_FALSE(sent);
}

// The dialog's behaviour, with message boxes recorded.
class SearchControllerTest : public testing::Test {
protected:
    void SetUp() override {
        // A profile in a fresh temporary directory means the host key starts unset, so
        // StoredHostIp reads "none".
        platform::SetProfilePath(m_dir.filePath("profile.ini").toStdString());
        // The target starts at host 77, so the tests can tell whether a dialog changed it.
        SetTargetIp(LoopbackAddress(77));
        SetLinkBindAddress(LoopbackAddress(1));
        m_units.Add(5);
        m_units.Add(6);
    }
    // The "none" default shows that nothing was stored.
    static std::string StoredHostIp() { return platform::GetProfileString(kProfileSection, kProfileHostIp, "none"); }

    void SearchToTheEnd(SearchController& controller) {
        controller.SetProbeGap(std::chrono::milliseconds(0));
        controller.OnSearch();
        // Right after OnSearch, either the sweep or the progress bar must already be showing.
        ASSERT_TRUE(controller.Sweeping() || controller.ProgressVisible());
        // Done only when both fake units are listed and neither the sweep nor the progress bar is
        // left.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return controller.FoundUnits().size() == 2 && !controller.Sweeping() && !controller.ProgressVisible(); }));
    }

    // Members are destroyed in reverse order, so the fake units stop before the temporary
    // directory goes, and the shared state is reset last.
    testsupport::SharedStateReset m_sharedState;
    testsupport::MessageBoxRecorder m_boxes;
    QTemporaryDir m_dir;
    FakeUnits m_units;
};

TEST_F(SearchControllerTest, DoubleClickTakesTheUnitAndStoresIt) {
    SearchController controller;
    SearchToTheEnd(controller);
    // The progress ends at 254, the last host swept.
    EXPECT_EQ(controller.ProgressPosition(), 254);
    const std::string chosen = controller.FoundUnits()[1];
    controller.OnDblclkList(1);
    EXPECT_EQ(controller.Result(), SearchController::Outcome::Accepted);
    EXPECT_EQ(TargetIp(), chosen);
    EXPECT_EQ(StoredHostIp(), chosen);
    // Taking a unit also stops the receiver, which frees the port checked below.
    EXPECT_FALSE(controller.Receiving());
    // The port is free again for the link.
    platform::UdpSocket link;
    EXPECT_TRUE(link.Open({LoopbackAddress(1), 39020, false, false}));
}

TEST_F(SearchControllerTest, CancelAfterAClickLeavesTheTargetAsBefore) {
    SearchController controller;
    SearchToTheEnd(controller);
    // A click copies the unit into the address field and stops listening, but takes nothing.
    controller.OnClickList(0);
    EXPECT_EQ(controller.AddressText(), controller.FoundUnits()[0]);
    EXPECT_FALSE(controller.Receiving());
    // Cancel then changes neither the target nor the profile, whose key stays unset.
    controller.OnCancel();
    EXPECT_EQ(controller.Result(), SearchController::Outcome::Cancelled);
    EXPECT_EQ(TargetIp(), LoopbackAddress(77));
    EXPECT_EQ(StoredHostIp(), "none");
}

TEST_F(SearchControllerTest, FirstOkEndsTheListeningSecondOkTakesTheAddress) {
    SearchController controller;
    SearchToTheEnd(controller);
    ASSERT_TRUE(controller.Receiving());
    // While the receiver runs, the first OK only stops it and the dialog stays open.
    controller.OnOK();
    EXPECT_EQ(controller.Result(), SearchController::Outcome::Open);
    EXPECT_FALSE(controller.Receiving());
    controller.SetAddressText(LoopbackAddress(6));
    // Now the typed address is taken, and neither OK showed a message box.
    controller.OnOK();
    EXPECT_EQ(controller.Result(), SearchController::Outcome::Accepted);
    EXPECT_EQ(TargetIp(), LoopbackAddress(6));
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// OK reads the fields as the address control does and refuses what no unit
// can have: the any, broadcast and multicast addresses and what is no address.
TEST_F(SearchControllerTest, OkReadsTheFieldsAsTheAddressControlDoes) {
    const struct {
        const char* typed;
        const char* taken;  // nullptr: refused
    } cases[] = {
        {"192.168.001.010", "192.168.1.10"},
        {"010.000.000.001", "10.0.0.1"},
        {"192.168.1.", "192.168.1.0"},
        {"192.168..7", "192.168.0.7"},
        {"192.168.1", "192.168.1.0"},
        {"192.0.2.0", "192.0.2.0"},
        {"192.0.2.254", "192.0.2.254"},
        {"0.0.0.0", nullptr},
        {"...", nullptr},              // every field blank: 0.0.0.0
        {"192.000.002.255", nullptr},  // this station's network broadcast
        {"192.0.2.255", nullptr},
        {"255.255.255.255", nullptr},
        {"224.0.0.1", nullptr},        // multicast
        {"239.1.2.3", nullptr},
        {"224.0.0.", nullptr},
        {"192.0.2.0255", nullptr},     // four digits in a field
        {"192.168.1.256", nullptr},
        {"192.168.1.1.1", nullptr},
        {"192.168.-1.1", nullptr},
        {"192.168.1.1 ", nullptr},
        {"host", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SearchController fresh([] {
            return std::vector<platform::InterfaceAddress>{{"eth0", Ip("192.0.2.10"), Ip("255.255.255.0"), false}};
        });
        m_boxes.Clear();
        // Kept so a refused case can show that the target did not move.
        const std::string targetBefore = TargetIp();
        fresh.SetAddressText(c.typed);
        fresh.OnOK();
        // Accepted addresses go to both the target and the profile without a box. Refused ones
        // keep the dialog open with one box.
        if (c.taken) {
            EXPECT_EQ(fresh.Result(), SearchController::Outcome::Accepted);
            EXPECT_EQ(TargetIp(), c.taken);
            EXPECT_EQ(StoredHostIp(), c.taken);
            EXPECT_TRUE(m_boxes.Texts().empty());
        } else {
            EXPECT_EQ(fresh.Result(), SearchController::Outcome::Open);
            EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Invalid device address."});
            EXPECT_EQ(TargetIp(), targetBefore);
        }
    }
}

TEST_F(SearchControllerTest, AStoredTargetThatIsNoAddressShowsAsTheAllOnesAddress) {
    for (const char* stored : {"unit.local", "192.168.1", "", "300.1.1.1"}) {
        SCOPED_TRACE(stored);
        SetTargetIp(stored);
        SearchController controller;
        EXPECT_EQ(controller.AddressText(), "255.255.255.255");
        controller.OnOK();  // and that is no address to take
        EXPECT_EQ(controller.Result(), SearchController::Outcome::Open);
    }
    SetTargetIp("127.0.0.9");
    // A stored target that parses shows as stored.
    EXPECT_EQ(SearchController().AddressText(), "127.0.0.9");
}

TEST_F(SearchControllerTest, WhileSweepingSearchOkCancelAndDoubleClickAreRefused) {
    SearchController controller;
    controller.SetProbeGap(std::chrono::milliseconds(20));  // long enough to act during the sweep
    controller.OnSearch();
    ASSERT_TRUE(controller.Sweeping());
    // Each of the four actions tried during the sweep shows the same box once, and the dialog
    // stays open.
    controller.OnOK();
    controller.OnCancel();
    controller.OnSearch();
    controller.OnDblclkList(0);
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>(4, "Seaching........."));
    EXPECT_EQ(controller.Result(), SearchController::Outcome::Open);
}

TEST_F(SearchControllerTest, APortHeldByTheLinkGivesTheSocketError) {
    platform::UdpSocket link;
    // The link's socket already holds the search port, so OnSearch must fail with the socket error
    // box and start neither the sweep nor the progress bar.
    ASSERT_TRUE(link.Open({LoopbackAddress(1), 39020, false, false}));
    SearchController controller;
    controller.OnSearch();
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Winsock error!"});
    EXPECT_FALSE(controller.Sweeping());
    EXPECT_FALSE(controller.ProgressVisible());
}

}  // namespace
