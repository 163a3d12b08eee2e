#pragma once
// A transport for tests that plays the paced queue's wire on the manual
// clock: a frame leaves when it has been handed over and the gap after the
// frame before it has run out, counted from when that one left. Nothing
// waits; "left" is read off the clock, which only the test moves. One thread.

#include "link/IFrameTransport.h"
#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace linktest {

class ClockedWireTransport : public IFrameTransport {
public:
    struct WireFrame {
        std::string frame;
        int gapAfterMs = 0;
        std::int64_t handedOverMs = 0;
        std::int64_t leftMs = 0;  // when it leaves (or left) the queue
    };

    void SendFrame(const std::string& frame, int gapAfterMs) override {
        const std::int64_t now = platform::CurrentClock().MonotonicMs();
        std::int64_t leaves = now;
        if (!m_frames.empty()) leaves = std::max(leaves, m_frames.back().leftMs + m_frames.back().gapAfterMs);
        m_frames.push_back({frame, gapAfterMs, now, leaves});
    }
    void ExtendGap(int ms) override {
        if (!m_frames.empty() && ms > 0) m_frames.back().gapAfterMs += ms;
    }
    // True when every frame has left by now; the manual clock does not move
    // while a caller waits.
    bool WaitUntilSent(std::chrono::milliseconds) override {
        return m_frames.empty() || m_frames.back().leftMs <= platform::CurrentClock().MonotonicMs();
    }
    void DiscardPending() override {}
    std::uint64_t FramesHandedOver() const override { return m_frames.size(); }
    std::uint64_t FramesLeft() const override {
        const std::int64_t now = platform::CurrentClock().MonotonicMs();
        return static_cast<std::uint64_t>(std::count_if(m_frames.begin(), m_frames.end(),
                                                        [now](const WireFrame& f) { return f.leftMs <= now; }));
    }

    const std::vector<WireFrame>& Frames() const { return m_frames; }

private:
    std::vector<WireFrame> m_frames;
};

}  // namespace linktest
