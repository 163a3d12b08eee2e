/*
 * Holds the Multi Band Setup state and drives a sweep, a plan calculation and frequency picks
 * through the UnitSweepModel base. OnScan checks the link and the receivers, writes centre and
 * span to g_sweepSettings under SharedTablesLock, resets the plot and starts the sweep.
 * TakeReplies then takes the confirmation, the frame into the plot and g_sweepSnapshot, and the
 * sweep end that re-enables Scan and Calculate. OnCalculate starts ThePlanCalculation, whose
 * posted messages refill m_planRows through OnMessage.
 */
#include "scan/MultiBandSetupModel.h"

#include "app/BandCatalog.h"
#include "app/CheckedNumbers.h"
#include "app/DeviceTables.h"
#include "app/SweepSnapshot.h"
#include "link/LinkFlags.h"
#include "plan/PlanFlags.h"
#include "plan/PlanFormat.h"
#include "plan/PlanGeometry.h"
#include "platform/MessageBoxes.h"
#include "scan/InterferencePeaks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kMaxFrequencyValue = 0xFFFFF;  // five hex digits in the set-frequency frame

bool AnyReceiverOnline() {
    SharedTablesLock lock;
    return std::any_of(std::begin(g_linkData.status), std::end(g_linkData.status),
                       [](const ChannelStatus& record) { return IsOnlineReceiver(record); });
}

}  // namespace

MultiBandSetupModel::MultiBandSetupModel(ISweepDialogHost& host, LinkExchanges& exchanges)
    : UnitSweepModel(host, exchanges) {}

MultiBandSetupModel::~MultiBandSetupModel() { Close(); }

// Keeps the widest band over the online receivers and truncates to int only after the loop: bands
// 470–608 and 600–862 give "470" and "862". The counted flag keeps the float sentinels from ever
// being converted.
std::pair<std::string, std::string> MultiBandSetupModel::OnlineBandRange() {
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
    bool counted = false;
    SharedTablesLock lock;
    for (const ChannelStatus& record : g_linkData.status) {
        if (!IsOnlineReceiver(record)) continue;
        const BandEntry* band = FindBandEntry(record.bandNo);
        // A band whose limits are no whole MHz an int holds cannot be shown.
        if (band == nullptr || !TruncatedInt(band->FR1) || !TruncatedInt(band->FR2)) continue;
        lowest = std::min(lowest, band->FR1);
        highest = std::max(highest, band->FR2);
        counted = true;
    }
    if (!counted) return {"0", "0"};
    return {std::to_string(static_cast<int>(lowest)), std::to_string(static_cast<int>(highest))};
}

void MultiBandSetupModel::Initialize() {
    m_receivers = OnlineReceivers();
    std::tie(m_from, m_to) = OnlineBandRange();
    SetTimer(TIMER_TICK, TICK_MS);
    Changed();
}

void MultiBandSetupModel::Close() { CloseSweep(); }

// Multiplies in long long before narrowing. From 470 and To 862 give centre 666000, span 392000,
// start 470000 and end 862000. Start and end are rebuilt from centre and span, and they come back
// exactly because whole-MHz inputs make both sums even.
MultiBandSetupModel::ScanRange MultiBandSetupModel::CurrentRange() const {
    ScanRange range;
    const long long start = std::atoll(m_from.c_str()) * 1000LL;
    const long long end = std::atoll(m_to.c_str()) * 1000LL;
    const long long centre = (start + end) / 2;
    const long long span = end - start;
    range.centreKHz = static_cast<int>(centre);
    range.spanKHz = static_cast<int>(span);
    range.startKHz = static_cast<int>(centre - span / 2);
    range.endKHz = static_cast<int>(centre + span / 2);
    return range;
}

void MultiBandSetupModel::OnScan() {
    // A bad link or a running scan returns before anything is cleared, so the last sweep's peaks
    // and snapshot survive that refusal.
    if (TellLinkUnusable()) return;
    {
        SharedTablesLock lock;
        if (g_linkData.scan.scanning) {
            platform::StandardMessageBox("Already Scan.");
            return;
        }
    }
    // From here they are dropped even if the receiver check below refuses the scan.
    g_interferencePeakCount = 0;
    g_sweepSnapshot.Clear();
    if (!AnyReceiverOnline()) {
        platform::StandardMessageBox("You donot connect device.");
        Changed();
        return;
    }
    // Receivers may have come online since the dialog opened.
    std::tie(m_from, m_to) = OnlineBandRange();
    // Online receivers whose bands gave no usable limits yield "0" and "0", and the scan is
    // refused here.
    if (std::atoi(m_to.c_str()) <= std::atoi(m_from.c_str())) {
        platform::StandardMessageBox("Invalid frequency range.");
        Changed();
        return;
    }
    const ScanRange range = CurrentRange();
    {
        SharedTablesLock lock;
        g_sweepSettings.centreKHz = range.centreKHz;
        g_sweepSettings.spanKHz = range.spanKHz;
    }
    // The axis is set in whole MHz, so 470000 kHz gives 470; the revision bump tells viewers the
    // point list was emptied.
    m_plot.markers = StripMarkers();
    SetPlotLevelRange();
    m_plot.frequencyLow = range.startKHz / 1000;
    m_plot.frequencyHigh = range.endKHz / 1000;
    m_plot.points.clear();
    ++m_plot.pointsRevision;
    m_plot.windowStart = m_plot.windowEnd = 0;

    StartUnitSweep();
    m_scanEnabled = false;
    m_stopEnabled = true;
    Changed();
}

void MultiBandSetupModel::OnStop() { StopUnitSweep(); }

UnitSweepModel::SweepRequestFields MultiBandSetupModel::SweepFields() const {
    SweepRequestFields fields;
    {
        SharedTablesLock lock;
        fields.level = g_sweepSettings.levelSetting;
        fields.markerMode = g_sweepSettings.markerMode;
        fields.markerIndex = g_sweepSettings.markerIndex;
    }
    const ScanRange range = CurrentRange();
    fields.centreKHz = range.centreKHz;
    fields.spanKHz = range.spanKHz;
    return fields;
}

void MultiBandSetupModel::SetPlotLevelRange() {
    int attenuation = 0;
    {
        SharedTablesLock lock;
        attenuation = g_sweepSettings.levelSetting;
    }
    const LevelRange levels = LevelRangeFor(attenuation);
    m_plot.levelLow = levels.low;
    m_plot.levelHigh = levels.high;
}

// Each tick first takes a pending confirmation, then a stored frame, whose arrival stops the sweep
// through OnStop. Last comes the sweep end, which is acted on only once TakeSweepEnd reports it.
void MultiBandSetupModel::TakeReplies() {
    TakeConfirmation();
    if (TakeSweep()) OnStop();
    EndSweep();
}

void MultiBandSetupModel::TakeConfirmation() {
    if (!TakeAwaitedConfirmation()) return;
    platform::StandardMessageBox("Setting OK.");
}

// Replaces the plot and the snapshot with one frame. The plot keeps level minus LEVEL_OFFSET_DB,
// the snapshot keeps the raw level with negatives raised to 0, and the peak level is stored
// negated. The window spans all count points. With no stored frame nothing changes.
bool MultiBandSetupModel::TakeSweep() {
    const std::optional<SweepFrame> frame = TakeStoredFrame(SCAN_BUFFER_POINTS, false);
    if (!frame) return false;
    g_interferencePeakCount = 0;
    g_sweepSnapshot.Clear();
    m_plot.points.clear();
    ++m_plot.pointsRevision;
    const int count = static_cast<int>(frame->levels.size());
    for (int i = 0; i < count; ++i) {
        const int level = frame->levels[i];
        const double frequency = frame->frequencies[i];
        m_plot.points.push_back({static_cast<float>(level) - LEVEL_OFFSET_DB, static_cast<float>(frequency)});
        g_sweepSnapshot.Append(static_cast<std::uint32_t>(std::max(level, 0)), frequency);
    }
    m_plot.peakIndex = frame->peakIndex;
    m_plot.peakFrequencyKHz = frame->peakFrequencyKHz;
    m_plot.peakLevel = -static_cast<float>(frame->peakLevel);
    m_plot.windowStart = 0;
    m_plot.windowEnd = count;
    Changed();
    return true;
}

// The callable captures this and must not outlive the model. Ordering the bounds keeps the clamp
// valid even when levelLow exceeds levelHigh.
UnitSweepModel::PointAt MultiBandSetupModel::PlotPointAt() const {
    // The readouts show a level as the plot holds it: clamped to its scale.
    return [this](int i) {
        const float low = std::min(m_plot.levelLow, m_plot.levelHigh);
        const float high = std::max(m_plot.levelLow, m_plot.levelHigh);
        return SweepPoint{m_plot.points[i].frequencyMHz, std::clamp(m_plot.points[i].levelDb, low, high)};
    };
}

void MultiBandSetupModel::EndSweep() {
    if (!TakeSweepEnd()) return;
    ShowSweptSlider(static_cast<int>(m_plot.points.size()), PlotPointAt());
    m_scanEnabled = true;
    m_stopEnabled = false;
    m_calculateEnabled = true;
    Changed();
}

// When MoveSlider gives no window the plot stays as it was; otherwise the level scale is refreshed
// as well.
void MultiBandSetupModel::OnRangeChanged(double left, double right) {
    const ScanRange range = CurrentRange();
    const std::optional<ZoomWindow> window = MoveSlider(left, right, static_cast<int>(m_plot.points.size()),
                                                        PlotPointAt(), range.startKHz, range.endKHz);
    if (!window) return;
    SetPlotLevelRange();
    m_plot.frequencyLow = window->lowMHz;
    m_plot.frequencyHigh = window->highMHz;
    m_plot.windowStart = window->first;
    m_plot.windowEnd = window->last;
    Changed();
}

// Rounds down to a SWEEP_RASTER_KHZ step: with a 25-kHz raster, 470312 becomes 470300. Negative
// picks are ignored, and the result is always 0.
LRESULT MultiBandSetupModel::OnPlotSetFrequency(int frequencyKHz) {
    if (frequencyKHz < 0) return 0;
    SendToChosenReceiver(frequencyKHz - frequencyKHz % SWEEP_RASTER_KHZ);
    return 0;
}

void MultiBandSetupModel::SendToChosenReceiver(int frequencyKHz) {
    if (ChooseReceiverFor(frequencyKHz)) StopReportsThenSetFrequency();
}

// from_chars takes the leading number only, so trailing text is ignored while a leading space
// fails the parse. isfinite refuses the "inf" and "nan" that from_chars accepts, and the upper
// bound keeps mhz * 1000 under the int limit.
std::optional<int> PlanRowFrequencyKHz(const std::string& text) {
    double mhz = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), mhz);
    if (parsed.ec != std::errc() || !std::isfinite(mhz) || mhz < 0.0 || mhz > kMaxFrequencyValue) return std::nullopt;
    // The fraction is dropped: a text such as 512.050 gives 512049 kHz, which
    // the receiver choice's 25-kHz grid takes back up to 512050.
    return static_cast<int>(mhz * 1000.0);
}

void MultiBandSetupModel::OnResultDblClk(int row) {
    if (row < 0 || row >= static_cast<int>(m_planRows.size())) return;
    if (const std::optional<int> frequencyKHz = PlanRowFrequencyKHz(m_planRows[row].frequency)) {
        SendToChosenReceiver(*frequencyKHz);
    }
}

// The early check answers a running calculation at once. Start repeats the check atomically, and
// its refusal shows the same text. The request needs at least one answering device, in a count
// that IsSupportedReceiverCount accepts.
void MultiBandSetupModel::OnCalculate() {
    if (g_planBusy) {
        platform::StandardMessageBox("Already calculate.");
        return;
    }
    PlanCalculationRequest request;
    request.fromMHz = std::atoi(m_from.c_str());
    request.toMHz = std::atoi(m_to.c_str());
    request.carriers = ExtractInterferencePeaks();
    request.receivers = CountAnsweredDevices();
    if (request.receivers == 0) {
        ShowMessageBox("No Connected Device", "Warming", MB_ICONINFORMATION);
        return;
    }
    if (!IsSupportedReceiverCount(request.receivers)) {
        ShowMessageBox("Cannot calculate a plan for " + std::to_string(request.receivers) + " devices.", "Warming",
                       MB_ICONINFORMATION);
        return;
    }
    if (!ThePlanCalculation().Start(std::move(request), Handle())) platform::StandardMessageBox("Already calculate.");
}

// Rows are copied through ListedPlan under the calculation's mutex. Any other message changes
// nothing and gets 0.
LRESULT MultiBandSetupModel::OnMessage(UINT message, WPARAM, LPARAM) {
    if (message == WM_PLAN_LIST_CLEARED) {
        m_planRows.clear();
        Changed();
    } else if (message == WM_PLAN_LISTED) {
        m_planRows = ThePlanCalculation().ListedPlan();
        Changed();
    }
    return 0;
}
