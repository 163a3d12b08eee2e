/*
 * Keeps a StripView for one strip and changes it from receiver records. Each public operation runs
 * its change inside Changes, which compares the view before and after, so the caller learns
 * whether a repaint is needed. The applied antenna and battery values let RefreshLevels skip
 * values it has already applied. ForgetApplied sets them to -1 so that the next refresh applies
 * afresh.
 */
#include "devices/ChannelStripModel.h"

#include "devices/StripRules.h"

#include <algorithm>

ChannelStripModel::ChannelStripModel(int index) { m_view.colour = DefaultStripColour(index); }

// Nested calls, such as SetMeter2 inside RefreshLevels, also compare, but only the outermost
// result reaches the caller.
template <typename Change>
bool ChannelStripModel::Changes(Change change) {
    const StripView before = m_view;
    change();
    return !(before == m_view);
}

void ChannelStripModel::Show(int deviceId, const StripRecord& record, std::optional<COLORREF> storedColour) {
    m_view.id = DeviceIdText(deviceId);
    if (storedColour) m_view.colour = *storedColour;
    // The applied values are forgotten, so the next RefreshLevels sets antennas and battery afresh
    // for the new device.
    ForgetApplied();
    MetersOff();
    if (record.online) {
        RefreshAll(deviceId, record);
    } else {
        ClearStatus(deviceId, record);
    }
    // This also runs after ClearStatus and after a RefreshAll with the link down, because neither
    // of those sets volume visibility.
    ApplyVolumeVisibility(record);
}

bool ChannelStripModel::SetMeter1(int cells) {
    // Out-of-range counts are clamped: -2 gives 0, and anything above AF_METER_CELLS gives
    // AF_METER_CELLS.
    return Changes([&] { m_view.afCells = std::clamp(cells, 0, AF_METER_CELLS); });
}
bool ChannelStripModel::SetMeter2(int cells) {
    return Changes([&] { m_view.batteryCells = BatteryCellCount(cells); });
}
bool ChannelStripModel::SetMeter3(int cells) {
    return Changes([&] { m_view.rfCellsA = std::clamp(cells, 0, RF_METER_CELLS); });
}
bool ChannelStripModel::SetMeter4(int cells) {
    return Changes([&] { m_view.rfCellsB = std::clamp(cells, 0, RF_METER_CELLS); });
}

void ChannelStripModel::MetersOff() {
    SetMeter1(0);
    SetMeter2(0);
    SetMeter3(0);
    SetMeter4(0);
}

// -1 differs from every antenna value (0 or 1), so the next RefreshLevels repaints both antenna
// labels and, for any battery value other than -1, the battery meter.
void ChannelStripModel::ForgetApplied() { m_appliedA = m_appliedB = m_appliedBattery = -1; }

void ChannelStripModel::ApplyVolumeVisibility(const StripRecord& record) {
    // Until the unit has answered, and for models other than 0 and 1, the volume keeps its
    // visibility.
    if (!record.unitAnswered) return;
    if (record.model == 0) m_view.volumeShown = false;
    if (record.model == 1) m_view.volumeShown = true;
}

void ChannelStripModel::Darken() {
    MetersOff();
    ForgetApplied();
    m_view.antennaAGreen = m_view.antennaBGreen = false;
    StopFlashing();
    m_view.warningOn = m_view.lockOn = m_view.onlineOn = false;
}

bool ChannelStripModel::RefreshLevels(const StripRecord& own, const StripRecord& levels) {
    // With the link down the level values are ignored and the strip goes dark.
    if (!levels.linkUp) return Changes([&] { Darken(); });
    return Changes([&] {
        m_view.group = GroupText(own.mode, own.group, own.groupName, true);
        m_view.channel = ChannelText(own.mode, own.channel);
        m_view.band = BandText(own.bandName);
        m_view.squelch = SquelchText(own.squelch);
        m_view.name = own.name;
        m_view.frequency = FrequencyText(own.frequencyKhz);
        m_view.warningOn = own.warning;

        // An antenna colour is set only when its value differs from the one last applied; for
        // example, A on in two refreshes in a row is applied once.
        if (const int a = levels.antennaA ? 1 : 0; a != m_appliedA) {
            m_view.antennaAGreen = a != 0;
            m_appliedA = a;
        }
        if (const int b = levels.antennaB ? 1 : 0; b != m_appliedB) {
            m_view.antennaBGreen = b != 0;
            m_appliedB = b;
        }
        if (levels.battery != m_appliedBattery) {
            SetMeter2(levels.battery);
            m_appliedBattery = levels.battery;
        }
        // The battery label flashes while the alarm is raised with one bar or none.
        m_view.batteryFlashing = levels.batteryAlarm && levels.battery <= 1;

        // Unlike antennas and battery, the three level meters are recomputed from levels and
        // thresholds on every refresh.
        SetMeter1(AfCellCount(levels.afLevel, levels.afThresholds));
        SetMeter3(RfCellCount(levels.rf1Level, levels.rfThresholds));
        SetMeter4(RfCellCount(levels.rf2Level, levels.rfThresholds));
    });
}

bool ChannelStripModel::RefreshAll(int deviceId, const StripRecord& record) {
    if (!record.linkUp) return Changes([&] { Darken(); });
    return Changes([&] {
        // Meters go off and the applied values are forgotten, so the next RefreshLevels relights
        // them from its own record.
        MetersOff();
        ForgetApplied();
        ApplyVolumeVisibility(record);
        m_view.id = DeviceIdText(deviceId);
        m_view.group = GroupText(record.mode, record.group, record.groupName, false);
        m_view.channel = ChannelText(record.mode, record.channel);
        m_view.band = BandText(record.bandName);
        m_view.squelch = SquelchText(record.squelch);
        m_view.volume = VolumeText(record.model, record.volume);
        m_view.name = record.name;
        m_view.frequency = FrequencyText(record.frequencyKhz);
        m_view.warningOn = record.warning;
        m_view.lockOn = record.rxLock != 0;
        m_view.onlineOn = record.online;
    });
}

bool ChannelStripModel::RefreshIndicator(const StripRecord& record) {
    return Changes([&] { m_view.onlineOn = record.online; });
}

bool ChannelStripModel::UpdateNameLabel(const StripRecord& record) {
    return Changes([&] { m_view.name = record.name; });
}

bool ChannelStripModel::UpdateIdLabel(int deviceId) {
    return Changes([&] { m_view.id = DeviceIdText(deviceId); });
}

bool ChannelStripModel::ResetMeters(const StripRecord& record) {
    return Changes([&] {
        MetersOff();
        ForgetApplied();
        m_view.antennaAGreen = m_view.antennaBGreen = false;
        StopFlashing();
        // Unlike Darken, this leaves the online lamp following the record instead of switching it
        // off.
        m_view.warningOn = m_view.lockOn = false;
        m_view.onlineOn = record.online;
    });
}

bool ChannelStripModel::ClearStatus(int deviceId, const StripRecord& record) {
    return Changes([&] {
        MetersOff();
        m_view.id = DeviceIdText(deviceId);
        // Every value label except the ID shows "--".
        for (std::string* label : {&m_view.group, &m_view.channel, &m_view.band, &m_view.squelch, &m_view.volume,
                                   &m_view.name, &m_view.frequency})
            *label = "--";
        m_view.antennaAGreen = m_view.antennaBGreen = false;
        StopFlashing();
        m_view.warningOn = m_view.lockOn = false;
        m_view.onlineOn = record.online;
    });
}

bool ChannelStripModel::SetIndicatorOff() {
    return Changes([&] { m_view.onlineOn = false; });
}

bool ChannelStripModel::SetColour(COLORREF colour) {
    return Changes([&] { m_view.colour = colour; });
}
