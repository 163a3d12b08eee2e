#pragma once
// The shared tables of the receiver link: the device table (one entry per
// configured receiver while the link is up), the live link data (scan buffer
// and one status record per RXID), the online list, and the sweep settings.
// The receive thread writes them while the UI thread reads and writes them;
// every access holds SharedTablesLock, and no hold spans a sleep, a send pause
// or a wait on another thread.

#include "app/SharedTablesLock.h"

#include <cstdint>
#include <string>

constexpr int DEVICE_TABLE_SIZE = 64;   // capacity of the device table
constexpr int RXID_LIMIT = 64;          // status records; valid RXIDs are 0..63
constexpr int ONLINE_SLOT_EMPTY = 65;   // value of an empty online-list slot
constexpr int HISTORY_LENGTH = 512;     // samples in each level history
constexpr int SCAN_BUFFER_POINTS = 1024;
constexpr int SWEEP_POINTS = 430;       // points of one sweep reply

inline bool IsValidRxid(int rxid) { return rxid >= 0 && rxid < RXID_LIMIT; }

// One configured receiver of the live device table.
struct DeviceEntry {
    int id = 0;                // RXID 0..63; -1 marks a free entry
    int serialId = 0;          // key of the receiver's database row
    int previousId = 0;        // RXID before the last RXID change
    std::string name;          // UTF-8
    float frequencyKhz = 0.0f;
    int typeId = 0;            // model index 0 or 1
    int bandNo = 0;            // band number of the band table
    int port = 0;              // interface port 0 or 1
    std::uint8_t answered = 0; // answered the status poll since the link started
    int pollCount = 0;         // status queries sent in the current poll
};

// Live state of one receiver, indexed by RXID.
struct ChannelStatus {
    int bandNo = 0;
    int scanValue = 0;
    int rf1Level = 0;
    int rf2Level = 0;
    int afLevel = 0;
    int battery = 0;
    int mode = 0;              // 0 band/group/channel, 1 direct frequency
    int channel = 0;
    int channelOrKhz = 0;
    int settingA = 0;
    int squelch = 0;
    int volume = 0;
    int rxLock = 0;
    int settingB = 0;
    int settingC = 0;
    int txLock = 0;
    int settingD = 0;
    int group = 0;             // 1-based
    int rfThresholds[12] = {};
    int afThresholds[12] = {};
    std::uint8_t antennaA = 0;
    std::uint8_t antennaB = 0;
    std::uint8_t statusBit = 0;
    std::uint8_t batteryAlarm = 0;
    std::string name;          // UTF-8 (six code page 936 bytes on the wire)
    int typeId = 0;
    int rxid = 0;              // -1 when the record belongs to no receiver
    float frequencyKhz = 0.0f;
    std::uint8_t scanPointsReady = 0;
    std::uint8_t recording = 0;
    std::uint8_t online = 0;
    std::uint8_t moved = 0;
    int rf1History[HISTORY_LENGTH] = {};
    int rf2History[HISTORY_LENGTH] = {};
    int afHistory[HISTORY_LENGTH] = {};
    int batteryHistory[HISTORY_LENGTH] = {};
    double frequencyHistory[HISTORY_LENGTH] = {};
    int historyCount = 0;
    // Monotonic time (platform::CurrentClock().MonotonicMs()) of the last
    // status or live level reply: a wall-clock step must not decide who is
    // offline.
    std::int64_t lastSeen = 0;
};

// Online and owned by a receiver: only such a record is listed or counted.
inline bool IsOnlineReceiver(const ChannelStatus& record) { return record.online != 0 && IsValidRxid(record.rxid); }

// Sweep data written by the reply decoder and taken by the sweep dialogs.
struct ScanBuffer {
    std::uint8_t scanning = 0;
    std::uint8_t scanDone = 0;
    int pointLevel[SCAN_BUFFER_POINTS] = {};
    double pointFrequency[SCAN_BUFFER_POINTS] = {};
    int pointCount = 0;
    int sweepFrameCounter = 0;
    int sweepWindowChanged = 0;
    int markerPointIndex = 0;
    int markerFrequencyKHz = 0;
    int markerLevel = 0;
};

// The sweep parameters last reported by the unit or set by the sweep dialogs.
struct SweepSettings {
    int levelSetting = 0;
    int markerIndex = 0;       // 0..429
    int markerMode = 0;        // 0 peak, 1 manual
    int centreKHz = 0;
    int spanKHz = 0;
    std::uint8_t unitAnswered = 0;
};

struct LinkData {
    ScanBuffer scan;
    ChannelStatus status[RXID_LIMIT];
};

// RXIDs that answered the status poll, in the order they first answered.
struct OnlineReceiverList {
    int rxids[RXID_LIMIT];
    unsigned int count;

    OnlineReceiverList() { Reset(); }
    void Reset();                          // count 0, every slot empty
    bool Contains(int rxid) const;         // among the used slots
    bool Append(int rxid);                 // false when present, invalid or full
    void Rename(int oldRxid, int newRxid); // every used slot holding oldRxid; each RXID stays once
    bool Remove(int rxid);                 // closes the gap; false when absent
};

// Working list of one port's RXIDs; built locally by each caller.
struct PortListScratch {
    int rxids[RXID_LIMIT] = {};
    unsigned int count = 0;

    bool Append(int rxid);                 // false when full
};

extern DeviceEntry g_deviceTable[DEVICE_TABLE_SIZE];
extern int g_deviceCount;
extern LinkData g_linkData;
extern OnlineReceiverList g_onlineReceivers;
extern SweepSettings g_sweepSettings;

// Table operations. Each takes the lock itself.

// Appends an entry (answered 0) unless the table is full; returns its index or -1.
int AppendDeviceEntry(const DeviceEntry& entry);
// Removes the entry at index, moving the later entries down by one.
bool RemoveDeviceEntryAt(int index);
// Index of the first entry in use with that RXID, or -1.
int FindDeviceEntry(int rxid);
// Calls update on every entry in use whose id is the RXID; returns how many.
template <typename Update>
int ForEachDeviceEntryOf(int rxid, Update update) {
    SharedTablesLock lock;
    int updated = 0;
    for (int i = 0; i < g_deviceCount; ++i) {
        if (g_deviceTable[i].id == rxid) {
            update(g_deviceTable[i]);
            ++updated;
        }
    }
    return updated;
}
// Number of entries in use that have answered the status poll.
int CountAnsweredDevices();
// No status record belongs to a receiver any more (every rxid -1).
void ResetStatusOwners();
// Strip creation and link start: online list reset, every status rxid -1,
// offline and without a moved flag.
void ResetLinkOwnership();
// Disconnect: every entry free (id -1, not answered, no name), count 0, every
// receiver offline, online list reset. Levels and names of the status records stay.
void ClearTablesAfterDisconnect();
