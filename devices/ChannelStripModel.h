#pragma once
// The state of one channel strip, kept apart from its window: the texts of
// its value labels, the lit cells of its four meters, the colours of the
// antenna and battery labels, its three indicators and its colour. The strip
// operations change it from a receiver's record; the strip widget paints it.
// It holds a fixed set of values, whatever the number of refreshes.

#include "devices/StripRecord.h"
#include "ui/ColorRef.h"

#include <optional>
#include <string>

struct StripView {
    std::string id = "01";
    std::string group = "A01";
    std::string channel = "16";
    std::string band = "A";
    std::string squelch = "20dB";
    std::string volume = "10dB";
    std::string name = "ZM-70A";
    std::string frequency = "700.950";
    int afCells = 7;         // every cell lit until the strip is first shown
    int batteryCells = 4;
    int rfCellsA = 6;
    int rfCellsB = 6;
    bool antennaAGreen = false;
    bool antennaBGreen = false;
    bool batteryFlashing = false;
    bool warningOn = false;
    bool lockOn = false;
    bool onlineOn = false;
    bool volumeShown = true;
    COLORREF colour = 0;

    bool operator==(const StripView&) const = default;
};

class ChannelStripModel {
public:
    explicit ChannelStripModel(int index);

    const StripView& View() const { return m_view; }

    // The strip is shown for a device: its ID, its colour (the stored one, or
    // the one it has), meters off, then the full refresh when the receiver is
    // online and the cleared status otherwise.
    void Show(int deviceId, const StripRecord& record, std::optional<COLORREF> storedColour);

    // Each returns true when what the strip shows changed. A level or full
    // refresh from a record read while the link was down lights nothing: it
    // leaves every meter, antenna letter and lamp dark.
    bool SetMeter1(int cells);  // audio
    bool SetMeter2(int cells);  // battery
    bool SetMeter3(int cells);  // RF A
    bool SetMeter4(int cells);  // RF B
    bool RefreshLevels(const StripRecord& own, const StripRecord& levels);
    bool RefreshAll(int deviceId, const StripRecord& record);
    bool RefreshIndicator(const StripRecord& record);
    bool UpdateNameLabel(const StripRecord& record);
    bool UpdateIdLabel(int deviceId);
    bool ResetMeters(const StripRecord& record);
    bool ClearStatus(int deviceId, const StripRecord& record);
    bool SetIndicatorOff();
    bool SetColour(COLORREF colour);

private:
    void MetersOff();
    void Darken();
    void ForgetApplied();
    void StopFlashing() { m_view.batteryFlashing = false; }
    void ApplyVolumeVisibility(const StripRecord& record);
    template <typename Change>
    bool Changes(Change change);

    StripView m_view;
    int m_appliedA = 0;
    int m_appliedB = 0;
    int m_appliedBattery = 0;
};
