#pragma once
// When the test peer read each datagram, for gaps measured on the wire. It
// stamps every datagram before the letter responders run and answers none.

#include "tools/testpeer/TestPeer.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace scantest {

// The least a 100 ms gap may measure here. The stamps are taken when the
// peer's thread gets to a datagram, and on a loaded machine that thread
// wakes late by tens of milliseconds; a gap the program does not keep
// measures 0 to 10 ms, so this floor still tells the two apart.
constexpr double kHundredMsGapFloorMs = 50.0;

class PeerReceiveTimes {
public:
    // The stamps are taken on the peer's thread until the peer stops.
    void Install(testpeer::TestPeer& peer) {
        peer.SetStreamResponder([this](const std::string& datagram) -> std::optional<std::vector<std::string>> {
            std::lock_guard lock(m_mutex);
            m_stamps.push_back({datagram, std::chrono::steady_clock::now()});
            return std::nullopt;
        });
    }

    // Milliseconds from the first datagram equal to first to the next one
    // equal to second; nothing when either is missing.
    std::optional<double> GapMs(const std::string& first, const std::string& second) const {
        std::lock_guard lock(m_mutex);
        const auto earlier = std::find_if(m_stamps.begin(), m_stamps.end(),
                                          [&](const Stamp& stamp) { return stamp.text == first; });
        if (earlier == m_stamps.end()) return std::nullopt;
        const auto later = std::find_if(earlier, m_stamps.end(), [&](const Stamp& stamp) { return stamp.text == second; });
        if (later == m_stamps.end()) return std::nullopt;
        return std::chrono::duration<double, std::milli>(later->at - earlier->at).count();
    }

private:
    struct Stamp {
        std::string text;
        std::chrono::steady_clock::time_point at;
    };

    mutable std::mutex m_mutex;
    std::vector<Stamp> m_stamps;
};

}  // namespace scantest
