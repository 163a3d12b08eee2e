#pragma once
// Shared by the sweep dialog tests: frame bodies without their CRC, online
// receivers in the status records, and the rows of a database with two bands
// above 100 and receivers in them.

#include "app/DeviceTables.h"
#include "app/SharedTablesLock.h"
#include "tests/support/TempDatabase.h"

#include <string>
#include <vector>

namespace scantest {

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

// Two bands above 100 and one below, and three receivers in the upper two.
inline constexpr const char* kSweepBandRows =
    "insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values "
    "(101, 'UHF-A', 470, 510, 480, 500), (102, 'UHF-B', 510, 550.5, 520, 540), "
    "(3, 'LOW', 200, 240, 210, 230);"
    "insert into Device1 (ID, Name, BandID, Port) values (4, 'MIC4', 'UHF-A', 0), "
    "(5, 'VOX5', 'UHF-A', 0), (6, 'VOX6', 'UHF-B', 1);";

// The shipped catalogue, with the three receivers in its bands A (101) and
// B (102).
inline std::string ShippedSweepBandRows() {
    return testsupport::ReadText(testsupport::SourceRoot() / "res/database/catalogue.sql") +
           "insert into Device1 (ID, Name, BandID, Port) values (4, 'MIC4', 'A', 0), "
           "(5, 'VOX5', 'A', 0), (6, 'VOX6', 'B', 1);";
}

}  // namespace scantest
