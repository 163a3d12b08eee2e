/*
 * Runs one discovery: Start binds the socket, then a receiver thread polls it for answers from the
 * swept range while a sweeper thread sends each probed host two copies of the probe. Settings and
 * events are stored before either worker starts and both workers read them without a lock, so they
 * change only through the next Start.
 */
#include "devices/SearchSession.h"

#include "devices/DiscoveryFrames.h"
#include "link/FrameSplitter.h"

#include <cstring>
#include <map>

namespace {
constexpr auto kJoinLimit = std::chrono::seconds(10);
constexpr int kReceivePollMs = 5;
}  // namespace

bool SearchSession::Start(const SearchSessionSettings& settings, SearchSessionEvents events, std::string* error) {
    // An earlier run's workers are joined and its socket closed first, so a failed bind below also
    // leaves the earlier run ended.
    Close();
    m_settings = settings;
    m_events = std::move(events);
    if (!m_socket.Open({settings.bindAddress, settings.port, false, true}, error)) return false;
    // The receiver starts first, so it is already polling when the first probe goes out.
    m_receiver.Start([this](std::stop_token stop) { Receive(stop); });
    m_sweeper.Start([this](std::stop_token stop) { Sweep(stop); });
    return true;
}

void SearchSession::StopReceiving() { m_receiver.StopAndJoin(kJoinLimit); }

void SearchSession::Close() {
    m_sweeper.StopAndJoin(kJoinLimit);
    m_receiver.StopAndJoin(kJoinLimit);
    m_socket.Close();
}

void SearchSession::Receive(std::stop_token stop) {
    // One remainder per unit, so that two units' split answers do not mix.
    std::map<std::uint32_t, FrameSplitter> remainders;
    char buffer[RECEIVE_BUFFER];
    while (!stop.stop_requested()) {
        // The short wait lets a stop request end the loop within about 5 ms.
        if (!m_socket.WaitReadable(kReceivePollMs)) continue;
        std::size_t length = 0;
        platform::Ipv4Endpoint sender;
        if (m_socket.ReceiveFrom(buffer, sizeof buffer, length, sender) != platform::ReceiveStatus::Datagram) continue;
        // Only units of the swept range, answering from any port: a unit is
        // known by its address, as the link knows it.
        if (!m_settings.range.Contains(sender.address)) continue;
        // The text ends at the first NUL byte within the datagram, if there is one.
        const std::string text(buffer, strnlen(buffer, length));
        remainders[sender.address].OnReceiveData(text, [&](const std::string& frame) {
            if (IsDiscoveryAnswer(frame) && m_events.answer) m_events.answer(sender.address);
        });
    }
}

void SearchSession::Sweep(std::stop_token stop) {
    const SweepRange& range = m_settings.range;
    const std::string probe = BuildDiscoveryProbe(range.OwnAddress(), m_settings.port);
    // Progress is reported for every host number, probed or not, so it advances evenly; with the 5
    // ms gap and all 253 hosts probed, the sweep lasts at least 253 × 2 × 5 = 2530 ms.
    for (int host = SweepRange::FIRST_HOST; host <= SweepRange::LAST_HOST && !stop.stop_requested(); ++host) {
        if (m_events.progress) m_events.progress(host);
        if (!range.IsProbed(host)) continue;
        for (int copy = 0; copy < 2; ++copy) {
            m_socket.SendTo(probe.data(), probe.size(), {range.HostAddress(host), m_settings.port});
            // A stop during the pause ends this host's copies, and the loop condition then ends
            // the sweep.
            if (platform::WorkerThread::WaitForStop(stop, m_settings.probeGap)) break;
        }
    }
    // Reported whether the sweep ran through or was stopped.
    if (m_events.sweepEnded) m_events.sweepEnded();
}
