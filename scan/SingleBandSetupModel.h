#pragma once
// Single Band Setup without its window: one receiver scans its own band. The
// operator ticks a receiver (one at a time) and sees its band and band edges;
// Start stops the live reports and, a second later, sends the band-scan
// command; the points the receiver reports are drawn as they arrive; when it
// reports the end, the receiver is set back to its own frequency setting and
// the reports resume. A frequency picked on the plot can be sent to a
// receiver. The dialog shows this state and forwards its controls' events.
//
// The scan itself is one exchange of the link (BandScanExchange.h), in one
// explicit state, for the receiver and port of this dialog's Start: Stop,
// the scan's start and end, the restore and close act on that receiver only,
// whatever row is ticked meanwhile. Closing during a scan ends the scan,
// restores the receiver, waits the gap and sends the report lists; these
// frames go out after the window has gone.
//
// Timers (UI thread): 2 every 30 ms takes points and replies. The second
// before the band scan and the 100 ms gaps before the report lists and the
// set-frequency frame are steps of the link's sequences, held on the wire.

#include "app/DeviceTables.h"
#include "scan/BandScanExchange.h"
#include "scan/PlotModel.h"
#include "scan/SweepDialogModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SingleBandSetupModel : public SweepDialogModel {
public:
    static constexpr UINT TIMER_TICK = 2;
    static constexpr UINT TICK_MS = 30;
    static constexpr int STEP_ENTRY = 2;  // "150", the hidden selector's choice

    struct ReceiverRow {
        int rxid = 0;
        std::string name;
        bool ticked = false;
    };
    using RestoreSet = BandScanExchange::RestoreSet;

    SingleBandSetupModel(ISweepDialogHost& host, LinkExchanges& exchanges, PlotModel& plot);
    ~SingleBandSetupModel() override;

    static const std::vector<std::string>& StepEntries();
    // Plotted level (0 to 100 on the -10 to 90 axis) of a point's two readings.
    static float PointLevel(int readingA, int readingB);
    // The restore set of a receiver's status record.
    static RestoreSet RestoreSetOf(const ChannelStatus& record);
    // "%02d:%02d" of whole minutes and remaining seconds.
    static std::string ElapsedText(std::int64_t seconds);

    // Dialog initialisation: bands, receivers, the tick timer.
    void Initialize();
    // The dialog ends: a receiver still scanning is set back, the reports resume.
    void Close();

    // The operator ticks (ticked true) or unticks a row of the receiver list.
    void SetTicked(int row, bool ticked);
    // Refused with "Cannot connect!" while the link takes no new exchange
    // (it closes, or is down): nothing is sent and Start stays enabled.
    void OnStart();
    void OnStop();
    void OnPlotSetFrequency(int frequencyKHz);

    const std::vector<ReceiverRow>& Receivers() const { return m_receivers; }
    const std::vector<std::string>& Bands() const { return m_bands; }
    int SelectedBand() const { return m_selectedBand; }
    const std::vector<std::string>& FromEntries() const { return m_from; }
    const std::vector<std::string>& ToEntries() const { return m_to; }
    const std::string& Elapsed() const { return m_elapsed; }
    bool StartEnabled() const { return m_startEnabled; }
    bool StopEnabled() const { return m_stopEnabled; }
    bool Scanning() const { return m_scanning; }
    // The scan's exchange: Idle before the first Start and after the last one ended.
    BandScanExchange::State ScanState() const {
        return m_scan ? m_scan->CurrentState() : BandScanExchange::State::Idle;
    }

private:
    std::optional<int> FirstTickedRxid() const;
    void ShowBandOf(int rxid);
    void TakeReplies() override;
    void TakePoints(int rxid);
    void TakeScanStart();
    void TakeScanEnd();
    void TakeConfirmations();
    void NoteScanSent();

    PlotModel& m_plot;

    std::vector<ReceiverRow> m_receivers;
    std::vector<std::string> m_bands;
    int m_selectedBand = 0;
    std::vector<std::string> m_from{"0"}, m_to{"0"};
    std::string m_elapsed = "00:00";
    bool m_startEnabled = true, m_stopEnabled = false;

    bool m_scanning = false;                 // the receiver accepted the scan
    std::shared_ptr<BandScanExchange> m_scan;  // the scan of this dialog's last Start
    bool m_scanSentSeen = false;             // the model has taken the band scan's departure
    std::int64_t m_startSeconds = 0;
    bool m_started = false;                  // Start was pressed at least once
    std::vector<std::pair<int, int>> m_readings;  // reused drain buffer
    std::vector<double> m_pointFrequencies;
};
