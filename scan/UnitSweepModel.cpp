/*
 * Runs the networked unit's sweep for a dialog through the scan buffer and the link.
 * StartUnitSweep raises the scanning flag, takes a hold on the reports and queues a stop-reports
 * step followed by a start request. On each tick, TakeStoredFrame and TakeSweepEnd read the buffer
 * that the reply decoder fills. StopUnitSweep, or EndOwnedSweep when the dialog closes, withdraws
 * the start and queues a stop request, and the hold drops once that request has left. The slider
 * methods map slider positions to point indices and a whole-MHz zoom window.
 */
#include "scan/UnitSweepModel.h"

#include "app/CheckedNumbers.h"
#include "app/DeviceTables.h"
#include "link/LinkFlags.h"
#include "plan/PlanFormat.h"
#include "platform/MessageBoxes.h"
#include "scan/SweepFlags.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kLevelTopDb = 10.0f;
constexpr float kLevelSpanDb = 90.0f;

// The result is the label, then the frequency, a colon and the level.
std::string Readout(const char* label, double frequencyMHz, double levelDb) {
    return std::string(label) + FormatFixed(frequencyMHz, 3) + ":" + FormatFixed(levelDb, 2);
}

}  // namespace

UnitSweepModel::UnitSweepModel(ISweepDialogHost& host, LinkExchanges& exchanges)
    : SweepDialogModel(host, exchanges) {}

void UnitSweepModel::SendSweepRequest(int start) {
    m_exchanges.Continue(SequenceRunner::WHOLE_UNIT, {SweepRequestStep(start)});
}

SequenceRunner::Step UnitSweepModel::SweepRequestStep(int start, int gapAfterMs, std::function<bool()> when) const {
    // The fields are captured when the step is built. A settings change made after queuing does
    // not alter a request already queued. Start 1 begins a sweep and 0 stops it.
    return {[f = SweepFields(), start](DeviceCommands& commands) {
                commands.SendSweepRequest(1, f.level, f.markerMode, f.markerIndex, f.centreKHz, f.spanKHz, start, 1);
            },
            gapAfterMs, std::move(when)};
}

std::vector<UnitSweepModel::ReceiverRow> UnitSweepModel::OnlineReceivers() {
    std::vector<ReceiverRow> rows;
    SharedTablesLock lock;
    for (const ChannelStatus& record : g_linkData.status) {
        // kHz becomes MHz, so 145250 shows as 145.25.
        if (IsOnlineReceiver(record)) rows.push_back({std::to_string(record.rxid), record.name, FormatMhz(record.frequencyKhz * 0.001)});
    }
    return rows;
}

UnitSweepModel::LevelRange UnitSweepModel::LevelRangeFor(int attenuation) {
    // Signed: an attenuation above 10 moves the scale down, it does not wrap.
    const float high = kLevelTopDb - static_cast<float>(attenuation);
    // Attenuation 0 gives -80..10, and attenuation 30 gives -110..-20.
    return {high - kLevelSpanDb, high};
}

bool UnitSweepModel::Scanning() {
    SharedTablesLock lock;
    return g_linkData.scan.scanning != 0;
}

std::vector<UnitSweepModel::StripMarker> UnitSweepModel::StripMarkers() {
    std::vector<std::pair<int, double>> online;
    {
        // The online receivers are copied under the lock, so the host is asked for colours without
        // the tables locked.
        SharedTablesLock lock;
        for (const ChannelStatus& record : g_linkData.status) {
            if (IsOnlineReceiver(record)) online.emplace_back(record.rxid, record.frequencyKhz * 0.001);
        }
    }
    std::vector<StripMarker> markers;
    for (const auto& [rxid, frequency] : online) {
        std::optional<std::uint32_t> colour = m_host.StripColour(rxid);
        // The alpha byte is forced to opaque and the RGB is kept, so 0x00336699 becomes
        // 0xFF336699.
        if (colour) *colour = 0xFF000000u | (*colour & 0x00FFFFFFu);
        markers.push_back({frequency, colour});
    }
    return markers;
}

void UnitSweepModel::ShowMarkers(PlotModel& plot, const std::vector<StripMarker>& markers) {
    // Zeroing the count makes these markers replace the old ones.
    plot.m_markerCount = 0;
    for (const StripMarker& marker : markers) {
        // The count taken before AddMarker is the index that SetMarkerColor is given.
        const int n = plot.m_markerCount;
        plot.AddMarker(marker.frequencyMHz);
        if (marker.colour) plot.SetMarkerColor(n, *marker.colour);
    }
}

bool UnitSweepModel::TellLinkUnusable() const {
    // Both must hold: the link flag is up and the exchanges still accept work.
    if (g_linkUp && m_exchanges.Accepting()) return false;
    TellCannotConnect();
    return true;
}

void UnitSweepModel::StartUnitSweep() {
    {
        SharedTablesLock lock;
        ScanBuffer& scan = g_linkData.scan;
        scan.scanDone = 0;
        scan.scanning = 1;
        // Clearing the point count and frame counter drops any frame stored before this sweep.
        scan.pointCount = 0;
        scan.sweepFrameCounter = 0;
    }
    // The reports stay stopped until this hold, or the one moved into the stop's completion, is
    // released.
    m_sweepHold = m_exchanges.HoldReports();
    // A sweep stopped before its turn comes sends no start request.
    m_sweepStart = m_exchanges.Start(
        SequenceRunner::WHOLE_UNIT, {{[](DeviceCommands& commands) { commands.SendStopReports(1); }, STOP_REPORTS_GAP_MS},
                                     SweepRequestStep(1, 0, [] { return Scanning(); })});
    m_sweepOwned = true;
    // The slider stays hidden while a sweep runs, and ShowSweptSlider shows it again.
    m_slider.visible = false;
}

bool UnitSweepModel::StopUnitSweep() {
    if (!Scanning()) {
        platform::StandardMessageBox("Cannot Scan.");
        return false;
    }
    {
        SharedTablesLock lock;
        g_linkData.scan.scanning = 0;
        // The done flag is left for the next tick, whose TakeSweepEnd ends the ownership.
        g_linkData.scan.scanDone = 1;
    }
    SendStopAfterWithdrawnStart();
    return true;
}

void UnitSweepModel::SendStopAfterWithdrawnStart() {
    // A start request still waiting for its gap never goes out; the stop
    // request follows at once, the wire gap after "%K0211" held by the queue.
    m_exchanges.Cancel(m_sweepStart);
    // The hold moves into the completion callback, so the reports stay held until the stop request
    // has left.
    m_exchanges.Continue(SequenceRunner::WHOLE_UNIT, {SweepRequestStep(0)},
                      [hold = std::move(m_sweepHold)]() mutable { hold.reset(); });
    m_sweepHold.reset();
}

std::optional<UnitSweepModel::SweepFrame> UnitSweepModel::TakeStoredFrame(int maxPoints, bool withRangeChange) {
    SweepFrame frame;
    SharedTablesLock lock;
    ScanBuffer& scan = g_linkData.scan;
    // Once scanning is cleared, a frame still stored is no longer taken.
    if (!scan.scanning || scan.pointCount <= 0) return std::nullopt;
    // For example, 600 stored points with maxPoints 401 copy at most 401.
    const int count = std::min({scan.pointCount, maxPoints, SCAN_BUFFER_POINTS});
    frame.levels.assign(scan.pointLevel, scan.pointLevel + count);
    frame.frequencies.assign(scan.pointFrequency, scan.pointFrequency + count);
    frame.peakIndex = scan.markerPointIndex;
    frame.peakFrequencyKHz = scan.markerFrequencyKHz;
    frame.peakLevel = scan.markerLevel;
    // A zero count marks the frame as taken, so the same frame is never returned twice.
    scan.pointCount = 0;
    if (withRangeChange) {
        frame.newRange = scan.sweepWindowChanged != 0;
        scan.sweepWindowChanged = 0;
        frame.unitCentreKHz = g_sweepSettings.centreKHz;
        frame.unitSpanKHz = g_sweepSettings.spanKHz;
    }
    return frame;
}

bool UnitSweepModel::TakeSweepEnd() {
    {
        SharedTablesLock lock;
        if (!g_linkData.scan.scanDone) return false;
        g_linkData.scan.scanDone = 0;
    }
    // Ended by the unit: nothing of it waits on the link.
    m_sweepHold.reset();
    m_sweepOwned = false;
    return true;
}

bool UnitSweepModel::EndOwnedSweep() {
    if (!m_sweepOwned) return false;
    // If the unit already cleared scanning, no stop request is sent and the hold simply drops.
    if (TakeScanningFlag()) SendStopAfterWithdrawnStart();
    m_sweepHold.reset();
    m_sweepOwned = false;
    return true;
}

void UnitSweepModel::CloseSweep() {
    // The timer is killed first, so no tick runs while the sweep is closed.
    KillTimer(TIMER_TICK);
    // A pick still waiting goes on without the dialog; its hold is the link's.
    DropPendingFrequency();
    EndOwnedSweep();
}

void UnitSweepModel::ShowSweptSlider(int count, const PointAt& pointAt) {
    // A sweep stopped before its first frame has no point to show or read.
    m_slider.visible = count > 0;
    if (count <= 0) return;
    m_slider.min = m_slider.left = 0;
    // For example, 401 points give a slider over 0..400.
    m_slider.max = m_slider.right = count - 1;
    const SweepPoint first = pointAt(0);
    const SweepPoint last = pointAt(count - 1);
    m_slider.leftReadout = Readout("Left=", first.frequencyMHz, first.levelDb);
    m_slider.rightReadout = Readout("RIGHT=", last.frequencyMHz, last.levelDb);
}

std::optional<UnitSweepModel::ZoomWindow> UnitSweepModel::MoveSlider(double left, double right, int count,
                                                                     const PointAt& pointAt, std::int64_t startKHz,
                                                                     std::int64_t endKHz) {
    if (count <= 0 || !std::isfinite(left) || !std::isfinite(right)) return std::nullopt;
    const auto index = [count](double position) {
        // Positions are clamped, then truncated: with 401 points, 12.7 gives 12, -3 gives 0 and
        // 500 gives 400.
        return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(count - 1)));
    };
    ZoomWindow window{index(left), index(right)};
    // Crossed handles are swapped so the window always runs low to high.
    if (window.first > window.last) std::swap(window.first, window.last);
    const SweepPoint first = pointAt(window.first);
    const SweepPoint last = pointAt(window.last);
    constexpr int kIntMax = std::numeric_limits<int>::max();
    // The window is bounded by the swept range, and the low end is capped at INT_MAX-1 so the +1
    // below cannot overflow. For example, a first point at 144.6 MHz with start 144000 kHz gives
    // 144, and a last point at 146.2 MHz with end 146000 kHz gives min(147, 146) = 146.
    window.lowMHz = std::max(ClampedInt(std::floor(first.frequencyMHz), 0, kIntMax - 1),
                             ClampedInt(static_cast<double>(startKHz / 1000), 0, kIntMax - 1));
    window.highMHz = std::min(ClampedInt(std::ceil(last.frequencyMHz), 0, kIntMax),
                              ClampedInt(static_cast<double>(endKHz / 1000), 0, kIntMax));
    // The plot divides by its frequency range.
    if (window.highMHz <= window.lowMHz) window.highMHz = window.lowMHz + 1;
    // The slider keeps the raw positions, not the clamped indices.
    m_slider.left = left;
    m_slider.right = right;
    m_slider.leftReadout = Readout("LEFT=", first.frequencyMHz, first.levelDb);
    m_slider.rightReadout = Readout("RIGHT=", last.frequencyMHz, last.levelDb);
    return window;
}
