/*
 * Keeps the handed-over frames and a count of discard calls, each touched only under the one
 * mutex, so a sender's calls and a test's reads do not interleave.
 */
#include "tests/support/RecordingTransport.h"

namespace testsupport {

// Prints a frame with its gap, so a failed comparison of sent frames shows both: {"X", 20} prints
// "X +20ms".
std::ostream& operator<<(std::ostream& out, const SentFrame& sent) {
    return out << sent.frame << " +" << sent.gapAfterMs << "ms";
}

void RecordingTransport::SendFrame(const std::string& frame, int gapAfterMs) {
    std::lock_guard lock(m_mutex);
    m_sent.push_back({frame, gapAfterMs});
}

void RecordingTransport::ExtendGap(int ms) {
    std::lock_guard lock(m_mutex);
    // With nothing recorded yet, the extra time is dropped.
    if (!m_sent.empty()) m_sent.back().gapAfterMs += ms;
}

void RecordingTransport::DiscardPending() {
    std::lock_guard lock(m_mutex);
    ++m_discards;
}

std::uint64_t RecordingTransport::FramesHandedOver() const {
    std::lock_guard lock(m_mutex);
    return m_sent.size();
}

int RecordingTransport::Discards() const {
    std::lock_guard lock(m_mutex);
    return m_discards;
}

std::vector<SentFrame> RecordingTransport::Sent() const {
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::vector<std::string> RecordingTransport::Frames() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> frames;
    for (const SentFrame& sent : m_sent) frames.push_back(sent.frame);
    return frames;
}

// Also zeroes the discard count, so counts after a Clear start again from nothing.
void RecordingTransport::Clear() {
    std::lock_guard lock(m_mutex);
    m_sent.clear();
    m_discards = 0;
}

}  // namespace testsupport
