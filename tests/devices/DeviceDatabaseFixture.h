#pragma once
// Shared by the device dialog tests: a database with a small band catalogue,
// the shared state reset, and message boxes recorded.

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace devtest {

struct Row {
    int serialId;
    int id;
    std::string name = "Mic";
    std::string band = "A";
    int typeId = 0;
    int port = 0;
};

// A receiver in the device table that has answered the status poll, and its
// status record (indexed by its ID), both in band bandNo.
inline ChannelStatus& AddAnsweredReceiver(int id, const std::string& name, int bandNo, int port = 0) {
    SharedTablesLock lock;
    DeviceEntry& entry = g_deviceTable[g_deviceCount++];
    entry.id = id;
    entry.name = name;
    entry.bandNo = bandNo;
    entry.port = port;
    entry.answered = 1;
    ChannelStatus& status = g_linkData.status[id];
    status.rxid = id;
    status.bandNo = bandNo;
    return status;
}

// Band A (1) 470-510 MHz: group A01 with three channels, A02 with two.
// Band B (2) 510-550 MHz: group B01 with one channel. Band C (3) 550-590 MHz
// has no groups.
class DeviceDatabaseFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        AddCatalogue();
        LoadBandCatalog();
    }

    virtual void AddCatalogue() {
        m_rows.Bands({{1, "A", 470, 510, 475, 505}, {2, "B", 510, 550, 515, 545}, {3, "C", 550, 590, 555, 585}});
        m_rows.Channels({{"A", "GROUPA01", 1, 470.100},
                         {"A", "GROUPA01", 2, 470.200},
                         {"A", "GROUPA01", 3, 470.300},
                         {"A", "GROUPA02", 1, 471.000},
                         {"A", "GROUPA02", 2, 471.500},
                         {"B", "GROUPB01", 1, 511.000}});
    }

    void AddRows(std::initializer_list<Row> rows) {
        std::vector<testsupport::DeviceRow> devices;
        for (const Row& row : rows) devices.emplace_back(row.serialId, row.id, row.name, row.band, row.port, row.typeId);
        m_rows.Devices(devices);
    }

    // Every ID 0..63 has a row.
    void FillAllIds() {
        std::vector<testsupport::DeviceRow> devices;
        for (int id = 0; id < RXID_LIMIT; ++id) devices.emplace_back(id + 1, id, "Mic", "A");
        m_rows.Devices(devices);
    }

    // The unit has answered the hello.
    static void SetUnitAnswered(bool answered) {
        SharedTablesLock lock;
        g_sweepSettings.unitAnswered = answered ? 1 : 0;
    }

    testsupport::SharedStateReset m_sharedState;
    testsupport::TempDatabase m_file;
    testsupport::DatabaseRows m_rows{m_file.path()};
    testsupport::MessageBoxRecorder m_boxes;
};

// The bands and groups the program ships with: band A (101) 470-510 MHz and
// band B (102) 510-550 MHz among them, each with groups 01 to 12.
class DefaultDatabaseFixture : public DeviceDatabaseFixture {
protected:
    static constexpr int kBandA = 101;
    static constexpr int kBandB = 102;

    void AddCatalogue() override { m_file.AddDefaultCatalogue(); }
};

}  // namespace devtest
