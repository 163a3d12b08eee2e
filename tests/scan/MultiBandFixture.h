#pragma once
// Shared by the Multi Band Setup tests: the database and tables of the link
// tests plus the sweep state, and helpers that put receivers online and a
// sweep into the scan buffer. The scripted host is the sweep dialogs' one.

#include "app/SweepSnapshot.h"
#include "link/CommandFrames.h"
#include "plan/PlanFlags.h"
#include "plan/PlanResult.h"
#include "scan/MultiBandSetupModel.h"
#include "tests/support/LinkControlFixture.h"
#include "tests/scan/ScriptedHost.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tests/support/RecordingTransport.h"

#include <vector>

namespace scantest {

struct OnlineReceiver {
    int rxid = 0;
    int port = 0;
    int bandNo = 1;
    float frequencyKhz = 470000.0f;
    std::string name = "MIC";
};

class MultiBandFixture : public linktest::LinkControlFixture {
protected:
    // An answered device-table entry, an online status record and an online-list slot.
    static void PutOnline(const OnlineReceiver& receiver) {
        scantest::PutOnline(receiver.rxid, receiver.frequencyKhz, receiver.port, receiver.name);
        SharedTablesLock lock;
        g_linkData.status[receiver.rxid].bandNo = receiver.bandNo;
    }

    // What the reply decoder stores for a sweep frame: levels over ascending frequencies.
    static void StoreSweep(const std::vector<int>& levels, double firstMHz, double stepMHz) {
        SharedTablesLock lock;
        ScanBuffer& scan = g_linkData.scan;
        scan.pointCount = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            scan.pointLevel[i] = levels[i];
            scan.pointFrequency[i] = firstMHz + stepMHz * static_cast<double>(i);
            ++scan.pointCount;
        }
        scan.markerPointIndex = 7;
        scan.markerFrequencyKHz = 470700;
        scan.markerLevel = 95;
    }

    void AddBand(int number, const std::string& id, double low, double high) {
        m_rows.Bands({{number, id, low, high, 0, 0}});
        LoadBandCatalog();
    }

    std::vector<std::string> StandardBoxes() { return BoxTexts(platform::MessageBoxKind::Standard); }
    std::vector<std::string> SkinnedBoxes() { return BoxTexts(platform::MessageBoxKind::Skinned); }
};

}  // namespace scantest
