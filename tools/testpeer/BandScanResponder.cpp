#include "tools/testpeer/BandScanResponder.h"

#include "tools/testpeer/SimulatedReceivers.h"

namespace testpeer {

std::vector<std::string> BandScanResponder::Answer(const std::string& command, double now) {
    const std::vector<std::string> scan = SimulatedReceivers::AnswerBandScan(command);
    if (scan.empty()) return {};
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 1; i < scan.size(); ++i) m_due.emplace(now + static_cast<double>(i) * POINT_SECONDS, scan[i]);
    return {scan.front()};
}

std::vector<std::string> BandScanResponder::FramesDueAt(double now) {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> due;
    const auto end = m_due.upper_bound(now);
    for (auto it = m_due.begin(); it != end; ++it) due.push_back(it->second);
    m_due.erase(m_due.begin(), end);
    return due;
}

}  // namespace testpeer
