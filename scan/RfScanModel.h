#pragma once
// What the RF level recorder does, without a window. Start picks the receiver
// to record and sets its recording flag, so that the receive thread appends
// each of its level reports to the record's histories; Tick (every 20 ms)
// drains those histories into three plot series; Stop ends the recording and
// turns the plot to the recorded history on a time axis in seconds.
//
// The recorder remembers the receiver it records: Stop, the automatic stop on
// a full plot history and closing the recorder (destructor) clear the flag of
// that receiver only, whatever rows are ticked by then. It knows the receiver
// by its serial too, so a recording follows it when the unit moves it to
// another RXID. The histories are
// drained under the shared tables' lock, never read while the receive thread
// writes them. UI thread only.

#include "scan/PlotModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RfScanModel {
public:
    struct Receiver {
        int rxid = 0;
        std::string name;
    };
    struct TickResult {
        bool drained = false;  // samples went into the plot
        bool full = false;     // the plot's history is full: stop now
    };

    explicit RfScanModel(PlotModel& plot) : m_plot(plot) {}
    ~RfScanModel();
    RfScanModel(const RfScanModel&) = delete;
    RfScanModel& operator=(const RfScanModel&) = delete;

    // The receivers of the device table that answered the status poll.
    static std::vector<Receiver> AnsweredReceivers();

    // Plotted RF level (0 to 100 dBuV) of a raw report value 0 to 255.
    static float RfLevelDbuv(int raw);
    // Plotted squelch for a setting 0 to 10; other settings plot rfB instead.
    static float SquelchValue(int setting, float rfB);

    // Empties the plot and clears every recording flag, then records
    // firstTicked when there is one.
    void Start(std::optional<int> firstTicked);
    TickResult Tick();
    // Ends the recording and shows its history; the number of samples
    // recorded, or nothing when no recording was running.
    std::optional<int> Stop();

    std::optional<int> RecordedRxid() const { return m_recorded; }
    int ElapsedSeconds() const { return m_elapsedSeconds; }

private:
    struct Sample {
        int rf1 = 0;
        int rf2 = 0;
    };
    void ClearRecording(int rxid);
    // Takes the recorded receiver's new RXID after a move. Call with the lock held.
    void FollowMove();

    PlotModel& m_plot;
    std::optional<int> m_recorded;
    std::optional<int> m_recordedSerial;  // of its device-table entry
    std::int64_t m_startSeconds = 0;
    int m_elapsedSeconds = 0;
    std::vector<Sample> m_pending;  // reused drain buffer
};
