/*
 * Checks the in-memory receiver tables: g_deviceTable with its count g_deviceCount, the online
 * list of unique RXIDs (unused slots hold ONLINE_SLOT_EMPTY), the per-RXID status records in
 * g_linkData and the bounded PortListScratch. Entries are appended, looked up and updated by RXID,
 * and removed with the later entries shifted down; readers look only below the count. The tests
 * also cover what disconnect and link start clear and keep. The last test runs a writer on a
 * second thread, and each access takes SharedTablesLock.
 */
#include "app/DeviceTables.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class DeviceTablesTest : public testing::Test {
protected:
    testsupport::SharedStateReset m_sharedState;

    // Returns the slot index that AppendDeviceEntry gives, or -1 when the table is full.
    static int Add(int rxid, const std::string& name = "", int port = 0) {
        DeviceEntry entry;
        entry.id = rxid;
        entry.name = name;
        entry.port = port;
        entry.answered = 1;  // appending always starts unanswered
        return AppendDeviceEntry(entry);
    }

    // Copies every slot up to RXID_LIMIT, so empty slots appear as ONLINE_SLOT_EMPTY.
    static std::vector<int> OnlineSlots() {
        return std::vector<int>(std::begin(g_onlineReceivers.rxids), std::end(g_onlineReceivers.rxids));
    }
};

TEST_F(DeviceTablesTest, StartsEmptyWithNoStatusRecordOwned) {
    EXPECT_EQ(g_deviceCount, 0);
    EXPECT_EQ(g_onlineReceivers.count, 0u);
    for (const ChannelStatus& status : g_linkData.status) EXPECT_EQ(status.rxid, -1);
    EXPECT_EQ(OnlineSlots(), std::vector<int>(RXID_LIMIT, ONLINE_SLOT_EMPTY));
}

TEST_F(DeviceTablesTest, AppendStopsAtTheTableSize) {
    for (int i = 0; i < DEVICE_TABLE_SIZE; ++i) EXPECT_EQ(Add(i), i);
    EXPECT_EQ(Add(7), -1);
    EXPECT_EQ(g_deviceCount, DEVICE_TABLE_SIZE);
    EXPECT_EQ(CountAnsweredDevices(), 0);
}

TEST_F(DeviceTablesTest, EveryEntryWithTheRxidIsUpdated) {
    Add(4, "A");
    Add(9, "B");
    Add(4, "C");
    // Returns how many entries matched; both entries with RXID 4 are renamed, and the one with
    // RXID 9 is left alone.
    const int updated = ForEachDeviceEntryOf(4, [](DeviceEntry& entry) { entry.name = "NEW"; });
    EXPECT_EQ(updated, 2);
    EXPECT_EQ(g_deviceTable[0].name, "NEW");
    EXPECT_EQ(g_deviceTable[1].name, "B");
    EXPECT_EQ(g_deviceTable[2].name, "NEW");
    EXPECT_EQ(FindDeviceEntry(9), 1);
    EXPECT_EQ(FindDeviceEntry(5), -1);
}

TEST_F(DeviceTablesTest, ReadersStopAtTheCount) {
    Add(4);
    // Written directly beyond the count, so FindDeviceEntry and CountAnsweredDevices must ignore
    // it.
    g_deviceTable[1].id = 8;  // beyond the count: not in use
    g_deviceTable[1].answered = 1;
    EXPECT_EQ(FindDeviceEntry(8), -1);
    EXPECT_EQ(CountAnsweredDevices(), 0);
}

TEST_F(DeviceTablesTest, RemovingAnEntryMovesTheLaterOnesDown) {
    Add(1, "one");
    Add(2, "two");
    Add(3, "three");
    // The later entries shift down and the freed last slot is reset to -1. Index 2 then equals the
    // count, so removing it, or -1, is refused.
    EXPECT_TRUE(RemoveDeviceEntryAt(0));
    EXPECT_EQ(g_deviceCount, 2);
    EXPECT_EQ(g_deviceTable[0].id, 2);
    EXPECT_EQ(g_deviceTable[0].name, "two");
    EXPECT_EQ(g_deviceTable[1].name, "three");
    EXPECT_EQ(g_deviceTable[2].id, -1);
    EXPECT_FALSE(RemoveDeviceEntryAt(2));
    EXPECT_FALSE(RemoveDeviceEntryAt(-1));
}

TEST_F(DeviceTablesTest, RenameKeepsEachRxidOnce) {
    const struct {
        const char* what;
        std::vector<int> before;
        int oldRxid, newRxid;
        std::vector<int> after;
    } cases[] = {
        {"new RXID not listed: the slot takes it", {7, 3, 12}, 3, 9, {7, 9, 12}},
        {"new RXID listed: the old slot goes", {5, 9, 12}, 5, 9, {9, 12}},
        {"new RXID listed before the old one", {9, 12, 5}, 5, 9, {9, 12}},
        {"old RXID not listed: nothing changes", {7, 3}, 5, 9, {7, 3}},
        {"same RXID: nothing changes", {7, 3}, 3, 3, {7, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineReceiverList list;
        for (int rxid : c.before) ASSERT_TRUE(list.Append(rxid));
        list.Rename(c.oldRxid, c.newRxid);
        EXPECT_EQ(std::vector<int>(list.rxids, list.rxids + list.count), c.after);
        for (unsigned int slot = list.count; slot < RXID_LIMIT; ++slot) EXPECT_EQ(list.rxids[slot], ONLINE_SLOT_EMPTY);
    }
}

TEST_F(DeviceTablesTest, AlternatingRenamesNeverFillTheListWithOneRxid) {
    OnlineReceiverList list;
    for (int rxid : {5, 9, 12}) list.Append(rxid);
    // Each Rename(5, 9) removes 5 because 9 is listed, and each Rename(9, 5) turns 9 into 5. The
    // list never grows, and after the 64th move it holds {5, 12}.
    for (int move = 0; move < 64; ++move) {
        if (move % 2 == 0) list.Rename(5, 9);
        else list.Rename(9, 5);
    }
    EXPECT_EQ(std::vector<int>(list.rxids, list.rxids + list.count), (std::vector<int>{5, 12}));
    EXPECT_TRUE(list.Append(9)) << "a receiver answering afterwards still joins the list";
}

TEST_F(DeviceTablesTest, OnlineListOperations) {
    OnlineReceiverList list;
    EXPECT_TRUE(list.Append(7));
    EXPECT_TRUE(list.Append(3));
    // Duplicates and the out-of-range RXIDs 64 and -1 are refused without using a slot.
    EXPECT_FALSE(list.Append(7));  // answering twice takes one slot
    EXPECT_FALSE(list.Append(64));
    EXPECT_FALSE(list.Append(-1));
    EXPECT_TRUE(list.Append(12));
    EXPECT_EQ(list.count, 3u);

    list.Rename(3, 9);
    EXPECT_EQ(list.rxids[1], 9);
    EXPECT_FALSE(list.Contains(3));

    // Removing 7 shifts 9 and 12 down and empties the freed slot.
    EXPECT_TRUE(list.Remove(7));
    EXPECT_EQ(list.count, 2u);
    EXPECT_EQ(list.rxids[0], 9);
    EXPECT_EQ(list.rxids[1], 12);
    EXPECT_EQ(list.rxids[2], ONLINE_SLOT_EMPTY);
    EXPECT_FALSE(list.Remove(7));

    // Appending every RXID on top of {9, 12} skips the two duplicates, so the count ends exactly
    // at RXID_LIMIT.
    for (int rxid = 0; rxid < RXID_LIMIT; ++rxid) list.Append(rxid);
    EXPECT_EQ(list.count, static_cast<unsigned int>(RXID_LIMIT));
    list.Reset();
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.rxids[63], ONLINE_SLOT_EMPTY);
}

TEST_F(DeviceTablesTest, PortListScratchIsBounded) {
    PortListScratch scratch;
    for (int i = 0; i < RXID_LIMIT; ++i) EXPECT_TRUE(scratch.Append(i));
    // Once RXID_LIMIT entries are held, Append is refused; that 1 was already appended does not
    // matter here.
    EXPECT_FALSE(scratch.Append(1));
    EXPECT_EQ(scratch.count, static_cast<unsigned int>(RXID_LIMIT));
}

TEST_F(DeviceTablesTest, DisconnectClearsTablesButKeepsLevelsAndNames) {
    Add(5, "MIC01");
    g_deviceTable[0].answered = 1;
    g_onlineReceivers.Append(5);
    ChannelStatus& status = g_linkData.status[5];
    status.rxid = 5;
    status.online = 1;
    status.rf1Level = 120;
    status.name = "MIC01";

    ClearTablesAfterDisconnect();

    EXPECT_EQ(g_deviceCount, 0);
    for (const DeviceEntry& entry : g_deviceTable) {
        EXPECT_EQ(entry.id, -1);
        EXPECT_EQ(entry.answered, 0);
        EXPECT_TRUE(entry.name.empty());
    }
    EXPECT_EQ(OnlineSlots(), std::vector<int>(RXID_LIMIT, ONLINE_SLOT_EMPTY));
    EXPECT_EQ(g_onlineReceivers.count, 0u);
    // Disconnect clears the online flag but keeps the level, the name and the owning RXID of the
    // status record.
    EXPECT_EQ(status.online, 0);
    EXPECT_EQ(status.rf1Level, 120);
    EXPECT_EQ(status.name, "MIC01");
    EXPECT_EQ(status.rxid, 5);
}

TEST_F(DeviceTablesTest, LinkStartResetsOwnersAndOnlineList) {
    g_onlineReceivers.Append(2);
    g_linkData.status[2].rxid = 2;
    g_linkData.status[2].online = 1;  // set late by the previous link's thread
    // Clears each status owner to -1 along with its online flag, and empties the online list.
    ResetLinkOwnership();
    EXPECT_EQ(g_onlineReceivers.count, 0u);
    EXPECT_EQ(g_linkData.status[2].rxid, -1);
    EXPECT_EQ(g_linkData.status[2].online, 0);
}

TEST_F(DeviceTablesTest, WritersOnTwoThreadsKeepTheTableConsistent) {
    // One thread renames entries while another appends and removes; every
    // access holds the lock, so names are never torn and the count stays in range.
    Add(1, "start");
    std::thread renamer([] {
        for (int i = 0; i < 2000; ++i)
            ForEachDeviceEntryOf(1, [i](DeviceEntry& entry) { entry.name = "name-" + std::to_string(i); });
    });
    for (int i = 0; i < 2000; ++i) {
        Add(2);
        // Each removal takes back the entry just added, so the count returns to 1 and entry 0,
        // which the renamer writes, is never moved.
        RemoveDeviceEntryAt(1);
    }
    renamer.join();
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceCount, 1);
    // After join, the renamer's last write, "name-1999", is the one left.
    EXPECT_EQ(g_deviceTable[0].name, "name-1999");
}

}  // namespace
