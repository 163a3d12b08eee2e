#pragma once
// Multi Band Setup without its window: the online receivers, the From/To
// range, one sweep taken into the plot and the kept snapshot, the slider and
// readouts over the swept points, Calculate, the plan list, and sending a
// picked frequency to a receiver. The dialog shows this state and forwards
// its controls' events; tests drive it directly.
//
// Timers (UI thread): 1 every 100 ms takes the sweep and the outcome of a
// pick. The 100-ms gaps after "%K0211" before the sweep request and before
// the set-frequency frame are steps of the link's exchanges, held on the
// wire. The reports resume when neither a sweep nor a pick holds them.

#include "scan/PlanCalculation.h"
#include "scan/UnitSweepModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MultiBandSetupModel : public UnitSweepModel {
public:
    struct PlotPoint {
        float levelDb = 0.0f;
        float frequencyMHz = 0.0f;
    };
    // What the plot shows.
    struct PlotView {
        std::vector<PlotPoint> points;
        std::uint64_t pointsRevision = 0;  // grows whenever points change
        float levelLow = -90.0f, levelHigh = 10.0f;
        int frequencyLow = 0, frequencyHigh = 16;  // whole MHz, never an empty range
        std::vector<StripMarker> markers;
        int peakIndex = 0;
        int peakFrequencyKHz = 0;
        float peakLevel = 0.0f;
        int windowStart = 0, windowEnd = 0;
    };

    MultiBandSetupModel(ISweepDialogHost& host, LinkExchanges& exchanges);
    ~MultiBandSetupModel() override;

    // Dialog initialisation: the receivers online now, From and To, the timer.
    void Initialize();
    // The dialog closes: a running sweep is stopped and the reports resumed.
    void Close();

    void OnScan();
    void OnStop();
    void OnCalculate();
    // Thumb positions of the slider.
    void OnRangeChanged(double left, double right);
    // "Set Frequency" on the plot: the picked frequency in kHz.
    LRESULT OnPlotSetFrequency(int frequencyKHz);
    // Double-click on a row of the plan list (-1: no row selected).
    void OnResultDblClk(int row);

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    const std::vector<ReceiverRow>& Receivers() const { return m_receivers; }
    const std::string& FromText() const { return m_from; }
    const std::string& ToText() const { return m_to; }
    const PlotView& Plot() const { return m_plot; }
    const std::vector<PlanListRow>& PlanRows() const { return m_planRows; }
    bool ScanEnabled() const { return m_scanEnabled; }
    bool StopEnabled() const { return m_stopEnabled; }
    bool CalculateEnabled() const { return m_calculateEnabled; }

    // The lowest lower and highest upper band edge (whole MHz) of the
    // receivers online now; "0" and "0" without one.
    static std::pair<std::string, std::string> OnlineBandRange();

private:
    struct ScanRange {
        int startKHz = 0, endKHz = 0, centreKHz = 0, spanKHz = 0;
    };

    ScanRange CurrentRange() const;
    void TakeReplies() override;
    void TakeConfirmation();
    bool TakeSweep();
    void EndSweep();
    SweepRequestFields SweepFields() const override;
    void SetPlotLevelRange();
    void SendToChosenReceiver(int frequencyKHz);
    PointAt PlotPointAt() const;

    std::vector<ReceiverRow> m_receivers;
    std::string m_from = "0", m_to = "0";
    PlotView m_plot;
    std::vector<PlanListRow> m_planRows;
    bool m_scanEnabled = true, m_stopEnabled = false, m_calculateEnabled = false;
};

// The frequency in kHz of a plan row's text in MHz, the fraction dropped;
// nothing for a text that is no frequency.
std::optional<int> PlanRowFrequencyKHz(const std::string& text);
