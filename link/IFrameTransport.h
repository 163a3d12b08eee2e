#pragma once
// Where the command service's frames go. Every frame is handed over with the
// minimum gap the unit needs before the next frame may follow; handing over
// returns at once. The link's transport is a paced queue in front of the
// link socket (PacedFrameQueue); tests record frames and gaps instead.

#include <chrono>
#include <cstdint>
#include <string>

class IFrameTransport {
public:
    virtual ~IFrameTransport() = default;
    // The next frame leaves at least gapAfterMs after this one.
    virtual void SendFrame(const std::string& frame, int gapAfterMs) = 0;
    // Lengthens the gap after the last frame handed over by ms.
    virtual void ExtendGap(int ms) = 0;
    // Waits until every frame handed over has left, at most limit; true when
    // none is left.
    virtual bool WaitUntilSent(std::chrono::milliseconds limit) = 0;
    // Drops the frames that have not left yet.
    virtual void DiscardPending() = 0;
    // Frames are numbered as they are handed over, the first one 1. The n-th
    // has left the wire (or was dropped) once FramesLeft() >= n. Any thread.
    virtual std::uint64_t FramesHandedOver() const = 0;
    virtual std::uint64_t FramesLeft() const = 0;
};
