#pragma once
// A transport for tests: records every frame handed over with the gap asked
// after it, in order, instead of sending. Nothing waits; everything counts as
// sent at once.

#include "link/DeviceCommands.h"
#include "link/IFrameTransport.h"

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct SentFrame {
    std::string frame;
    int gapAfterMs = 0;
    bool operator==(const SentFrame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SentFrame& sent);

class RecordingTransport : public IFrameTransport {
public:
    void SendFrame(const std::string& frame, int gapAfterMs) override;
    // Added to the last recorded frame's gap.
    void ExtendGap(int ms) override;
    bool WaitUntilSent(std::chrono::milliseconds) override { return true; }
    // Recorded frames count as sent: nothing is dropped, the call is counted.
    void DiscardPending() override;
    std::uint64_t FramesHandedOver() const override;
    std::uint64_t FramesLeft() const override { return FramesHandedOver(); }

    std::vector<SentFrame> Sent() const;
    std::vector<std::string> Frames() const;
    int Discards() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<SentFrame> m_sent;
    int m_discards = 0;
};

// A recording transport that the command service uses for its lifetime.
class RecordedCommands : public RecordingTransport {
public:
    RecordedCommands() : m_scope(*this) {}

private:
    ScopedCommandTransport m_scope;
};

}  // namespace testsupport
