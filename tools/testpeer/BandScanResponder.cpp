/*
 * Holds pending band-scan frames in a time-ordered multimap shared under one mutex: Take, on the
 * peer's thread, schedules them and FramesDueAt, on the main loop, drains them. A repeated command
 * for a receiver with frames still pending drops those frames and schedules only the new answer's
 * last frame.
 */
#include "tools/testpeer/BandScanResponder.h"

#include <algorithm>

namespace testpeer {

void BandScanResponder::Take(const std::string& command, double now) {
    const std::vector<std::string> scan = m_receivers.AnswerBandScanNow(command);
    if (scan.empty()) return;
    const int rxid = *SimulatedReceivers::QueriedRxid(command);
    std::lock_guard lock(m_mutex);
    const auto running = [rxid](const auto& due) { return due.second.rxid == rxid; };
    if (std::find_if(m_due.begin(), m_due.end(), running) != m_due.end()) {
        std::erase_if(m_due, running);
        m_due.emplace(now, DueFrame{rxid, scan.back()});
        return;
    }
    // Frame i falls due at now + i × 0.01 s, so with now = 5 the third frame is due at 5.02.
    for (std::size_t i = 0; i < scan.size(); ++i)
        m_due.emplace(now + static_cast<double>(i) * POINT_SECONDS, DueFrame{rxid, scan[i]});
}

std::vector<std::string> BandScanResponder::FramesDueAt(double now) {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> due;
    // upper_bound includes frames due exactly at now.
    const auto end = m_due.upper_bound(now);
    for (auto it = m_due.begin(); it != end; ++it) due.push_back(it->second.text);
    m_due.erase(m_due.begin(), end);
    return due;
}

}  // namespace testpeer
