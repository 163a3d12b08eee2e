// The real sweep between two network namespaces that the test creates: the
// station in one, a unit in the other, joined by a veth pair on the benchmark
// range 198.18.0.0/15, no default route. Skipped where namespaces cannot be
// created (no root, no `ip`).
#include "devices/SearchSession.h"
#include "platform/InterfaceAddresses.h"
#include "tests/support/EventLoop.h"
#include "tools/testpeer/DiscoveryResponder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Runs a shell command quietly; true when it succeeded.
bool Shell(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs fn on a thread that has entered the named namespace. Sockets keep the
// namespace they were created in, whichever thread uses them later.
bool RunInNamespace(const std::string& name, const std::function<void()>& fn) {
    bool entered = false;
    std::thread([&] {
        const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        entered = ::setns(fd, CLONE_NEWNET) == 0;
        ::close(fd);
        if (entered) fn();
    }).join();
    return entered;
}

class NamespaceSweepTest : public testing::Test {
protected:
    void SetUp() override {
        const unsigned pid = static_cast<unsigned>(::getpid());
        m_subnet = "198.18." + std::to_string(pid % 250 + 1);
        m_station = "sorel_station_" + std::to_string(pid);
        m_unit = "sorel_unit_" + std::to_string(pid);
        if (::geteuid() != 0 || !Shell("command -v ip")) GTEST_SKIP() << "network namespaces need root and `ip`";
        const std::string stationLink = "sst" + std::to_string(pid % 100000);
        const std::string unitLink = "sun" + std::to_string(pid % 100000);
        m_created = Shell("ip netns add " + m_station) && Shell("ip netns add " + m_unit);
        const bool ready =
            m_created &&
            Shell("ip link add " + stationLink + " netns " + m_station + " type veth peer name " + unitLink +
                  " netns " + m_unit) &&
            Shell("ip -n " + m_station + " addr add " + m_subnet + ".1/24 dev " + stationLink) &&
            Shell("ip -n " + m_unit + " addr add " + m_subnet + ".77/24 dev " + unitLink) &&
            Shell("ip -n " + m_station + " link set " + stationLink + " up") &&
            Shell("ip -n " + m_unit + " link set " + unitLink + " up") &&
            Shell("ip -n " + m_station + " link set lo up") && Shell("ip -n " + m_unit + " link set lo up");
        if (!ready) GTEST_SKIP() << "cannot create the test's network namespaces here";
    }
    void TearDown() override {
        // Deleting a namespace deletes its end of the veth pair, and so both.
        Shell("ip netns del " + m_station);
        Shell("ip netns del " + m_unit);
    }

    std::string m_subnet, m_station, m_unit;
    bool m_created = false;
};

TEST_F(NamespaceSweepTest, TheSweepFindsTheUnitInTheOtherNamespace) {
    const std::uint32_t unitAddress = platform::ParseIpv4(m_subnet + ".77").value();

    // The unit: answers every probe with a 'W' frame from the link port.
    platform::UdpSocket unitSocket;
    ASSERT_TRUE(RunInNamespace(m_unit, [&] { unitSocket.Open({m_subnet + ".77", 39020, false, false}); }));
    ASSERT_TRUE(unitSocket.IsOpen());
    std::atomic<bool> stop{false};
    std::atomic<int> probes{0};
    std::thread unit([&] {
        char buffer[256];
        while (!stop) {
            if (!unitSocket.WaitReadable(20)) continue;
            std::size_t length = 0;
            platform::Ipv4Endpoint from;
            if (unitSocket.ReceiveFrom(buffer, sizeof buffer, length, from) != platform::ReceiveStatus::Datagram)
                continue;
            ++probes;
            const std::string answer = testpeer::BuildDiscoveryAnswer(unitAddress);
            unitSocket.SendTo(answer.data(), answer.size(), from);
        }
    });

    // The station: its own address from its interfaces, then the sweep.
    std::mutex mutex;
    std::set<std::string> found;
    std::atomic<bool> ended{false};
    std::optional<platform::InterfaceAddress> station;
    SearchSession session;
    bool started = false;
    ASSERT_TRUE(RunInNamespace(m_station, [&] {
        station = platform::ChooseSweepInterface(platform::ListInterfaceAddresses(), 0, unitAddress);
        if (!station) return;
        SearchSessionSettings settings;
        settings.range = SweepRange(station->address, station->netmask);
        settings.probeGap = std::chrono::milliseconds(0);
        SearchSessionEvents events;
        events.sweepEnded = [&] { ended = true; };
        events.answer = [&](std::uint32_t address) {
            std::lock_guard lock(mutex);
            found.insert(platform::FormatIpv4(address));
        };
        started = session.Start(settings, std::move(events));
    }));
    ASSERT_TRUE(station);
    EXPECT_EQ(platform::FormatIpv4(station->address), m_subnet + ".1");
    ASSERT_TRUE(started);
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        std::lock_guard lock(mutex);
        return ended && !found.empty();
    }));
    session.Close();
    stop = true;
    unit.join();

    EXPECT_EQ(found, std::set<std::string>{m_subnet + ".77"});
    EXPECT_EQ(probes.load(), 2);
}

}  // namespace
