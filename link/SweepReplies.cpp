// Replies about the networked unit itself: the device information 'X' that
// answers the hello, the sweep 'V' and the scan point 'Y'.

#include "link/DeviceFrame.h"
#include "link/LinkExchanges.h"
#include "link/LinkFlags.h"
#include "link/ReplyDispatcher.h"
#include "link/ReplyFields.h"

#include <cstdint>
#include <vector>

namespace {

// The last character a sweep reply must reach: the marker level's byte read at 888 ends here.
constexpr int kSweepLastPosition = 889;
// The scan point's level, three hex digits from 22, ends at 24.
constexpr int kScanPointLastPosition = 24;
// Sweep frames are counted 0..100 and then start over; only even counts are taken in.
constexpr int kSweepFrameCounterLimit = 100;
constexpr int kMaxInfoFields = 64;
// Level 2, marker mode 2, marker index 4, centre 6 and span 6 hex digits: 2+2+4+6+6 = 20.
constexpr std::size_t kSweepSettingsDigits = 20;

// The comma-separated fields of the text from the letter up to the "#".
std::vector<std::string_view> InfoFields(std::string_view frame) {
    std::vector<std::string_view> fields;
    // Drops the leading letter and the final character. Text with no comma gives one field; after
    // 64 fields the rest of the text is left unread.
    std::string_view rest = frame.substr(1, frame.size() - 2);
    while (static_cast<int>(fields.size()) < kMaxInfoFields) {
        const std::size_t comma = rest.find(',');
        fields.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return fields;
}

}  // namespace

bool ReplyDispatcher::ParseSweepReply(std::string_view frame, SweepFrame& sweep) {
    const ReplyFields fields(frame);
    if (!fields.Covers(kSweepLastPosition)) return false;
    sweep.centreKHz = static_cast<int>(fields.Hex(6, 6));
    sweep.spanKHz = static_cast<int>(fields.Hex(12, 6));
    sweep.markerIndex = static_cast<int>(fields.Hex(18, 4));
    // Example at point 0: centre 100000 and span 2000 give 100000 + 0 - 1000 = 99000 kHz. Point i
    // adds (span * i) / SWEEP_POINTS, truncated for each point.
    const std::uint32_t centre = static_cast<std::uint32_t>(sweep.centreKHz);
    const std::uint32_t span = static_cast<std::uint32_t>(sweep.spanKHz);
    for (int i = 0; i < SWEEP_POINTS; ++i) {
        sweep.levels[i] = fields.Byte(22 + 2 * i);
        // Unsigned 32-bit arithmetic, both divisions truncating, as the unit computes it.
        const std::uint32_t khz = centre + (span * static_cast<std::uint32_t>(i)) / SWEEP_POINTS - span / 2;
        sweep.frequenciesKHz[i] = static_cast<int>(khz);
    }
    sweep.markerFrequencyKHz = static_cast<int>(fields.Hex(882, 6));
    sweep.markerLevel = fields.Byte(888);
    // A frame too short for every point is refused whole by Covers, so the count is always
    // SWEEP_POINTS.
    sweep.count = SWEEP_POINTS;
    return true;
}

bool ReplyDispatcher::ParseScanPointReply(std::string_view frame, int& index, int& total, int& frequency,
                                          int& level) {
    const ReplyFields fields(frame);
    if (!fields.Covers(kScanPointLastPosition)) return false;
    // Index and total are five hex digits each; the frequency is seven decimal digits.
    index = static_cast<int>(fields.Hex(5, 5));
    total = static_cast<int>(fields.Hex(10, 5));
    frequency = fields.DecimalDigits(15, 7);
    level = static_cast<int>(fields.Hex(22, 3));
    return true;
}

bool ReplyDispatcher::ParseDeviceInfoReply(std::string_view frame, int& levelSetting, int& markerMode,
                                           int& markerIndex, int& centreKHz, int& spanKHz) {
    // Unlike the sweep and scan point replies, this one must pass the frame check before its
    // fields are read.
    if (!PassesFrameCheck(frame)) return false;
    const std::vector<std::string_view> fields = InfoFields(frame);
    // A reply without a complete settings field tells nothing: dropped.
    if (fields.size() < 4 || fields[3].size() < kSweepSettingsDigits) return false;
    const std::string_view settings = fields[3];
    levelSetting = static_cast<int>(HexFieldValue(settings.substr(0, 2)));
    markerMode = static_cast<int>(HexFieldValue(settings.substr(2, 2)));
    markerIndex = static_cast<int>(HexFieldValue(settings.substr(4, 4)));
    centreKHz = static_cast<int>(HexFieldValue(settings.substr(8, 6)));
    spanKHz = static_cast<int>(HexFieldValue(settings.substr(14, 6)));
    return true;
}

void ReplyDispatcher::HandleSweepReply(std::string_view frame) {
    SweepFrame sweep;
    if (!ParseSweepReply(frame, sweep)) return;
    SharedTablesLock lock;
    ScanBuffer& scan = g_linkData.scan;
    // Odd frames are parsed and only advance the counter; the window settings and the points
    // follow even frames alone.
    if (scan.sweepFrameCounter % 2 == 0) {
        if (sweep.centreKHz != g_sweepSettings.centreKHz || sweep.spanKHz != g_sweepSettings.spanKHz) {
            g_sweepSettings.centreKHz = sweep.centreKHz;
            g_sweepSettings.spanKHz = sweep.spanKHz;
            // The flag is only raised here and left for others to clear.
            scan.sweepWindowChanged = 1;
        }
        if (scan.scanning) {
            // A scanning sweep replaces the whole point list rather than appending to it.
            scan.pointCount = 0;
            for (int i = 0; i < sweep.count; ++i) {
                scan.pointFrequency[i] = sweep.frequenciesKHz[i] * 0.001;
                scan.pointLevel[i] = sweep.levels[i];
                ++scan.pointCount;
            }
            scan.markerPointIndex = sweep.markerIndex;
            scan.markerFrequencyKHz = sweep.markerFrequencyKHz;
            scan.markerLevel = sweep.markerLevel;
        }
    }
    // The dialogs only ever reset the counter; a value outside 0..100 starts over.
    if (scan.sweepFrameCounter < 0 || ++scan.sweepFrameCounter > kSweepFrameCounterLimit) scan.sweepFrameCounter = 0;
}

void ReplyDispatcher::HandleScanPointReply(std::string_view frame) {
    int index = 0, total = 0, frequency = 0, level = 0;
    if (!ParseScanPointReply(frame, index, total, frequency, level)) return;
    SharedTablesLock lock;
    ScanBuffer& scan = g_linkData.scan;
    // Points past the buffer's capacity are dropped; the end mark still counts.
    if (scan.pointCount >= 0 && scan.pointCount < SCAN_BUFFER_POINTS) {
        // The decimal digits are stored as they stand, unlike the sweep's kHz, which are scaled by
        // 0.001.
        scan.pointFrequency[scan.pointCount] = static_cast<double>(frequency);
        scan.pointLevel[scan.pointCount] = level;
        ++scan.pointCount;
    }
    // A last point that found the buffer full still ends the scan.
    if (index == total) scan.scanDone = 1;
}

void ReplyDispatcher::HandleDeviceInfoReply(std::string_view frame) {
    int levelSetting = 0, markerMode = 0, markerIndex = 0, centre = 0, span = 0;
    if (!ParseDeviceInfoReply(frame, levelSetting, markerMode, markerIndex, centre, span)) return;
    {
        // The lock is released before the status and poll calls below.
        SharedTablesLock lock;
        g_sweepSettings.levelSetting = levelSetting;
        g_sweepSettings.markerMode = markerMode;
        g_sweepSettings.markerIndex = markerIndex;
        g_sweepSettings.centreKHz = centre;
        g_sweepSettings.spanKHz = span;
        g_sweepSettings.unitAnswered = 1;
    }
    m_effects.SetStatusConnected(true);
    StartStatusPoll();
}

void ReplyDispatcher::StartStatusPoll() {
    TheLinkExchanges().RequestStatusPoll();
    m_effects.StartStatusPollTimer();
    // The flag is raised only after the request is sent and the timer started.
    g_pollInProgress = true;
}
