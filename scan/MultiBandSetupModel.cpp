#include "scan/MultiBandSetupModel.h"

#include "app/BandCatalog.h"
#include "app/DeviceTables.h"
#include "app/SweepSnapshot.h"
#include "link/LinkFlags.h"
#include "plan/PlanFlags.h"
#include "plan/PlanFormat.h"
#include "plan/PlanGeometry.h"
#include "platform/MessageBoxes.h"
#include "scan/InterferencePeaks.h"
#include "scan/SweepFlags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kMaxFrequencyValue = 0xFFFFF;  // five hex digits in the set-frequency frame
constexpr float kLevelSpanDb = 90.0f;
constexpr float kLevelTopDb = 10.0f;

bool AnyReceiverOnline() {
    SharedTablesLock lock;
    return std::any_of(std::begin(g_linkData.status), std::end(g_linkData.status),
                       [](const ChannelStatus& record) { return record.online != 0; });
}

std::string Readout(const char* label, const MultiBandSetupModel::PlotPoint& point) {
    return std::string(label) + FormatFixed(point.frequencyMHz, 3) + ":" + FormatFixed(point.levelDb, 2);
}

void CannotFindDevice() { platform::StandardMessageBox("Cannot find device"); }

}  // namespace

MultiBandSetupModel::MultiBandSetupModel(IMultiBandSetupHost& host, DeviceCommands& commands)
    : m_host(host), m_commands(commands) {}

MultiBandSetupModel::~MultiBandSetupModel() { Close(); }

std::pair<std::string, std::string> MultiBandSetupModel::OnlineBandRange() {
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
    bool counted = false;
    SharedTablesLock lock;
    for (const ChannelStatus& record : g_linkData.status) {
        if (!record.online) continue;
        const BandEntry* band = FindBandEntry(record.bandNo);
        if (band == nullptr) continue;
        lowest = std::min(lowest, band->FR1);
        highest = std::max(highest, band->FR2);
        counted = true;
    }
    if (!counted) return {"0", "0"};
    return {std::to_string(static_cast<int>(lowest)), std::to_string(static_cast<int>(highest))};
}

void MultiBandSetupModel::Initialize() {
    m_receivers.clear();
    {
        SharedTablesLock lock;
        for (const ChannelStatus& record : g_linkData.status) {
            if (!record.online) continue;
            m_receivers.push_back({std::to_string(record.rxid), record.name, FormatMhz(record.frequencyKhz * 0.001)});
        }
    }
    std::tie(m_from, m_to) = OnlineBandRange();
    SetTimer(TIMER_TICK, TICK_MS);
    Changed();
}

void MultiBandSetupModel::Close() {
    KillTimer(TIMER_TICK);
    KillTimer(TIMER_SWEEP_REQUEST);
    KillTimer(TIMER_SET_FREQUENCY);
    bool resumeReports = false;
    if (m_pendingFrequency) {
        // "%K0211" went out but the setting did not: the reports must not stay stopped.
        m_pendingFrequency.reset();
        resumeReports = true;
    }
    if (m_sweepOwned) {
        if (TakeScanningFlag()) SendSweepRequest(0);
        g_settingsBusy = false;
        m_sweepOwned = false;
        resumeReports = true;
    }
    if (resumeReports) m_commands.SendActivePortLists();
}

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
    if (!g_linkUp) {
        ShowMessageBox("Cannot connect!", "Warming", MB_ICONINFORMATION);
        return;
    }
    {
        SharedTablesLock lock;
        if (g_linkData.scan.scanning) {
            platform::StandardMessageBox("Already Scan.");
            return;
        }
    }
    g_interferencePeakCount = 0;
    g_sweepSnapshot.Clear();
    if (!AnyReceiverOnline()) {
        platform::StandardMessageBox("You donot connect device.");
        Changed();
        return;
    }
    // Receivers may have come online since the dialog opened.
    std::tie(m_from, m_to) = OnlineBandRange();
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
    PlaceMarkers();
    SetPlotLevelRange();
    m_plot.frequencyLow = range.startKHz / 1000;
    m_plot.frequencyHigh = range.endKHz / 1000;
    m_plot.points.clear();
    ++m_plot.pointsRevision;
    m_plot.windowStart = m_plot.windowEnd = 0;

    // The scanning flag is up before the request leaves, so the first sweep
    // frame that answers it is kept.
    g_settingsBusy = true;
    m_slider.visible = false;
    {
        SharedTablesLock lock;
        ScanBuffer& scan = g_linkData.scan;
        scan.scanDone = 0;
        scan.scanning = 1;
        scan.pointCount = 0;
        scan.sweepFrameCounter = 0;
    }
    m_sweepOwned = true;
    m_commands.SendStopReports(1);
    SetTimer(TIMER_SWEEP_REQUEST, STOP_REPORTS_GAP_MS);
    m_scanEnabled = false;
    m_stopEnabled = true;
    Changed();
}

void MultiBandSetupModel::OnStop() {
    {
        SharedTablesLock lock;
        if (!g_linkData.scan.scanning) {
            platform::StandardMessageBox("Cannot Scan.");
            return;
        }
    }
    // A start request still waiting for its gap must not follow the stop.
    KillTimer(TIMER_SWEEP_REQUEST);
    SendSweepRequest(0);
    SharedTablesLock lock;
    g_linkData.scan.scanning = 0;
    g_linkData.scan.scanDone = 1;
}

void MultiBandSetupModel::SendSweepRequest(int start) {
    int level = 0, markerMode = 0, markerIndex = 0;
    {
        SharedTablesLock lock;
        level = g_sweepSettings.levelSetting;
        markerMode = g_sweepSettings.markerMode;
        markerIndex = g_sweepSettings.markerIndex;
    }
    const ScanRange range = CurrentRange();
    m_commands.SendSweepRequest(1, level, markerMode, markerIndex, range.centreKHz, range.spanKHz, start, 1);
}

void MultiBandSetupModel::SetPlotLevelRange() {
    int attenuation = 0;
    {
        SharedTablesLock lock;
        attenuation = g_sweepSettings.levelSetting;
    }
    // Signed: an attenuation above 10 moves the scale down, it does not wrap.
    m_plot.levelHigh = kLevelTopDb - static_cast<float>(attenuation);
    m_plot.levelLow = m_plot.levelHigh - kLevelSpanDb;
}

void MultiBandSetupModel::PlaceMarkers() {
    std::vector<std::pair<int, float>> online;
    {
        SharedTablesLock lock;
        for (const ChannelStatus& record : g_linkData.status) {
            if (record.online) online.emplace_back(record.rxid, record.frequencyKhz * 0.001f);
        }
    }
    m_plot.markers.clear();
    for (const auto& [rxid, frequency] : online) m_plot.markers.push_back({frequency, m_host.StripColour(rxid)});
}

void MultiBandSetupModel::OnTimer(UINT id) {
    switch (id) {
        case TIMER_SWEEP_REQUEST:
            KillTimer(TIMER_SWEEP_REQUEST);
            SendSweepRequest(1);
            return;
        case TIMER_SET_FREQUENCY:
            KillTimer(TIMER_SET_FREQUENCY);
            SendPendingFrequency();
            return;
        default:
            Tick();
    }
}

void MultiBandSetupModel::Tick() {
    // A notice shown by this tick lets the timer run again underneath it.
    if (m_inTick) return;
    m_inTick = true;
    TakeConfirmation();
    if (TakeSweep()) OnStop();
    EndSweep();
    m_inTick = false;
}

void MultiBandSetupModel::TakeConfirmation() {
    if (m_awaitedConfirmation < 0) return;
    {
        SharedTablesLock lock;
        ChannelStatus& record = g_linkData.status[m_awaitedConfirmation];
        if (!record.settingDone) return;
        record.settingDone = 0;
    }
    m_awaitedConfirmation = -1;
    m_commands.SendActivePortLists();
    platform::StandardMessageBox("Setting OK.");
}

bool MultiBandSetupModel::TakeSweep() {
    int levels[SCAN_BUFFER_POINTS];
    double frequencies[SCAN_BUFFER_POINTS];
    int count = 0, peakIndex = 0, peakFrequency = 0, peakLevel = 0;
    {
        SharedTablesLock lock;
        ScanBuffer& scan = g_linkData.scan;
        if (!scan.scanning || scan.pointCount <= 0) return false;
        count = std::min(scan.pointCount, SCAN_BUFFER_POINTS);
        std::copy_n(scan.pointLevel, count, levels);
        std::copy_n(scan.pointFrequency, count, frequencies);
        peakIndex = scan.markerPointIndex;
        peakFrequency = scan.markerFrequencyKHz;
        peakLevel = scan.markerLevel;
        scan.pointCount = 0;
    }
    g_interferencePeakCount = 0;
    g_sweepSnapshot.Clear();
    m_plot.points.clear();
    ++m_plot.pointsRevision;
    for (int i = 0; i < count; ++i) {
        m_plot.points.push_back({static_cast<float>(levels[i]) - LEVEL_OFFSET_DB, static_cast<float>(frequencies[i])});
        g_sweepSnapshot.Append(static_cast<std::uint32_t>(std::max(levels[i], 0)), frequencies[i]);
    }
    m_plot.peakIndex = peakIndex;
    m_plot.peakFrequencyKHz = peakFrequency;
    m_plot.peakLevel = -static_cast<float>(peakLevel);
    m_plot.windowStart = 0;
    m_plot.windowEnd = count;
    Changed();
    return true;
}

void MultiBandSetupModel::EndSweep() {
    {
        SharedTablesLock lock;
        if (!g_linkData.scan.scanDone) return;
        g_linkData.scan.scanDone = 0;
    }
    g_settingsBusy = false;
    m_sweepOwned = false;
    const int count = static_cast<int>(m_plot.points.size());
    // A sweep stopped before its first frame has no point to show or read.
    m_slider.visible = count > 0;
    if (count > 0) {
        m_slider.min = m_slider.left = 0;
        m_slider.max = m_slider.right = count - 1;
        m_slider.leftReadout = Readout("Left=", m_plot.points.front());
        m_slider.rightReadout = Readout("RIGHT=", m_plot.points.back());
    }
    m_scanEnabled = true;
    m_stopEnabled = false;
    m_calculateEnabled = true;
    m_commands.SendActivePortLists();
    Changed();
}

void MultiBandSetupModel::OnRangeChanged(double left, double right) {
    const int count = static_cast<int>(m_plot.points.size());
    if (count == 0 || !std::isfinite(left) || !std::isfinite(right)) return;
    const auto index = [count](double position) {
        return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(count - 1)));
    };
    int iL = index(left), iR = index(right);
    if (iL > iR) std::swap(iL, iR);
    const ScanRange range = CurrentRange();
    int lo = static_cast<int>(m_plot.points[iL].frequencyMHz);
    int hi = static_cast<int>(std::ceil(m_plot.points[iR].frequencyMHz));
    lo = std::max(lo, range.startKHz / 1000);
    hi = std::min(hi, range.endKHz / 1000);
    if (hi <= lo) hi = lo + 1;  // the plot divides by its frequency range
    SetPlotLevelRange();
    m_plot.frequencyLow = lo;
    m_plot.frequencyHigh = hi;
    m_plot.windowStart = iL;
    m_plot.windowEnd = iR;
    m_slider.left = left;
    m_slider.right = right;
    m_slider.leftReadout = Readout("LEFT=", m_plot.points[iL]);
    m_slider.rightReadout = Readout("RIGHT=", m_plot.points[iR]);
    Changed();
}

LRESULT MultiBandSetupModel::OnPlotSetFrequency(int frequencyKHz) {
    if (frequencyKHz < 0) return 0;
    const int onRaster = frequencyKHz - frequencyKHz % SWEEP_RASTER_KHZ;
    const std::optional<DeviceChoice> choice = m_host.ChooseDevice(onRaster);
    if (choice) SendFrequency(*choice);
    return 0;
}

void MultiBandSetupModel::OnResultDblClk(int row) {
    if (row < 0 || row >= static_cast<int>(m_planRows.size())) return;
    const std::string& text = m_planRows[row].frequency;
    double mhz = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), mhz);
    if (parsed.ec != std::errc() || !std::isfinite(mhz) || mhz < 0.0 || mhz > kMaxFrequencyValue) return;
    // The nearest kHz: the text has three decimals, a truncation could lose one.
    const int frequencyKHz = static_cast<int>(std::lround(mhz * 1000.0));
    const std::optional<DeviceChoice> choice = m_host.ChooseDevice(frequencyKHz);
    if (choice) SendFrequency(*choice);
}

void MultiBandSetupModel::SendFrequency(const DeviceChoice& choice) {
    if (!IsValidRxid(choice.deviceId) || choice.frequencyKHz < 0 || choice.frequencyKHz > kMaxFrequencyValue) {
        CannotFindDevice();
        return;
    }
    PendingFrequency pending;
    pending.record = choice.deviceId;
    {
        SharedTablesLock lock;
        pending.rxid = g_linkData.status[choice.deviceId].rxid;
        const int entry = FindDeviceEntry(pending.rxid);
        pending.port = entry >= 0 ? g_deviceTable[entry].port : -1;
    }
    if (!IsValidRxid(pending.rxid) || (pending.port != 0 && pending.port != 1)) {
        CannotFindDevice();
        return;
    }
    char value[8];
    std::snprintf(value, sizeof value, "%05X", static_cast<unsigned>(choice.frequencyKHz));
    pending.value = value;
    m_commands.SendStopReports(1);
    m_pendingFrequency = pending;
    SetTimer(TIMER_SET_FREQUENCY, STOP_REPORTS_GAP_MS);
}

void MultiBandSetupModel::SendPendingFrequency() {
    if (!m_pendingFrequency) return;
    const PendingFrequency pending = *m_pendingFrequency;
    m_pendingFrequency.reset();
    {
        SharedTablesLock lock;
        g_linkData.status[pending.record].settingDone = 0;
    }
    m_awaitedConfirmation = pending.record;
    m_commands.SendSetFrequency(pending.rxid, pending.value, 1, 1, pending.port, 1);
}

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
