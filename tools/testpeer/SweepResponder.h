#pragma once
// The unit's band sweep for the test peer: every sweep request "%Q18" that
// starts a sweep is answered with sweep frames 'V' over the requested centre
// and span, a low noise floor with a few strong carriers on it, and the
// marker where the request puts it: on the strongest carrier in peak mode,
// on the requested point in manual mode. A request that stops the sweep gets
// no answer.

#include "tools/testpeer/ReplyBuilders.h"

#include <optional>
#include <string>
#include <vector>

namespace testpeer {

class TestPeer;

// A raw level byte of 110 is drawn at 0 dB; the unit reports the marker's
// level as the dB below that, a positive byte that the program negates.
constexpr int LEVEL_BYTE_AT_0_DB = 110;

// The marker level the unit reports for a point of that raw level byte
// (0 for a point at or above 0 dB: the byte has no sign).
int MarkerLevelOf(int levelByte);

struct SweepCarrier {
    int frequencyKHz = 0;
    int level = LEVEL_BYTE_AT_0_DB;  // raw level byte of the carrier's point
};

struct SweepRequest {
    int unit = 0, levelSetting = 0, markerMode = 0, markerIndex = 0;
    int centreKHz = 0, spanKHz = 0, start = 0;
};

// The fields of a sweep request frame; nothing when it is none or its CRC fails.
std::optional<SweepRequest> ParseSweepRequest(const std::string& frame);

// Frequency in kHz of sweep point i, as the unit and the program compute it.
int SweepPointKHz(int centreKHz, int spanKHz, int point);

class SweepResponder {
public:
    struct Options {
        std::vector<SweepCarrier> carriers;
        int noiseLevel = 30;        // floor; ripples a few steps above it
        int framesPerRequest = 2;   // the program keeps every second frame
    };

    explicit SweepResponder(Options options) : m_options(std::move(options)) {}

    // One sweep over the window: each carrier inside it at its nearest
    // point, its neighbours 10 below it; the marker on the strongest carrier (on the
    // strongest point when there is none), its level as the unit reports it
    // (MarkerLevelOf).
    SweepReply BuildSweep(int centreKHz, int spanKHz) const;
    // The sweep a request asks for: in manual marker mode (1) the marker on
    // the requested point (the last one for an index beyond it), else as above.
    SweepReply BuildSweep(const SweepRequest& request) const;
    // The frames answering one command.
    std::vector<std::string> Answer(const std::string& command) const;

    // Answers the peer's sweep requests from now on.
    void Install(TestPeer& peer) const;

    // The point of a carrier in a window: the nearest one.
    static int NearestPoint(int centreKHz, int spanKHz, int frequencyKHz);

private:
    Options m_options;
};

}  // namespace testpeer
