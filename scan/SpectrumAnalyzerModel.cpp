#include "scan/SpectrumAnalyzerModel.h"

#include "app/DeviceTables.h"
#include "link/LinkFlags.h"
#include "platform/MessageBoxes.h"
#include "scan/SweepFlags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kCentreStepKHz = 100;
constexpr int kSpanStepKHz = 25;
constexpr int kGlobalCentre = 6000;   // 600 MHz
constexpr int kGlobalSpan = 28800;    // 720 MHz
constexpr int kLevelTopDb = 10;
constexpr int kLevelSpanDb = 90;
constexpr float kLevelOffsetDb = 110.0f;  // a raw level byte shows as level - 110 dB
constexpr int kMaxFrequencyValue = 0xFFFFF;  // five hex digits in the set-frequency frame

std::string Format(const char* format, double a, double b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

SpectrumAnalyzerModel::SpectrumAnalyzerModel(ISweepDialogHost& host, DeviceCommands& commands, PlotModel& plot)
    : m_host(host), m_commands(commands), m_plot(plot) {}

SpectrumAnalyzerModel::~SpectrumAnalyzerModel() { Close(); }

SpectrumAnalyzerModel::ButtonRange SpectrumAnalyzerModel::RangeOf(int controlId) {
    switch (controlId) {
        case IDC_CENTRE: return {2400, 9600};
        case IDC_SPAN: return {1, 28800};
        case IDC_LEVEL: return {0, 30};
        case IDC_MARKER: return {0, SWEEP_POINTS - 1};
        default: return {0, 0};
    }
}

int SpectrumAnalyzerModel::DisplayKindOf(int controlId) {
    switch (controlId) {
        case IDC_CENTRE: return 45;
        case IDC_SPAN: return 46;
        case IDC_LEVEL: return 48;
        case IDC_MARKER: return 47;
        default: return 0;
    }
}

SpectrumAnalyzerModel::Settings SpectrumAnalyzerModel::SettingsFor(const ButtonValues& values, bool manual) {
    Settings s;
    s.attenuation = values.level;
    s.markerMode = manual ? 1 : 0;
    s.markerIndex = values.marker;
    // Signed 64-bit: a low centre with a wide span must come out below the
    // band, not wrap round to a huge start.
    s.centreKHz = std::int64_t{values.centre} * kCentreStepKHz;
    s.spanKHz = std::int64_t{values.span} * kSpanStepKHz;
    s.halfKHz = s.spanKHz / 2;
    s.startKHz = s.centreKHz - s.halfKHz;
    s.endKHz = s.centreKHz + s.halfKHz;
    return s;
}

int SpectrumAnalyzerModel::ClampedCentre(const ButtonValues& values) {
    const Settings s = SettingsFor(values, false);
    std::int64_t centre = values.centre;
    if (s.startKHz < LOWEST_KHZ) {
        centre = (LOWEST_KHZ + s.halfKHz) / kCentreStepKHz;
    } else if (s.endKHz > HIGHEST_KHZ) {
        centre = (HIGHEST_KHZ - s.halfKHz) / kCentreStepKHz;
    }
    const ButtonRange range = RangeOf(IDC_CENTRE);
    return static_cast<int>(std::clamp<std::int64_t>(centre, range.min, range.max));
}

std::pair<int, int> SpectrumAnalyzerModel::FrequencyRangeMHz(const Settings& settings) {
    const int low = static_cast<int>(settings.startKHz / 1000);
    int high = static_cast<int>(settings.endKHz / 1000);
    // A narrow span inside one whole MHz: the plot divides by its range.
    if (high <= low) high = low + 1;
    return {low, high};
}

std::vector<SpectrumAnalyzerModel::ReceiverRow> SpectrumAnalyzerModel::OnlineReceivers() {
    std::vector<ReceiverRow> rows;
    SharedTablesLock lock;
    for (const ChannelStatus& record : g_linkData.status) {
        if (!record.online) continue;
        char frequency[32];
        std::snprintf(frequency, sizeof frequency, "%0.3f", record.frequencyKhz * 0.001);
        rows.push_back({std::to_string(record.rxid), record.name, frequency});
    }
    return rows;
}

std::pair<std::string, std::string> SpectrumAnalyzerModel::SplitPointText(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return {text, ""};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

int SpectrumAnalyzerModel::Value(int controlId) const {
    switch (controlId) {
        case IDC_CENTRE: return m_values.centre;
        case IDC_SPAN: return m_values.span;
        case IDC_LEVEL: return m_values.level;
        case IDC_MARKER: return m_values.marker;
        default: return 0;
    }
}

void SpectrumAnalyzerModel::SetValue(int controlId, int value) {
    const ButtonRange range = RangeOf(controlId);
    const int clamped = std::clamp(value, range.min, range.max);
    switch (controlId) {
        case IDC_CENTRE: m_values.centre = clamped; break;
        case IDC_SPAN: m_values.span = clamped; break;
        case IDC_LEVEL: m_values.level = clamped; break;
        case IDC_MARKER: m_values.marker = clamped; break;
        default: break;
    }
}

void SpectrumAnalyzerModel::Initialize() {
    {
        SharedTablesLock lock;
        const SweepSettings& unit = g_sweepSettings;
        if (unit.unitAnswered) {
            // Unsigned divisions as the unit's fields are; the buttons clamp.
            SetValue(IDC_CENTRE, static_cast<int>(static_cast<unsigned>(unit.centreKHz) / kCentreStepKHz));
            SetValue(IDC_SPAN, static_cast<int>(static_cast<unsigned>(unit.spanKHz) / kSpanStepKHz));
            SetValue(IDC_LEVEL, unit.levelSetting);
            SetValue(IDC_MARKER, unit.markerIndex);
            m_manual = unit.markerMode == 1;
        }
    }
    SetTimer(TIMER_TICK, TICK_MS);
    Changed();
}

void SpectrumAnalyzerModel::Close() {
    KillTimer(TIMER_TICK);
    KillTimer(TIMER_SWEEP_REQUEST);
    KillTimer(TIMER_STOP_REPORTS);
    KillTimer(TIMER_SET_FREQUENCY);
    bool resumeReports = false;
    if (m_pendingFrequency) {
        // The setting never went out; the reports may already be stopped.
        m_pendingFrequency.reset();
        resumeReports = true;
    }
    if (m_sweepOwned) {
        if (TakeScanningFlag()) SendSweepRequest(0);
        g_settingsBusy = false;
        m_sweepOwned = false;
        m_pausedForSetting = false;
        resumeReports = true;
    }
    if (resumeReports) m_commands.SendActivePortLists();
}

bool SpectrumAnalyzerModel::Scanning() const {
    SharedTablesLock lock;
    return g_linkData.scan.scanning != 0;
}

void SpectrumAnalyzerModel::ApplyClamp() { m_values.centre = ClampedCentre(m_values); }

void SpectrumAnalyzerModel::StoreSettings() {
    const Settings s = CurrentSettings();
    SharedTablesLock lock;
    g_sweepSettings.levelSetting = s.attenuation;
    g_sweepSettings.markerMode = s.markerMode;
    g_sweepSettings.markerIndex = s.markerIndex;
    g_sweepSettings.centreKHz = static_cast<int>(s.centreKHz);
    g_sweepSettings.spanKHz = static_cast<int>(s.spanKHz);
}

void SpectrumAnalyzerModel::ApplyRanges() {
    const Settings s = CurrentSettings();
    const auto [low, high] = FrequencyRangeMHz(s);
    const float top = static_cast<float>(kLevelTopDb - s.attenuation);
    m_plot.SetRanges(top - kLevelSpanDb, top, low, high);
}

void SpectrumAnalyzerModel::SendSweepRequest(int start) {
    const Settings s = CurrentSettings();
    m_commands.SendSweepRequest(1, s.attenuation, s.markerMode, s.markerIndex, static_cast<int>(s.centreKHz),
                                static_cast<int>(s.spanKHz), start, 1);
}

void SpectrumAnalyzerModel::OnScan() {
    if (!g_linkUp) {
        ShowMessageBox("Cannot connect!", "Warming", MB_ICONINFORMATION);
        return;
    }
    ApplyClamp();
    StartSweep();
}

void SpectrumAnalyzerModel::OnGlobal() {
    if (!g_linkUp) {
        ShowMessageBox("Cannot connect!", "Warming", MB_ICONINFORMATION);
        return;
    }
    m_values.centre = kGlobalCentre;
    m_values.span = kGlobalSpan;
    ApplyClamp();
    StartSweep();
}

void SpectrumAnalyzerModel::StartSweep() {
    StoreSettings();
    PlaceMarkers();
    ApplyRanges();
    m_plot.InitBuffers(1);
    // The scanning flag is up before the request leaves, so the first frame
    // that answers it is kept.
    {
        SharedTablesLock lock;
        ScanBuffer& scan = g_linkData.scan;
        scan.scanDone = 0;
        scan.scanning = 1;
        scan.pointCount = 0;
        scan.sweepFrameCounter = 0;
    }
    m_commands.SendStopReports(1);
    SetTimer(TIMER_SWEEP_REQUEST, STOP_REPORTS_GAP_MS);
    g_settingsBusy = true;
    m_sweepOwned = true;
    m_pausedForSetting = false;
    m_slider.visible = false;
    m_stopEnabled = true;
    Changed();
}

void SpectrumAnalyzerModel::PlaceMarkers() {
    std::vector<std::pair<int, double>> online;
    {
        SharedTablesLock lock;
        for (const ChannelStatus& record : g_linkData.status) {
            if (record.online) online.emplace_back(record.rxid, record.frequencyKhz * 0.001);
        }
    }
    m_plot.m_markerCount = 0;
    for (const auto& [rxid, frequency] : online) {
        const int n = m_plot.m_markerCount;
        m_plot.AddMarker(frequency);
        if (const std::optional<std::uint32_t> colour = m_host.StripColour(rxid)) {
            m_plot.SetMarkerColor(n, 0xFF000000u | (*colour & 0x00FFFFFFu));
        }
    }
}

void SpectrumAnalyzerModel::OnStopScan() {
    if (!Scanning()) {
        platform::StandardMessageBox("Cannot Scan.");
        return;
    }
    // A start request still waiting for its gap must not follow the stop.
    KillTimer(TIMER_SWEEP_REQUEST);
    SendSweepRequest(0);
    m_pausedForSetting = false;
    SharedTablesLock lock;
    g_linkData.scan.scanDone = 1;
    g_linkData.scan.scanning = 0;
}

void SpectrumAnalyzerModel::OnValueChanged(int controlId, int value) {
    if (controlId != IDC_CENTRE && controlId != IDC_SPAN && controlId != IDC_LEVEL && controlId != IDC_MARKER) return;
    SetValue(controlId, value);
    if (controlId == IDC_CENTRE || controlId == IDC_SPAN) ApplyClamp();
    ApplyChange();
}

void SpectrumAnalyzerModel::ApplyChange() {
    StoreSettings();
    ApplyRanges();
    // A running sweep follows every change at once.
    if (Scanning()) SendSweepRequest(1);
    Changed();
}

void SpectrumAnalyzerModel::OnPeak() {
    m_manual = false;
    ApplyChange();
}

void SpectrumAnalyzerModel::OnManual() {
    m_manual = true;
    ApplyChange();
}

void SpectrumAnalyzerModel::OnPlotHover(const std::string& pointText) {
    std::tie(m_levelReadout, m_frequencyReadout) = SplitPointText(pointText);
    Changed();
}

void SpectrumAnalyzerModel::OnPlotClick(int index, const std::string& pointText) {
    std::tie(m_levelReadout, m_frequencyReadout) = SplitPointText(pointText);
    if (!m_manual) {
        Changed();
        return;
    }
    if (index >= 0 && index < SWEEP_POINTS) m_values.marker = index;
    ApplyChange();
}

void SpectrumAnalyzerModel::OnPlotSetFrequency(int frequencyKHz) {
    if (frequencyKHz < 0) return;
    const std::optional<ChosenReceiver> choice = m_host.ChooseReceiver(frequencyKHz);
    if (!choice) return;
    PendingFrequency pending;
    pending.record = choice->deviceId;
    if (IsValidRxid(pending.record)) {
        SharedTablesLock lock;
        pending.rxid = g_linkData.status[pending.record].rxid;
        pending.port = -1;
        for (int i = 0; i < std::clamp(g_deviceCount, 0, DEVICE_TABLE_SIZE); ++i) {
            if (g_deviceTable[i].id == pending.rxid) pending.port = g_deviceTable[i].port;
        }
    }
    // A receiver no table knows, or a frequency that does not fit the frame's
    // five hex digits, gets no malformed command and the sweep is not paused.
    if (!IsValidRxid(pending.record) || !IsValidRxid(pending.rxid) || pending.port < 0 ||
        choice->frequencyKHz < 0 || choice->frequencyKHz > kMaxFrequencyValue) {
        platform::StandardMessageBox("Cannot find device");
        return;
    }
    char value[8];
    std::snprintf(value, sizeof value, "%05X", static_cast<unsigned>(choice->frequencyKHz));
    pending.value = value;

    ApplyRanges();
    SendSweepRequest(0);
    m_pausedForSetting = m_sweepOwned && Scanning();
    m_pendingFrequency = pending;
    SetTimer(TIMER_STOP_REPORTS, PAUSE_GAP_MS);
}

void SpectrumAnalyzerModel::SendPendingFrequency() {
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

void SpectrumAnalyzerModel::OnRangeChanged(double left, double right) {
    const int count = m_plot.m_pointCount;
    if (count <= 0 || !std::isfinite(left) || !std::isfinite(right)) return;
    const auto index = [count](double position) {
        return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(count - 1)));
    };
    int iL = index(left), iR = index(right);
    if (iL > iR) std::swap(iL, iR);
    const Settings s = CurrentSettings();
    int lo = static_cast<int>(std::floor(m_plot.m_frequencies[iL]));
    int hi = static_cast<int>(std::ceil(m_plot.m_frequencies[iR]));
    lo = std::max(lo, static_cast<int>(s.startKHz / 1000));
    hi = std::min(hi, static_cast<int>(s.endKHz / 1000));
    if (hi <= lo) hi = lo + 1;
    const float top = static_cast<float>(kLevelTopDb - s.attenuation);
    m_plot.SetRanges(top - kLevelSpanDb, top, lo, hi);
    m_plot.m_windowStart = iL;
    m_plot.m_windowEnd = iR;
    m_slider.left = left;
    m_slider.right = right;
    m_slider.leftReadout = Format("LEFT=%0.3f:%0.2f", m_plot.m_frequencies[iL], m_plot.m_levels[iL]);
    m_slider.rightReadout = Format("RIGHT=%0.3f:%0.2f", m_plot.m_frequencies[iR], m_plot.m_levels[iR]);
    Changed();
}

void SpectrumAnalyzerModel::OnTimer(UINT id) {
    switch (id) {
        case TIMER_SWEEP_REQUEST:
            KillTimer(TIMER_SWEEP_REQUEST);
            if (Scanning()) SendSweepRequest(1);
            return;
        case TIMER_STOP_REPORTS:
            KillTimer(TIMER_STOP_REPORTS);
            if (!m_pendingFrequency) return;
            m_commands.SendStopReports(1);
            SetTimer(TIMER_SET_FREQUENCY, STOP_REPORTS_GAP_MS);
            return;
        case TIMER_SET_FREQUENCY:
            KillTimer(TIMER_SET_FREQUENCY);
            SendPendingFrequency();
            return;
        default:
            Tick();
    }
}

void SpectrumAnalyzerModel::Tick() {
    // A notice shown by this tick lets the timer run again underneath it.
    if (m_inTick) return;
    m_inTick = true;
    TakeConfirmation();
    TakeFrame();
    EndSweep();
    m_inTick = false;
}

void SpectrumAnalyzerModel::TakeConfirmation() {
    if (!IsValidRxid(m_awaitedConfirmation)) return;
    {
        SharedTablesLock lock;
        ChannelStatus& record = g_linkData.status[m_awaitedConfirmation];
        if (!record.settingDone) return;
        record.settingDone = 0;
    }
    m_awaitedConfirmation = -1;
    if (m_pausedForSetting && m_sweepOwned && Scanning()) {
        m_pausedForSetting = false;
        SendSweepRequest(1);
        SharedTablesLock lock;
        g_linkData.scan.scanning = 1;
        g_linkData.scan.scanDone = 0;
        g_linkData.scan.pointCount = 0;
    } else {
        // No sweep of ours to resume: the receivers report live again.
        m_commands.SendActivePortLists();
    }
    platform::StandardMessageBox("Setting OK.");
}

void SpectrumAnalyzerModel::TakeFrame() {
    int levels[SWEEP_POINTS];
    double frequencies[SWEEP_POINTS];
    int count = 0, peakIndex = 0, peakFrequency = 0, peakLevel = 0;
    bool newRange = false;
    int unitCentre = 0, unitSpan = 0;
    {
        SharedTablesLock lock;
        ScanBuffer& scan = g_linkData.scan;
        if (!scan.scanning || scan.pointCount <= 0) return;
        count = std::min(scan.pointCount, SWEEP_POINTS);
        std::copy_n(scan.pointLevel, count, levels);
        std::copy_n(scan.pointFrequency, count, frequencies);
        peakIndex = scan.markerPointIndex;
        peakFrequency = scan.markerFrequencyKHz;
        peakLevel = scan.markerLevel;
        scan.pointCount = 0;
        newRange = scan.sweepWindowChanged != 0;
        scan.sweepWindowChanged = 0;
        unitCentre = g_sweepSettings.centreKHz;
        unitSpan = g_sweepSettings.spanKHz;
    }
    if (newRange) {
        SetValue(IDC_CENTRE, static_cast<int>(static_cast<unsigned>(unitCentre) / kCentreStepKHz));
        SetValue(IDC_SPAN, static_cast<int>(static_cast<unsigned>(unitSpan) / kSpanStepKHz));
        ApplyRanges();
        m_plot.InitBuffers(1);
    }
    m_plot.m_pointCount = 0;
    for (int i = 0; i < count; ++i) {
        m_plot.AddValue(1, static_cast<float>(static_cast<std::uint32_t>(levels[i])) - kLevelOffsetDb,
                        static_cast<float>(frequencies[i]));
    }
    m_plot.m_peakIndex = peakIndex;
    m_plot.m_peakFrequency = peakFrequency;
    m_plot.m_peakLevel = -static_cast<float>(peakLevel);
    m_plot.m_windowStart = 0;
    m_plot.m_windowEnd = m_plot.m_pointCount;
    Changed();
}

void SpectrumAnalyzerModel::EndSweep() {
    {
        SharedTablesLock lock;
        if (!g_linkData.scan.scanDone) return;
        g_linkData.scan.scanDone = 0;
    }
    g_settingsBusy = false;
    m_sweepOwned = false;
    m_pausedForSetting = false;
    const int count = m_plot.m_pointCount;
    // A sweep stopped before its first frame has no point to show or read.
    m_slider.visible = count > 0;
    if (count > 0) {
        m_slider.min = m_slider.left = 0;
        m_slider.max = m_slider.right = count - 1;
        m_slider.leftReadout = Format("Left=%0.3f:%0.2f", m_plot.m_frequencies[0], m_plot.m_levels[0]);
        m_slider.rightReadout =
            Format("RIGHT=%0.3f:%0.2f", m_plot.m_frequencies[count - 1], m_plot.m_levels[count - 1]);
    }
    m_stopEnabled = false;
    m_commands.SendActivePortLists();
    Changed();
}
