#pragma once
// What Multi Band Setup and the Spectrum Analyzer share beyond the sweep
// dialogs' common part: the networked unit's sweep that the dialog starts,
// owns and ends, the frames it takes from the scan buffer, the markers of the
// online receivers, and the slider with its readouts over the drawn points.
//
// The sweep belongs to the dialog that started it and keeps a hold on the
// link's "reports stopped" from its start until its stop request has left
// (or the unit ended it); Close (every way the dialog ends) stops a sweep
// still running. The link resumes the reports when the last hold drops.
//
// Timers (UI thread): 1 every 100 ms ticks. The sweep's start ("%K0211",
// then the request 100 ms later on the wire), its changes and its stop run
// as sequences of the link, so no frame of another exchange lands between.

#include "scan/PlotModel.h"
#include "scan/SweepDialogModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class UnitSweepModel : public SweepDialogModel {
public:
    static constexpr UINT TIMER_TICK = 1;
    static constexpr UINT TICK_MS = 100;
    static constexpr float LEVEL_OFFSET_DB = 110.0f;  // a raw level byte shows as level - 110 dB

    struct ReceiverRow {
        std::string id, name, frequency;  // "%d", "%s", "%0.3f" MHz
        bool operator==(const ReceiverRow&) const = default;
    };
    struct SliderView {
        bool visible = false;
        double min = 0.0, max = 100.0;
        double left = 0.0, right = 100.0;
        std::string leftReadout = "0", rightReadout = "0";
    };

    // A marker at an online receiver's frequency, in the opaque ARGB colour of
    // the strip that shows it; the plot's default colour when none does.
    struct StripMarker {
        double frequencyMHz = 0.0;
        std::optional<std::uint32_t> colour;
    };

    // The receivers online now, in RXID order.
    static std::vector<ReceiverRow> OnlineReceivers();
    // The plot's markers replaced by these.
    static void ShowMarkers(PlotModel& plot, const std::vector<StripMarker>& markers);

    const SliderView& Slider() const { return m_slider; }
    // This model started the sweep that runs (or is ending).
    bool OwnsSweep() const { return m_sweepOwned; }

protected:
    struct LevelRange {
        float low = 0.0f, high = 0.0f;
    };
    // One sweep frame as the reply decoder stored it.
    struct SweepFrame {
        std::vector<int> levels;
        std::vector<double> frequencies;  // MHz
        int peakIndex = 0, peakFrequencyKHz = 0, peakLevel = 0;
        bool newRange = false;  // the unit reported another centre or span
        int unitCentreKHz = 0, unitSpanKHz = 0;
    };
    struct SweepPoint {
        double frequencyMHz = 0.0, levelDb = 0.0;
    };
    using PointAt = std::function<SweepPoint(int index)>;
    // The plot's sample window and whole-MHz frequency range for a slider position.
    struct ZoomWindow {
        int first = 0, last = 0;
        int lowMHz = 0, highMHz = 0;
    };

    // The fields of a sweep request as the dialog's settings are now.
    struct SweepRequestFields {
        int level = 0, markerMode = 0, markerIndex = 0, centreKHz = 0, spanKHz = 0;
    };

    UnitSweepModel(ISweepDialogHost& host, LinkExchanges& exchanges);

    virtual SweepRequestFields SweepFields() const = 0;
    // A sweep request through the link, behind what is queued.
    void SendSweepRequest(int start);
    // A sweep request as a sequence step, with the fields of now.
    SequenceRunner::Step SweepRequestStep(int start, int gapAfterMs = 0, std::function<bool()> when = {}) const;

    // The plot's level scale for an attenuation: 90 dB down from 10 - attenuation.
    static LevelRange LevelRangeFor(int attenuation);
    static bool Scanning();
    // The online receivers' markers in RXID order.
    std::vector<StripMarker> StripMarkers();

    // "Cannot connect!" and true while the link is down or closing: a sweep
    // started then would hold the reports with nobody to answer it.
    bool TellLinkUnusable() const;
    // The scanning flag is up before the request leaves, so the first frame
    // that answers it is kept; "%K0211" goes now, the request after its gap.
    void StartUnitSweep();
    // "Cannot Scan." and false while no sweep runs; otherwise the unit is told
    // to stop and the sweep-done flag left for the tick.
    bool StopUnitSweep();
    // The stored frame, taken (point count 0) while scanning; at most
    // maxPoints points. withRangeChange also takes the new-range flag.
    static std::optional<SweepFrame> TakeStoredFrame(int maxPoints, bool withRangeChange);
    // The sweep-done flag taken: the sweep is over and no longer this model's;
    // its hold drops once its stop request, if any, has left.
    bool TakeSweepEnd();
    // Stops a sweep of this model's that still runs; true when it owned one.
    bool EndOwnedSweep();
    // Withdraws the start still on the link and sends the stop request; the
    // sweep's hold drops once that has left.
    void SendStopAfterWithdrawnStart();
    // Timers killed, a waiting pick no longer observed, an owned sweep stopped.
    void CloseSweep();

    // The slider over a finished sweep of count points; hidden without a point.
    void ShowSweptSlider(int count, const PointAt& pointAt);
    // A slider move over count points within the swept start and end; nothing
    // when there is no point or the positions are not numbers.
    std::optional<ZoomWindow> MoveSlider(double left, double right, int count, const PointAt& pointAt,
                                         std::int64_t startKHz, std::int64_t endKHz);

    SliderView m_slider;
    bool m_sweepOwned = false;  // this dialog started the sweep that runs
    SequenceRunner::Id m_sweepStart = 0;  // the start's frames on the link
    LinkExchanges::Hold m_sweepHold;      // the running sweep's hold on the reports
};
