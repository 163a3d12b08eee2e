/*
 * Answers sweep request frames with generated 430-point spectrum sweeps. ParseSweepRequest checks
 * the length, prefix and frame check, then reads the fixed hex fields. BuildSweep lays down a
 * rippled noise floor and puts each configured carrier inside the window at its nearest point,
 * with lower neighbours on either side. It sets the marker at the strongest carrier or, in manual
 * mode, at the requested index. Answer repeats the built frame framesPerRequest times, and Install
 * registers a copy of the responder for 'Q'.
 */
#include "tools/testpeer/SweepResponder.h"

#include "link/DeviceFrame.h"
#include "link/ReplyFields.h"
#include "tools/testpeer/TestPeer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace testpeer {

namespace {

constexpr std::size_t kRequestLength = 33;  // "%Q18" + 24 digits + CRC + "#"
// The points on either side of a carrier sit kNeighbourDrop lower. kRipple makes the floor repeat
// noiseLevel to noiseLevel + 6 across the points.
constexpr int kNeighbourDrop = 10;
constexpr int kRipple = 7;

// The marker mode that places the marker at the requested index instead of the strongest carrier.
constexpr int kManualMarker = 1;

int Digits(const std::string& frame, std::size_t at, std::size_t count) {
    // Reads count characters from at as hex; callers pass only ranges inside a frame whose length
    // is already checked.
    return static_cast<int>(HexFieldValue(std::string_view(frame).substr(at, count)));
}

void PutMarker(SweepReply& sweep, int point) {
    sweep.markerIndex = point;
    // The marker level is derived from the point's level byte by MarkerLevelOf, not copied from
    // it.
    sweep.markerLevel = MarkerLevelOf(sweep.levels[static_cast<std::size_t>(point)]);
    sweep.markerFrequencyKHz = SweepPointKHz(sweep.centreKHz, sweep.spanKHz, point);
}

}  // namespace

std::optional<SweepRequest> ParseSweepRequest(const std::string& frame) {
    if (frame.size() != kRequestLength || frame.rfind("%Q18", 0) != 0 || !PassesFrameCheck(frame))
        return std::nullopt;
    SweepRequest request;
    // The unit number is decimal, unlike the hex fields after it.
    request.unit = std::atoi(frame.substr(4, 2).c_str());
    request.levelSetting = Digits(frame, 6, 2);
    request.markerMode = Digits(frame, 8, 2);
    request.markerIndex = Digits(frame, 10, 4);
    request.centreKHz = Digits(frame, 14, 6);
    request.spanKHz = Digits(frame, 20, 6);
    request.start = Digits(frame, 26, 2);
    return request;
}

// Subtracts the level byte from LEVEL_BYTE_AT_0_DB and clamps the result to 0..255, so a byte
// above that constant gives 0.
int MarkerLevelOf(int levelByte) { return std::clamp(LEVEL_BYTE_AT_0_DB - levelByte, 0, 0xFF); }

int SweepPointKHz(int centreKHz, int spanKHz, int point) {
    const auto centre = static_cast<std::uint32_t>(centreKHz);
    const auto span = static_cast<std::uint32_t>(spanKHz);
    // Point 0 lies half a span below the centre, and each point adds span/430. With centre 600000
    // and span 240000, point 0 is 480000 and point 215 is 600000.
    return static_cast<int>(centre + (span * static_cast<std::uint32_t>(point)) / 430u - span / 2);
}

int SweepResponder::NearestPoint(int centreKHz, int spanKHz, int frequencyKHz) {
    // Linear search in which only a strictly closer point replaces the current one, so ties keep
    // the lower index.
    int nearest = 0;
    for (int i = 1; i < 430; ++i) {
        if (std::abs(SweepPointKHz(centreKHz, spanKHz, i) - frequencyKHz) <
            std::abs(SweepPointKHz(centreKHz, spanKHz, nearest) - frequencyKHz))
            nearest = i;
    }
    return nearest;
}

SweepReply SweepResponder::BuildSweep(int centreKHz, int spanKHz) const {
    SweepReply sweep;
    sweep.centreKHz = centreKHz;
    sweep.spanKHz = spanKHz;
    // i % kRipple repeats 0..6. Before any carrier is placed, the marker sits at the first
    // maximum, index 6.
    for (int i = 0; i < static_cast<int>(sweep.levels.size()); ++i) sweep.levels[i] = m_options.noiseLevel + i % kRipple;
    const int last = static_cast<int>(sweep.levels.size()) - 1;
    int strongest = -1;
    int marked = static_cast<int>(std::max_element(sweep.levels.begin(), sweep.levels.end()) - sweep.levels.begin());
    // A carrier outside the window is not in the sweep; one within a step of
    // its edges is drawn at the edge.
    const int stepKHz = std::max(1, spanKHz / 430);
    // With span 240000 the step is 558 kHz, so a carrier up to 558 kHz beyond the first or last
    // point still appears.
    const int lowKHz = SweepPointKHz(centreKHz, spanKHz, 0) - stepKHz;
    const int highKHz = SweepPointKHz(centreKHz, spanKHz, last) + stepKHz;
    for (const SweepCarrier& carrier : m_options.carriers) {
        if (carrier.frequencyKHz < lowKHz || carrier.frequencyKHz > highKHz) continue;
        const int point = NearestPoint(centreKHz, spanKHz, carrier.frequencyKHz);
        // A later carrier on or beside an earlier one overwrites those points. The marker follows
        // the highest level seen, and a tie keeps the first carrier.
        sweep.levels[point] = carrier.level;
        if (point > 0) sweep.levels[point - 1] = carrier.level - kNeighbourDrop;
        if (point < last) sweep.levels[point + 1] = carrier.level - kNeighbourDrop;
        if (carrier.level > strongest) {
            strongest = carrier.level;
            marked = point;
        }
    }
    PutMarker(sweep, marked);
    return sweep;
}

SweepReply SweepResponder::BuildSweep(const SweepRequest& request) const {
    SweepReply sweep = BuildSweep(request.centreKHz, request.spanKHz);
    // Manual mode moves the marker and caps an index past the end at 429.
    if (request.markerMode == kManualMarker)
        PutMarker(sweep, std::min(request.markerIndex, static_cast<int>(sweep.levels.size()) - 1));
    return sweep;
}

std::vector<std::string> SweepResponder::Answer(const std::string& command) const {
    const std::optional<SweepRequest> request = ParseSweepRequest(command);
    // A request whose start field is 0 gets no reply.
    if (!request || request->start == 0) return {};
    const std::string frame = BuildFrame(BuildSweep(*request));
    // Returns framesPerRequest identical copies of one frame, so zero gives none.
    return std::vector<std::string>(static_cast<std::size_t>(m_options.framesPerRequest), frame);
}

void SweepResponder::Install(TestPeer& peer) const {
    // The lambda holds its own copy of the responder, so later changes to this object do not reach
    // the peer.
    peer.SetResponder('Q', [responder = *this](const std::string& command) { return responder.Answer(command); });
}

}  // namespace testpeer
