/*
 * Turns the four value buttons and the marker mode into sweep settings, writes them to the shared
 * sweep table, ranges the plot, and starts, resends, pauses or stops the unit's sweep through the
 * base class. A button event passes through SetValue, which clamps to that button's range, then
 * through ApplyClamp for centre and span, then through ApplyChange, which resends while scanning.
 * On each tick TakeReplies shows a pick's confirmation, redraws the plot from the latest stored
 * frame and, when the sweep ends, shows the slider over the drawn points. The shared pause flag
 * ties a frequency pick's deferred follow-up to this model's lifetime and to Close.
 */
#include "scan/SpectrumAnalyzerModel.h"

#include "app/DeviceTables.h"
#include "link/LinkFlags.h"
#include "platform/MessageBoxes.h"

#include <algorithm>

namespace {

// Centre counts in 100 kHz steps and span in 25 kHz steps, so the centre range 2400 to 9600 is 240
// to 960 MHz and the largest span, 28800, is 720 MHz.
constexpr int kCentreStepKHz = 100;
constexpr int kSpanStepKHz = 25;
constexpr int kGlobalCentre = 6000;   // 600 MHz
constexpr int kGlobalSpan = 28800;    // 720 MHz

}  // namespace

SpectrumAnalyzerModel::SpectrumAnalyzerModel(ISweepDialogHost& host, LinkExchanges& exchanges, PlotModel& plot)
    : UnitSweepModel(host, exchanges), m_plot(plot) {}

// Destroying the model runs Close, so a sweep it still runs is stopped and a pending pick's
// follow-up finds the pause flag cleared.
SpectrumAnalyzerModel::~SpectrumAnalyzerModel() { Close(); }

// Unknown ids get {0, 0}, and SetValue then stores nothing for them.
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

// With the defaults, centre 5800 and span 1280 give 580000 kHz and 32000 kHz, half 16000, start
// 564000 and end 596000; span 1 is 25 kHz, whose half truncates to 12, so start and end lie 24 kHz
// apart.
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

// Take centre 2400 with span 1280: start 240000 - 16000 = 224000 lies below LOWEST_KHZ, so the
// centre becomes (240000 + 16000) / 100 = 2560, which starts exactly at 240 MHz; the final clamp
// keeps the result inside the centre button's range.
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

// With start 600000 and end 600025, both divide to 600, so high becomes 601.
std::pair<int, int> SpectrumAnalyzerModel::FrequencyRangeMHz(const Settings& settings) {
    const int low = static_cast<int>(settings.startKHz / 1000);
    int high = static_cast<int>(settings.endKHz / 1000);
    // A narrow span inside one whole MHz: the plot divides by its range.
    if (high <= low) high = low + 1;
    return {low, high};
}

// Only the first colon splits; without one the whole text becomes the level readout and the
// frequency readout is empty.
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

// An out-of-range value is stored at the nearest limit, so a level of 40 is stored as 30.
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

// The unit's last settings are read only if it has answered; otherwise the button defaults stay.
// The lock covers only these reads, not the timer or the notification.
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

// Clearing the pause flag first means a pick still waiting for its answer will not resume the
// sweep when it ends.
void SpectrumAnalyzerModel::Close() {
    *m_pausedForSetting = false;
    CloseSweep();
}

void SpectrumAnalyzerModel::ApplyClamp() { m_values.centre = ClampedCentre(m_values); }

// The shared table gets centre and span in kHz, not in button steps; Initialize divides them back
// on reading.
void SpectrumAnalyzerModel::StoreSettings() {
    const Settings s = CurrentSettings();
    SharedTablesLock lock;
    g_sweepSettings.levelSetting = s.attenuation;
    g_sweepSettings.markerMode = s.markerMode;
    g_sweepSettings.markerIndex = s.markerIndex;
    g_sweepSettings.centreKHz = static_cast<int>(s.centreKHz);
    g_sweepSettings.spanKHz = static_cast<int>(s.spanKHz);
}

// The level axis follows the attenuation and the frequency axis follows the sweep's whole-MHz
// range.
void SpectrumAnalyzerModel::ApplyRanges() {
    const Settings s = CurrentSettings();
    const auto [low, high] = FrequencyRangeMHz(s);
    const LevelRange levels = LevelRangeFor(s.attenuation);
    m_plot.SetRanges(levels.low, levels.high, low, high);
}

// Gives the base class's sweep request the current settings, with centre and span in kHz.
UnitSweepModel::SweepRequestFields SpectrumAnalyzerModel::SweepFields() const {
    const Settings s = CurrentSettings();
    return {s.attenuation, s.markerMode, s.markerIndex, static_cast<int>(s.centreKHz), static_cast<int>(s.spanKHz)};
}

// When TellLinkUnusable returns true the scan is refused: nothing is clamped, stored or sent.
void SpectrumAnalyzerModel::OnScan() {
    if (TellLinkUnusable()) return;
    ApplyClamp();
    StartSweep();
}

// Centre 6000 and span 28800 give start 240000 and end 960000 kHz, the whole band, so the clamp
// leaves both unchanged.
void SpectrumAnalyzerModel::OnGlobal() {
    if (TellLinkUnusable()) return;
    m_values.centre = kGlobalCentre;
    m_values.span = kGlobalSpan;
    ApplyClamp();
    StartSweep();
}

// The settings are stored, the markers shown and the plot ranged and cleared before the sweep
// starts, so the first frame is taken onto a plot with the new ranges; a fresh sweep is never
// paused for a pick.
void SpectrumAnalyzerModel::StartSweep() {
    StoreSettings();
    ShowMarkers(m_plot, StripMarkers());
    ApplyRanges();
    m_plot.InitBuffers(1);
    StartUnitSweep();
    *m_pausedForSetting = false;
    m_stopEnabled = true;
    Changed();
}

// The pause flag is cleared only when StopUnitSweep reports that it stopped something.
void SpectrumAnalyzerModel::OnStopScan() {
    if (StopUnitSweep()) *m_pausedForSetting = false;
}

// Only centre and span move the sweep's start and end, so only they need the clamp; ids of other
// controls are ignored.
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

// Peak and Manual switch the marker mode, and through ApplyChange a running sweep gets the new
// mode at once.
void SpectrumAnalyzerModel::OnPeak() {
    m_manual = false;
    ApplyChange();
}

void SpectrumAnalyzerModel::OnManual() {
    m_manual = true;
    ApplyChange();
}

// A hover only updates the readouts; nothing is stored or sent.
void SpectrumAnalyzerModel::OnPlotHover(const std::string& pointText) {
    std::tie(m_levelReadout, m_frequencyReadout) = SplitPointText(pointText);
    Changed();
}

// In peak mode a click only updates the readouts. In manual mode an index from 0 to SWEEP_POINTS -
// 1 moves the marker there; an index outside that range still reapplies the unchanged settings.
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
    // A refused choice sends nothing and does not pause the sweep.
    if (frequencyKHz < 0 || !ChooseReceiverFor(frequencyKHz)) return;
    // The plot is ranged again once a receiver has been chosen. The pause flag is then set only
    // when this model owns the sweep and it runs, so in every other case the follow-up resumes
    // nothing.
    ApplyRanges();
    *m_pausedForSetting = m_sweepOwned && Scanning();
    // The sweep pauses, then the reports stop and the frequency follows.
    // When the pick ends the link resumes the sweep, if it still runs and
    // was paused for this pick; a dialog closed meanwhile stopped it. The
    // resume carries the buttons' values when the answer comes: a span or
    // level changed while the pick waited is not undone.
    const std::weak_ptr<bool> paused = m_pausedForSetting;
    // The first step is sweep request 0 followed by a PAUSE_GAP_MS gap. The follow-up runs when
    // the pick ends and returns the steps to send next, none when there is nothing to resume.
    StopReportsThenSetFrequency({SweepRequestStep(0, PAUSE_GAP_MS)},
                                [this, paused](const LinkExchanges::Outcome&) -> LinkExchanges::Steps {
                                    // The flag lives as long as this model.
                                    const std::shared_ptr<bool> pausedForPick = paused.lock();
                                    if (!pausedForPick || !*pausedForPick) return {};
                                    *pausedForPick = false;
                                    {
                                        SharedTablesLock lock;
                                        ScanBuffer& scan = g_linkData.scan;
                                        // Under the shared lock, a scan buffer that no longer
                                        // scans means nothing is resumed; otherwise its done mark
                                        // and point count are zeroed before request 1 restarts the
                                        // sweep.
                                        if (!scan.scanning) return {};
                                        scan.scanDone = 0;
                                        scan.pointCount = 0;
                                    }
                                    return {SweepRequestStep(1)};
                                });
}

UnitSweepModel::PointAt SpectrumAnalyzerModel::PlotPointAt() const {
    // The returned function reads the plot's frequency and level arrays by index and refers to
    // this model's plot, so it must not outlive them.
    return [this](int i) { return SweepPoint{m_plot.m_frequencies[i], m_plot.m_levels[i]}; };
}

// A move that MoveSlider rejects changes nothing. Otherwise the level axis stays as the
// attenuation sets it, while the frequency axis and the drawn window narrow to the slider's
// points.
void SpectrumAnalyzerModel::OnRangeChanged(double left, double right) {
    const Settings s = CurrentSettings();
    const std::optional<ZoomWindow> window =
        MoveSlider(left, right, m_plot.m_pointCount, PlotPointAt(), s.startKHz, s.endKHz);
    if (!window) return;
    const LevelRange levels = LevelRangeFor(s.attenuation);
    m_plot.SetRanges(levels.low, levels.high, window->lowMHz, window->highMHz);
    m_plot.m_windowStart = window->first;
    m_plot.m_windowEnd = window->last;
    Changed();
}

// A frame stored in the same tick as the sweep's end is drawn before EndSweep builds the slider
// from the plot's point count.
void SpectrumAnalyzerModel::TakeReplies() {
    TakeConfirmation();
    TakeFrame();
    EndSweep();
}

void SpectrumAnalyzerModel::TakeConfirmation() {
    // The link has resumed the sweep or the reports as the pick ended.
    if (!TakeAwaitedConfirmation()) return;
    platform::StandardMessageBox("Setting OK.");
}

// Each frame replaces the plot's points: the count returns to 0 and every level is added with its
// frequency. When the unit reports a new range, the centre and span buttons follow it in button
// steps, clamped, and the plot's ranges and buffers are reset before drawing.
void SpectrumAnalyzerModel::TakeFrame() {
    const std::optional<SweepFrame> frame = TakeStoredFrame(SWEEP_POINTS, true);
    if (!frame) return;
    if (frame->newRange) {
        SetValue(IDC_CENTRE, static_cast<int>(static_cast<unsigned>(frame->unitCentreKHz) / kCentreStepKHz));
        SetValue(IDC_SPAN, static_cast<int>(static_cast<unsigned>(frame->unitSpanKHz) / kSpanStepKHz));
        ApplyRanges();
        m_plot.InitBuffers(1);
    }
    m_plot.m_pointCount = 0;
    for (std::size_t i = 0; i < frame->levels.size(); ++i) {
        // The level byte as an unsigned number, as the unit sends it.
        m_plot.AddValue(1, static_cast<float>(static_cast<std::uint32_t>(frame->levels[i])) - LEVEL_OFFSET_DB,
                        static_cast<float>(frame->frequencies[i]));
    }
    // The peak level is stored negated, and the window covers the whole frame.
    m_plot.m_peakIndex = frame->peakIndex;
    m_plot.m_peakFrequency = frame->peakFrequencyKHz;
    m_plot.m_peakLevel = -static_cast<float>(frame->peakLevel);
    m_plot.m_windowStart = 0;
    m_plot.m_windowEnd = m_plot.m_pointCount;
    Changed();
}

// Acts only once TakeSweepEnd reports the end: the pause flag is cleared, the slider is shown over
// the drawn points, and Stop is disabled.
void SpectrumAnalyzerModel::EndSweep() {
    if (!TakeSweepEnd()) return;
    *m_pausedForSetting = false;
    ShowSweptSlider(m_plot.m_pointCount, PlotPointAt());
    m_stopEnabled = false;
    Changed();
}
