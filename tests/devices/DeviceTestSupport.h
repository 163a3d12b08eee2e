#pragma once
// Shared by the device dialog tests: a database with a small band catalogue,
// empty shared tables, and message boxes recorded.

#include "app/BandCatalog.h"
#include "app/DeviceDatabase.h"
#include "app/DeviceTables.h"
#include "tests/app/TestDatabase.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace devtest {

// Band A (1) 470-510 MHz: group A01 with three channels, A02 with two.
// Band B (2) 510-550 MHz: group B01 with one channel. Band C (3) 550-590 MHz
// has no groups.
inline constexpr const char* kCatalogue =
    "insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values (1, 'A', 470, 510, 475, 505);"
    "insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values (2, 'B', 510, 550, 515, 545);"
    "insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values (3, 'C', 550, 590, 555, 585);"
    "insert into Group1 (BandID, GroupID, Channel, Frequency) values ('A', 'GROUPA01', 1, 470.100);"
    "insert into Group1 (BandID, GroupID, Channel, Frequency) values ('A', 'GROUPA01', 2, 470.200);"
    "insert into Group1 (BandID, GroupID, Channel, Frequency) values ('A', 'GROUPA01', 3, 470.300);"
    "insert into Group1 (BandID, GroupID, Channel, Frequency) values ('A', 'GROUPA02', 1, 471.000);"
    "insert into Group1 (BandID, GroupID, Channel, Frequency) values ('A', 'GROUPA02', 2, 471.500);"
    "insert into Group1 (BandID, GroupID, Channel, Frequency) values ('B', 'GROUPB01', 1, 511.000);";

struct Row {
    int serialId;
    int id;
    std::string name = "Mic";
    std::string band = "A";
    int typeId = 0;
    int port = 0;
};

inline void ResetSharedTables() {
    SharedTablesLock lock;
    for (DeviceEntry& entry : g_deviceTable) {
        entry = DeviceEntry{};
        entry.id = -1;
    }
    g_deviceCount = 0;
    for (ChannelStatus& status : g_linkData.status) status = ChannelStatus{};
    for (ChannelStatus& status : g_linkData.status) status.rxid = -1;
    g_onlineReceivers.Reset();
    g_sweepSettings = SweepSettings{};
}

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

class DeviceDatabaseFixture : public testing::Test {
protected:
    void SetUp() override {
        g_database.SetFilePath(m_file.path());
        ASSERT_TRUE(g_database.Open());
        m_file.Run(kCatalogue);
        LoadBandCatalog();
        ResetSharedTables();
    }
    void TearDown() override {
        ResetSharedTables();
        g_database.Close();
    }

    void AddRows(std::initializer_list<Row> rows) {
        std::ostringstream sql;
        for (const Row& row : rows) {
            sql << "insert into Device1 (SerialID, ID, Name, BandID, TypeID, Port) values (" << row.serialId << ", "
                << row.id << ", '" << row.name << "', '" << row.band << "', " << row.typeId << ", " << row.port
                << ");";
        }
        m_file.Run(sql.str());
    }

    // Every ID 0..63 has a row.
    void FillAllIds() {
        std::ostringstream sql;
        for (int id = 0; id < RXID_LIMIT; ++id) {
            sql << "insert into Device1 (SerialID, ID, Name, BandID) values (" << id + 1 << ", " << id
                << ", 'Mic', 'A');";
        }
        m_file.Run(sql.str());
    }

    // The unit has answered the hello.
    static void SetUnitAnswered(bool answered) {
        SharedTablesLock lock;
        g_sweepSettings.unitAnswered = answered ? 1 : 0;
    }

    testdb::TempDatabase m_file;
    testdb::BoxRecorder m_boxes;
};

}  // namespace devtest
