#pragma once
// Shared by the sweep dialog model tests: a scripted host (the receiver the
// operator chooses, strip colours, refresh count), frame bodies without their
// CRC, and online receivers in the status records.

#include "app/DeviceTables.h"
#include "scan/SweepDialogHost.h"

#include <map>
#include <string>
#include <vector>

namespace scantest {

class ScriptedHost : public ISweepDialogHost {
public:
    std::optional<ChosenReceiver> ChooseReceiver(int frequencyKHz) override {
        askedFrequencies.push_back(frequencyKHz);
        return choice;
    }
    std::optional<std::uint32_t> StripColour(int rxid) override {
        const auto found = colours.find(rxid);
        if (found == colours.end()) return std::nullopt;
        return found->second;
    }
    void ModelChanged() override { ++changes; }

    std::optional<ChosenReceiver> choice;
    std::map<int, std::uint32_t> colours;
    std::vector<int> askedFrequencies;
    int changes = 0;
};

// A frame without its CRC and "#".
inline std::string Body(const std::string& frame) { return frame.size() > 5 ? frame.substr(0, frame.size() - 5) : frame; }

inline std::vector<std::string> Bodies(const std::vector<std::string>& frames) {
    std::vector<std::string> bodies;
    for (const std::string& frame : frames) bodies.push_back(Body(frame));
    return bodies;
}

// A receiver online at a frequency, in the device table on a port.
inline void PutOnline(int rxid, float frequencyKhz, int port = 0, const std::string& name = "MIC") {
    DeviceEntry entry;
    entry.id = rxid;
    entry.port = port;
    entry.name = name;
    AppendDeviceEntry(entry);
    SharedTablesLock lock;
    g_deviceTable[FindDeviceEntry(rxid)].answered = 1;
    ChannelStatus& record = g_linkData.status[rxid];
    record.rxid = rxid;
    record.online = 1;
    record.name = name;
    record.frequencyKhz = frequencyKhz;
    g_onlineReceivers.Append(rxid);
}

}  // namespace scantest
