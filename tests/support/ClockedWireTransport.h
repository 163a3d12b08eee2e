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
    // while a caller waits. The longest wait asked for is kept: a caller on
    // the UI thread that asks for one would block it on a real wire.
    bool WaitUntilSent(std::chrono::milliseconds limit) override {
        m_longestWait = std::max(m_longestWait, limit);
        return m_frames.empty() || m_frames.back().leftMs <= platform::CurrentClock().MonotonicMs();
    }
    // The frames that have not left by now never will.
    void DiscardPending() override {
        const std::int64_t now = platform::CurrentClock().MonotonicMs();
        while (!m_frames.empty() && m_frames.back().leftMs > now) {
            m_frames.pop_back();
            ++m_discarded;
        }
    }
    std::uint64_t FramesHandedOver() const override { return m_frames.size() + m_discarded; }
    std::uint64_t FramesLeft() const override {
        const std::int64_t now = platform::CurrentClock().MonotonicMs();
        return m_discarded + static_cast<std::uint64_t>(std::count_if(
                                 m_frames.begin(), m_frames.end(), [now](const WireFrame& f) { return f.leftMs <= now; }));
    }

    // Every frame handed over and not discarded, in order.
    const std::vector<WireFrame>& Frames() const { return m_frames; }
    std::chrono::milliseconds LongestWait() const { return m_longestWait; }

private:
    std::vector<WireFrame> m_frames;
    std::uint64_t m_discarded = 0;
    std::chrono::milliseconds m_longestWait{0};
};

}  // namespace linktest
