#pragma once
// Shared by the sweep dialog model tests: a scripted host (the receiver the
// operator chooses, strip colours, refresh count), frame bodies without their
// CRC, and online receivers in the status records.

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "scan/ISweepDialogHost.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDatabase.h"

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

// A database with two bands above 100 and receivers in them, open through
// the program's connection with the band table loaded, for a scope. With
// the shipped catalogue, the receivers are in its bands A (101) and B (102).
class BandDatabase {
public:
    enum class Bands { Fixture, Shipped };

    explicit BandDatabase(Bands bands = Bands::Fixture) : m_previousPath(g_database.FilePath()) {
        if (bands == Bands::Shipped) {
            m_file.AddDefaultCatalogue();
            m_file.Run("insert into Device1 (ID, Name, BandID, Port) values (4, 'MIC4', 'A', 0), "
                       "(5, 'VOX5', 'A', 0), (6, 'VOX6', 'B', 1);");
        } else {
            m_file.Run("insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values "
                       "(101, 'UHF-A', 470, 510, 480, 500), (102, 'UHF-B', 510, 550.5, 520, 540), "
                       "(3, 'LOW', 200, 240, 210, 230);"
                       "insert into Device1 (ID, Name, BandID, Port) values (4, 'MIC4', 'UHF-A', 0), "
                       "(5, 'VOX5', 'UHF-A', 0), (6, 'VOX6', 'UHF-B', 1);");
        }
        g_database.SetFilePath(m_file.path());
        g_database.Open();
        LoadBandCatalog();
    }
    ~BandDatabase() {
        g_database.Close();
        for (BandEntry& band : g_bandTable) band = BandEntry{};
        g_database.SetFilePath(m_previousPath);
    }
    BandDatabase(const BandDatabase&) = delete;
    BandDatabase& operator=(const BandDatabase&) = delete;

private:
    testsupport::TempDatabase m_file;
    std::string m_previousPath;
};

}  // namespace scantest
