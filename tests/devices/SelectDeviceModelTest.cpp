// Which receivers the Select Device dialog offers for a frequency.

#include "devices/SelectDeviceModel.h"
#include "tests/devices/DeviceDatabaseFixture.h"

namespace {

TEST(SelectDeviceRounding, OneKilohertzBelowAGridPointMovesUpEverythingElseDown) {
    // The grid is 25 kHz. A value one below a grid point rounds up to it (600024 to 600025, 600049
    // to 600050), and any other value rounds down (600048 to 600025, 600023 to 600000).
    const std::pair<int, int> cases[] = {
        {600024, 600025}, {600000, 600000}, {600023, 600000}, {600025, 600025}, {600049, 600050},
        {600048, 600025}, {470001, 470000}, {24, 25},         {0, 0},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RoundToChannelGrid(in), out) << in;
}

TEST(SelectDeviceItem, TheIdIsWhatStandsBeforeTheFirstColon) {
    EXPECT_EQ(DeviceIdOfItem("3:VOCAL1"), 3);
    EXPECT_EQ(DeviceIdOfItem("12:A:B"), 12);
    EXPECT_EQ(DeviceIdOfItem("63:"), 63);
    // The no-device item has no id before a colon, so it gives no value.
    EXPECT_EQ(DeviceIdOfItem(kNoDeviceItem), std::nullopt);
}

class SelectDeviceTest : public devtest::DeviceDatabaseFixture {
protected:
    // A receiver in the device table; answered ones report band `bandNo` from status record `slot`.
    static void AddReceiver(int id, const std::string& name, bool answered, int bandNo, int slot) {
        SharedTablesLock lock;
        // Appends after the entries already in the table, so receivers are listed in the order
        // they were added.
        DeviceEntry& entry = g_deviceTable[g_deviceCount++];
        entry.id = id;
        entry.name = name;
        entry.answered = answered ? 1 : 0;
        if (slot >= 0) {
            g_linkData.status[slot].rxid = id;
            g_linkData.status[slot].bandNo = bandNo;
        }
    }
};

TEST_F(SelectDeviceTest, BandLimitsAreInclusive) {
    AddReceiver(3, "VOCAL1", true, 1, 3);  // band A: 470..510 MHz
    // Both band edges are offered, 469999 counts because it rounds up to 470000, and 469975 and
    // 510025 fall outside.
    const std::pair<int, bool> cases[] = {
        {470000, true}, {509999, true},  {510000, true}, {469975, false},
        {510025, false}, {469999, true},  // rounds up to 470.000
        {490012, true},
    };
    for (const auto& [khz, offered] : cases) {
        const std::vector<std::string> expected =
            offered ? std::vector<std::string>{"3:VOCAL1"} : std::vector<std::string>{kNoDeviceItem};
        EXPECT_EQ(SelectableDeviceItems(RoundToChannelGrid(khz)), expected) << khz;
    }
}

TEST_F(SelectDeviceTest, OnlyAnsweredReceiversWithAReportedBandAreOffered) {
    AddReceiver(1, "One", true, 1, 1);
    AddReceiver(2, "Two", false, 1, 2);     // never answered
    AddReceiver(4, "Four", true, 2, 4);     // band B
    AddReceiver(5, "Five", true, 1, -1);    // no status record: band unknown
    AddReceiver(6, "Six:Mix", true, 1, 6);
    // Items keep table order. "Six:Mix" keeps its colon, since the id is only what comes before
    // the first colon.
    EXPECT_EQ(SelectableDeviceItems(480000), (std::vector<std::string>{"1:One", "6:Six:Mix"}));
    EXPECT_EQ(SelectableDeviceItems(520000), (std::vector<std::string>{"4:Four"}));
    EXPECT_EQ(SelectableDeviceItems(700000), (std::vector<std::string>{kNoDeviceItem}));
}

TEST_F(SelectDeviceTest, TheLastStatusRecordOfTheRxidGivesTheBand) {
    AddReceiver(7, "Seven", true, 2, 7);
    {
        SharedTablesLock lock;
        // This record for rxid 7 comes after slot 7, so its band 1 overrides band 2 and 520 MHz is
        // no longer offered.
        g_linkData.status[40].rxid = 7;
        g_linkData.status[40].bandNo = 1;
    }
    EXPECT_EQ(SelectableDeviceItems(480000), (std::vector<std::string>{"7:Seven"}));
    EXPECT_EQ(SelectableDeviceItems(520000), (std::vector<std::string>{kNoDeviceItem}));
}

TEST_F(SelectDeviceTest, TwoBandsWithTheSameNumberThatCoverTheFrequencyListTheReceiverTwice) {
    // Gives band B the number 1 and stretches band A to 520 MHz, then reloads the catalog. At 515
    // MHz both bands match number 1, so the receiver is listed twice.
    m_file.Run("update Band1 set NO1=1 where BandID='B'; update Band1 set FR2=520 where BandID='A';");
    LoadBandCatalog();
    AddReceiver(2, "Two", true, 1, 2);
    EXPECT_EQ(SelectableDeviceItems(515000), (std::vector<std::string>{"2:Two", "2:Two"}));
}

}  // namespace
