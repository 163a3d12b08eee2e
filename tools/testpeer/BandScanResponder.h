#pragma once
// A receiver's band scan as the test peer plays it: the scan is accepted at
// once ('F'), then the receiver tunes through the band and reports one point
// at a time, and the end ('J') follows the last point. The same command sent
// again while the scan runs stops it, as a receiver treats the command as
// start and stop: the points not yet sent are dropped and the end follows at
// once. The peer's thread takes the command; its main loop sends every frame
// as it falls due, the acceptance first, so a scan reaches the program in
// order and at the pace of a scanning receiver rather than as a few hundred
// datagrams at once.

#include "tools/testpeer/SimulatedReceivers.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testpeer {

class BandScanResponder {
public:
    // How long a receiver takes to tune to the next step and measure it.
    static constexpr double POINT_SECONDS = 0.01;

    // The scans show the receivers as they are set when each scan starts.
    explicit BandScanResponder(const SimulatedReceivers& receivers) : m_receivers(receivers) {}

    // Takes a band-scan command received at `now` (seconds on the caller's
    // clock): the acceptance falls due at once, then a point every
    // POINT_SECONDS and the end. For a receiver whose scan runs, only its end
    // falls due, at once. A malformed command changes nothing. Nothing is
    // answered directly: every frame goes out through FramesDueAt.
    void Take(const std::string& command, double now);
    // The kept frames whose time has come by `now`, in the order they are due;
    // they are handed over once.
    std::vector<std::string> FramesDueAt(double now);

private:
    struct DueFrame {
        int rxid = 0;
        std::string text;
    };

    const SimulatedReceivers& m_receivers;
    std::mutex m_mutex;
    std::multimap<double, DueFrame> m_due;  // equal times keep their order
};

}  // namespace testpeer
