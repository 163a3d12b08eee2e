/*
 * Copies one receiver's status entry into a StripRecord under the shared tables lock. After the
 * lock is released, it adds the band's name and the group's name, looked up by the band number
 * copied out.
 */
#include "devices/StripRecord.h"

#include "app/BandCatalog.h"
#include "app/DeviceTables.h"
#include "link/LinkFlags.h"

#include <algorithm>

namespace {

// The band table's last entry with the band number wins.
std::string LastBandName(int bandNo) {
    std::string name;
    for (const BandEntry& entry : g_bandTable) {
        if (entry.NO1 == bandNo) name = entry.BandID;
    }
    return name;
}

}  // namespace

StripRecord ReadStripRecord(int rxid) {
    StripRecord record;
    // Read before the RXID check, so even the empty record of an invalid RXID carries the link
    // state.
    record.linkUp = g_linkUp;
    if (!IsValidRxid(rxid)) return record;
    int bandNo = 0;
    {
        SharedTablesLock lock;
        const ChannelStatus& status = g_linkData.status[rxid];
        bandNo = status.bandNo;
        record.rf1Level = status.rf1Level;
        record.rf2Level = status.rf2Level;
        record.afLevel = status.afLevel;
        record.battery = status.battery;
        record.mode = status.mode;
        record.channel = status.channel;
        record.squelch = status.squelch;
        record.volume = status.volume;
        record.model = status.typeId;
        record.rxLock = status.rxLock;
        record.group = status.group;
        std::copy(std::begin(status.rfThresholds), std::end(status.rfThresholds), record.rfThresholds);
        std::copy(std::begin(status.afThresholds), std::end(status.afThresholds), record.afThresholds);
        record.antennaA = status.antennaA != 0;
        record.antennaB = status.antennaB != 0;
        record.warning = status.statusBit != 0;
        record.batteryAlarm = status.batteryAlarm != 0;
        // A receiver whose status says online still shows offline when the link was down at the
        // read above.
        record.online = status.online != 0 && record.linkUp;
        // Not indexed by RXID, so records read at the same moment all share this value.
        record.unitAnswered = g_sweepSettings.unitAnswered != 0;
        record.name = status.name;
        record.frequencyKhz = status.frequencyKhz;
    }
    // The band tables are read-only once loaded: no lock needed.
    record.groupName = FindGroupName(bandNo, record.group).value_or("");
    record.bandName = LastBandName(bandNo);
    return record;
}
