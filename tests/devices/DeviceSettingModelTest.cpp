// What the Device Setting dialog loads, lists and shows for a receiver.

#include "devices/DeviceSettingModel.h"
#include "link/DeviceTableStore.h"
#include "tests/devices/DeviceDatabaseFixture.h"

namespace {

// Each test starts from the database fixture; AddRows takes Device1 rows whose first two numbers
// are the serial and the RXID, and m_model reads the shared device tables that the tests fill
// under SharedTablesLock.
class DeviceSettingTest : public devtest::DeviceDatabaseFixture {
protected:
    // Adds a receiver named after its RXID (id 5 gives "Rx5"), on band 1 unless told otherwise,
    // and returns its ChannelStatus so a test can set the reported values before Show.
    static ChannelStatus& AnsweredReceiver(int id, int bandNo = 1) {
        return devtest::AddAnsweredReceiver(id, "Rx" + std::to_string(id), bandNo);
    }

    // A missing view fails the test but still returns a default DeviceView, so the caller's later
    // expectations run instead of value() throwing.
    DeviceView Show(int id) {
        m_model.Select(id);
        const std::optional<DeviceView> view = m_model.ShowDevice();
        EXPECT_TRUE(view.has_value());
        return view.value_or(DeviceView{});
    }

    DeviceSettingModel m_model;
};

TEST_F(DeviceSettingTest, BeforeTheHelloTheTableIsLoadedFromDevice1ByIdWithTheBandsLowerLimit) {
    AddRows({{1, 9, "Nine", "B", 1, 1}, {2, 4, "Four", "A"}, {3, 6, "Six", "Z"}});
    {
        SharedTablesLock lock;
        // Slot 5 holds a stale id 0; after Load every slot from 3 up must read -1, so Load
        // rewrites the whole table, not just the rows it fills.
        g_deviceTable[5].id = 0;  // left over: must not read as receiver 0
    }
    m_model.Load();
    EXPECT_FALSE(m_model.LinkLoaded());
    const std::vector<DeviceListRow> rows = m_model.ListRows();
    ASSERT_EQ(rows.size(), 3u);
    // Rows come out ordered by RXID (4, 6, 9), not in the order they were added; band A lists its
    // lower limit 470.000 and band B 510.000.
    EXPECT_EQ(rows[0].id, 4);
    EXPECT_EQ(rows[0].frequency, "470.000");
    EXPECT_EQ(rows[0].name, "Four");
    EXPECT_EQ(rows[0].band, "A");
    EXPECT_EQ(rows[1].id, 6);
    EXPECT_EQ(rows[1].frequency, "");  // band Z is unknown
    EXPECT_EQ(rows[1].band, "");
    EXPECT_EQ(rows[2].id, 9);
    EXPECT_EQ(rows[2].frequency, "510.000");
    SharedTablesLock lock;
    // Index 1 is receiver 6 after sorting, and its unknown band Z is stored as NO_BAND.
    EXPECT_EQ(g_deviceTable[1].bandNo, NO_BAND);
    for (int i = 3; i < DEVICE_TABLE_SIZE; ++i) EXPECT_EQ(g_deviceTable[i].id, -1) << i;
}

// Once the unit has answered, Load keeps the link's table: Device1's receiver 9 is not listed, and
// the silent receiver 8 falls back to its band's lower limit.
TEST_F(DeviceSettingTest, AfterTheHelloTheTableStaysAndReportedFrequenciesAreListed) {
    AddRows({{1, 9}});
    SetUnitAnswered(true);
    // Reported kilohertz become megahertz with three decimals: 480125 kHz lists as "480.125".
    AnsweredReceiver(3).frequencyKhz = 480125.0f;
    {
        SharedTablesLock lock;
        DeviceEntry& silent = g_deviceTable[g_deviceCount++];
        silent.id = 8;
        silent.bandNo = 2;
    }
    m_model.Load();
    EXPECT_TRUE(m_model.LinkLoaded());
    const std::vector<DeviceListRow> rows = m_model.ListRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 3);
    EXPECT_EQ(rows[0].frequency, "480.125");
    EXPECT_EQ(rows[1].id, 8);
    EXPECT_EQ(rows[1].frequency, "510.000");
}

// The unanswered receiver is in channel mode, group A01, channel 01; its frequency of 470.1 is
// that channel's catalogue value, not the band's lower limit.
TEST_F(DeviceSettingTest, AReceiverThatHasNotAnsweredShowsItsStoredValuesInChannelMode) {
    AddRows({{1, 12, "Guitar", "A", 0, 1}});
    m_model.Load();
    const DeviceView view = Show(12);
    EXPECT_EQ(view.rxidIndex, 12);
    EXPECT_EQ(view.name, "Guitar");
    EXPECT_EQ(view.band.items, std::vector<std::string>{"A"});
    EXPECT_EQ(view.band.index, 0);
    EXPECT_EQ(view.frequencyRangeMHz, (std::pair<double, double>(470.0, 510.0)));
    EXPECT_EQ(view.portIndex, 1);
    EXPECT_FALSE(view.rxLock);
    EXPECT_FALSE(view.txLock);
    EXPECT_EQ(view.modeIndex, 0);
    EXPECT_EQ(view.squelchIndex, 0);
    EXPECT_EQ(view.groups.items, (std::vector<std::string>{"A01", "A02"}));
    EXPECT_EQ(view.groups.index, 0);
    EXPECT_EQ(view.channels.items, (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(view.channels.index, 0);
    EXPECT_DOUBLE_EQ(view.frequencyMHz.value_or(0), 470.1);
    EXPECT_TRUE(view.groupAndChannelEnabled);
    EXPECT_FALSE(view.frequencyEnabled);
}

// Reported group and channel are 1-based and the indexes 0-based: group 2, channel 2 gives indexes
// 1 and 1, and group A02 has two channels where A01 has three.
TEST_F(DeviceSettingTest, AnAnsweredReceiverShowsWhatItReported) {
    ChannelStatus& status = AnsweredReceiver(5);
    status.group = 2;
    status.channel = 2;
    status.squelch = 4;
    status.rxLock = 1;
    status.frequencyKhz = 471500.0f;
    SetUnitAnswered(true);
    m_model.Load();
    const DeviceView view = Show(5);
    EXPECT_TRUE(view.rxLock);
    EXPECT_FALSE(view.txLock);
    EXPECT_EQ(view.squelchIndex, 4);
    EXPECT_EQ(view.groups.index, 1);
    EXPECT_EQ(view.channels.items, (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(view.channels.index, 1);
    EXPECT_DOUBLE_EQ(view.frequencyMHz.value_or(0), 471.5);
}

// Values at and past the ends of every selector: each index is clamped into
// its list; an empty list selects nothing.
TEST_F(DeviceSettingTest, IndexesFromARecordAreClampedIntoTheirLists) {
    struct Case {
        const char* what;
        int mode, squelch, group, channel, port, rxid;
        int modeIndex, squelchIndex, groupIndex, channelIndex, portIndex, rxidIndex;
    };
    // The squelch list has 11 items, so 15 clamps to index 10. In TUNE (mode 1) the channel index
    // reads 0. In channel mode, channel 9 of group 1 clamps to index 2, the last of A01's three
    // channels.
    const Case cases[] = {
        {"lowest", 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0},
        {"highest", 1, 10, 2, 2, 1, 63, /**/ 1, 10, 1, 0, 1, 63},
        {"past the ends", 5, 15, 9, 9, 7, 63, /**/ 1, 10, 1, 0, 1, 63},
        {"channel mode past the channels", 0, 15, 1, 9, 0, 1, /**/ 0, 10, 0, 2, 0, 1},
        {"negative", -1, -2, -3, -4, -5, 2, /**/ 0, 0, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting per case puts the receiver at g_deviceTable[0], the slot the port write
        // targets; the catalogue is loaded again after the reset.
        testsupport::ResetSharedTables();
        LoadBandCatalog();
        ChannelStatus& status = AnsweredReceiver(c.rxid);
        status.mode = c.mode;
        status.squelch = c.squelch;
        status.group = c.group;
        status.channel = c.channel;
        {
            SharedTablesLock lock;
            g_deviceTable[0].port = c.port;
        }
        const DeviceView view = Show(c.rxid);
        EXPECT_EQ(view.modeIndex, c.modeIndex);
        EXPECT_EQ(view.squelchIndex, c.squelchIndex);
        EXPECT_EQ(view.groups.index, c.groupIndex);
        EXPECT_EQ(view.channels.index, c.channelIndex);
        EXPECT_EQ(view.portIndex, c.portIndex);
        EXPECT_EQ(view.rxidIndex, c.rxidIndex);
        // Mode 5 shows as TUNE and behaves as it: frequency editable.
        EXPECT_EQ(view.frequencyEnabled, c.modeIndex == 1);
    }
}

// Band 3 (C) has no groups, so both lists are empty with index -1. Band 9 has no entry, so the
// band list is empty and no range is sent. Both receivers still show their reported frequency.
TEST_F(DeviceSettingTest, ABandWithoutCatalogueOrBandEntryLeavesTheListsEmpty) {
    AnsweredReceiver(1, 3).frequencyKhz = 560000.0f;  // band C: no groups
    AnsweredReceiver(2, 9).frequencyKhz = 600000.0f;  // no such band
    DeviceView view = Show(1);
    EXPECT_EQ(view.band.items, std::vector<std::string>{"C"});
    EXPECT_TRUE(view.groups.items.empty());
    EXPECT_EQ(view.groups.index, -1);
    EXPECT_TRUE(view.channels.items.empty());
    EXPECT_EQ(view.channels.index, -1);
    EXPECT_DOUBLE_EQ(view.frequencyMHz.value_or(0), 560.0);

    view = Show(2);
    EXPECT_TRUE(view.band.items.empty());
    EXPECT_EQ(view.band.index, -1);
    EXPECT_FALSE(view.frequencyRangeMHz.has_value());  // the edit keeps its range
    EXPECT_DOUBLE_EQ(view.frequencyMHz.value_or(0), 600.0);
}

// In TUNE the reported frequency shows only while the receiver is online; offline, the view falls
// back to the catalogue's first channel.
TEST_F(DeviceSettingTest, DirectFrequencyShowsTheReportedFrequencyOnlyWhileOnline) {
    ChannelStatus& status = AnsweredReceiver(4);
    status.mode = 1;
    status.frequencyKhz = 492025.0f;
    status.online = 1;
    DeviceView view = Show(4);
    EXPECT_FALSE(view.groupAndChannelEnabled);
    EXPECT_TRUE(view.frequencyEnabled);
    EXPECT_DOUBLE_EQ(view.frequencyMHz.value_or(0), 492.025);

    status.online = 0;
    view = Show(4);
    EXPECT_DOUBLE_EQ(view.frequencyMHz.value_or(0), 470.1);  // group 1, channel 1 of the catalogue
}

TEST_F(DeviceSettingTest, SelectorChangesFollowTheShownBand) {
    ChannelStatus& status = AnsweredReceiver(6);
    status.online = 1;
    status.group = 2;
    status.channel = 2;
    status.frequencyKhz = 488000.0f;
    Show(6);

    // ChannelFrequency takes 0-based group and channel indexes: (0, 2) is A01's third channel at
    // 470.3, (0, 3) is past its three channels, and group 5 does not exist.
    EXPECT_DOUBLE_EQ(m_model.ChannelFrequency(0, 2).value_or(0), 470.3);
    EXPECT_FALSE(m_model.ChannelFrequency(0, 3).has_value());
    EXPECT_FALSE(m_model.ChannelFrequency(5, 0).has_value());

    const std::optional<ChannelView> group = m_model.GroupChanged(1);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->channels.items, (std::vector<std::string>{"CH01", "CH02"}));
    EXPECT_EQ(group->channels.index, 0);
    EXPECT_DOUBLE_EQ(group->frequencyMHz.value_or(0), 471.0);

    // TUNE and back, several times: one item per channel of the group.
    for (int round = 0; round < 3; ++round) {
        const std::optional<ModeView> tune = m_model.ModeChanged(1);
        ASSERT_TRUE(tune);
        EXPECT_FALSE(tune->groupAndChannelEnabled);
        EXPECT_TRUE(tune->frequencyEnabled);
        EXPECT_FALSE(tune->channelItems.has_value());
        EXPECT_DOUBLE_EQ(tune->frequencyMHz.value_or(0), 488.0);

        const std::optional<ModeView> channel = m_model.ModeChanged(0);
        ASSERT_TRUE(channel);
        EXPECT_TRUE(channel->groupAndChannelEnabled);
        EXPECT_EQ(channel->groupIndex, 1);
        EXPECT_EQ(channel->channelItems, (std::vector<std::string>{"CH01", "CH02"}));
        EXPECT_EQ(channel->channelIndex, 1);
        EXPECT_DOUBLE_EQ(channel->frequencyMHz.value_or(0), 471.5);
    }

    // An offline receiver in TUNE keeps what the edit shows.
    status.online = 0;
    // ModeChanged(1) is dereferenced directly, because the model's selection from Show(6) is still
    // valid.
    EXPECT_FALSE(m_model.ModeChanged(1)->frequencyMHz.has_value());
}

// Without a selection, or with an RXID that has no entry, nothing is shown. Clearing the selection
// reads back as -1.
TEST_F(DeviceSettingTest, NothingSelectedOrAnIdWithoutEntryShowsNothing) {
    AnsweredReceiver(6);
    EXPECT_FALSE(m_model.ShowDevice().has_value());  // nothing selected yet
    EXPECT_FALSE(m_model.GroupChanged(0).has_value());
    m_model.Select(30);
    EXPECT_FALSE(m_model.ShowDevice().has_value());
    m_model.Select(std::nullopt);
    EXPECT_EQ(m_model.SelectedId(), -1);
}

TEST(DeviceSettingItems, FixedSelectorLists) {
    // The RXIDs run from 0 to 63, which is where the rxid clamp above stops. The squelch steps of
    // 5 up to 50 give the 11 items.
    EXPECT_EQ(RxidItems().size(), 64u);
    EXPECT_EQ(RxidItems().front(), "0");
    EXPECT_EQ(RxidItems().back(), "63");
    EXPECT_EQ(ModeItems(), (std::vector<std::string>{"CHANNEL", "TUNE"}));
    EXPECT_EQ(SquelchItems(),
              (std::vector<std::string>{"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}));
    EXPECT_EQ(PortItems(), (std::vector<std::string>{"PORT 1", "PORT 2"}));
}

}  // namespace
