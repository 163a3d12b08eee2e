#pragma once
// The Spectrum Analyzer without its window: the four value buttons (centre,
// span, level, marker point) and the marker mode turned into sweep settings,
// the unit's continuous sweep started, changed, paused for a receiver setting
// and stopped, each stored sweep frame drawn into the plot, the slider and
// readouts over the last frame, and the receivers' markers. The dialog shows
// this state and forwards its controls' events; tests drive it directly.
//
// The sweep belongs to the dialog that started it. A pick pauses it; when
// the pick ends (confirmed or not) the link resumes only a sweep this model
// paused for it and that still runs, and Close (every way the dialog ends)
// stops a running sweep. The reports resume when nothing holds them.
//
// Timers (UI thread): 1 every 100 ms takes frames and confirmations. The
// gaps the unit needs (after "%K0211" before the sweep request, after the
// pause request, and after "%K0211" before the set-frequency frame) are
// steps of the link's sequences, held on the wire; no thread sleeps for them.

#include "scan/PlotModel.h"
#include "scan/UnitSweepModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SpectrumAnalyzerModel : public UnitSweepModel {
public:
    static constexpr UINT PAUSE_GAP_MS = 200;

    // Control ids of the value buttons.
    static constexpr int IDC_CENTRE = 1126;
    static constexpr int IDC_SPAN = 1127;
    static constexpr int IDC_LEVEL = 1128;
    static constexpr int IDC_MARKER = 1132;

    static constexpr std::int64_t LOWEST_KHZ = 240'000;
    static constexpr std::int64_t HIGHEST_KHZ = 960'000;

    // The value buttons' values: centre in 100 kHz, span in 25 kHz, level in
    // dB of attenuation, marker as a point index.
    struct ButtonValues {
        int centre = 5800;
        int span = 1280;
        int level = 0;
        int marker = 0;
        bool operator==(const ButtonValues&) const = default;
    };
    struct ButtonRange {
        int min = 0, max = 0;
    };
    // What the settings step works out from the buttons and the marker mode.
    struct Settings {
        int attenuation = 0;
        int markerMode = 0;  // 0 peak, 1 manual
        int markerIndex = 0;
        std::int64_t centreKHz = 0, spanKHz = 0, halfKHz = 0, startKHz = 0, endKHz = 0;
    };

    SpectrumAnalyzerModel(ISweepDialogHost& host, LinkExchanges& exchanges, PlotModel& plot);
    ~SpectrumAnalyzerModel() override;

    // The range and display kind of a value button by control id.
    static ButtonRange RangeOf(int controlId);
    static int DisplayKindOf(int controlId);
    static Settings SettingsFor(const ButtonValues& values, bool manual);
    // The clamp step: the centre value that keeps the sweep inside 240 to
    // 960 MHz (the start may stay up to 99 kHz below, in whole 100 kHz).
    static int ClampedCentre(const ButtonValues& values);
    // The plot's whole-MHz frequency range of a sweep; never empty.
    static std::pair<int, int> FrequencyRangeMHz(const Settings& settings);
    // The level and frequency parts of a plot point text ("-62.500dB:606.250MHz").
    static std::pair<std::string, std::string> SplitPointText(const std::string& text);

    // Dialog initialisation: the unit's last settings, the tick timer.
    void Initialize();
    // The dialog ends: a running sweep is stopped and the reports resumed.
    void Close();

    void OnScan();
    void OnGlobal();
    void OnStopScan();
    void OnPeak();
    void OnManual();
    // A value button changed (its control id and new value).
    void OnValueChanged(int controlId, int value);
    void OnPlotHover(const std::string& pointText);
    void OnPlotClick(int index, const std::string& pointText);
    void OnPlotSetFrequency(int frequencyKHz);
    void OnRangeChanged(double left, double right);

    const ButtonValues& Values() const { return m_values; }
    int Value(int controlId) const;
    bool Manual() const { return m_manual; }
    Settings CurrentSettings() const { return SettingsFor(m_values, m_manual); }
    const std::string& LevelReadout() const { return m_levelReadout; }
    const std::string& FrequencyReadout() const { return m_frequencyReadout; }
    bool StopEnabled() const { return m_stopEnabled; }
    bool PausedForSetting() const { return *m_pausedForSetting; }

private:
    void SetValue(int controlId, int value);
    void ApplyClamp();
    void StoreSettings();
    void ApplyRanges();
    // Stores the settings, ranges the plot and resends them while sweeping.
    void ApplyChange();
    SweepRequestFields SweepFields() const override;
    void StartSweep();
    void TakeReplies() override;
    void TakeConfirmation();
    void TakeFrame();
    void EndSweep();
    PointAt PlotPointAt() const;

    PlotModel& m_plot;

    ButtonValues m_values;
    bool m_manual = false;
    std::string m_levelReadout, m_frequencyReadout;
    bool m_stopEnabled = false;

    // This dialog paused its sweep for a pick; the pick's follow-up reads it.
    std::shared_ptr<bool> m_pausedForSetting = std::make_shared<bool>(false);
};
