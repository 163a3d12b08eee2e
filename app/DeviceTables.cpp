#include "app/DeviceTables.h"

DeviceEntry g_deviceTable[DEVICE_TABLE_SIZE];
int g_deviceCount = 0;
LinkData g_linkData;
OnlineReceiverList g_onlineReceivers;
SweepSettings g_sweepSettings;

void OnlineReceiverList::Reset() {
    for (int& slot : rxids) slot = ONLINE_SLOT_EMPTY;
    count = 0;
}

bool OnlineReceiverList::Contains(int rxid) const {
    for (unsigned int i = 0; i < count; ++i) {
        if (rxids[i] == rxid) return true;
    }
    return false;
}

bool OnlineReceiverList::Append(int rxid) {
    if (!IsValidRxid(rxid) || Contains(rxid) || count >= RXID_LIMIT) return false;
    rxids[count++] = rxid;
    return true;
}

void OnlineReceiverList::Rename(int oldRxid, int newRxid) {
    if (oldRxid == newRxid) return;
    // The list holds each RXID once: a slot of the old RXID takes the new one
    // only while no slot holds it yet; otherwise the old slot goes.
    for (unsigned int i = 0; i < count;) {
        if (rxids[i] != oldRxid) {
            ++i;
        } else if (!Contains(newRxid)) {
            rxids[i++] = newRxid;
        } else {
            for (unsigned int j = i; j + 1 < count; ++j) rxids[j] = rxids[j + 1];
            rxids[--count] = ONLINE_SLOT_EMPTY;
        }
    }
}

bool OnlineReceiverList::Remove(int rxid) {
    for (unsigned int i = 0; i < count; ++i) {
        if (rxids[i] != rxid) continue;
        for (unsigned int j = i; j + 1 < count; ++j) rxids[j] = rxids[j + 1];
        rxids[--count] = ONLINE_SLOT_EMPTY;
        return true;
    }
    return false;
}

bool PortListScratch::Append(int rxid) {
    if (count >= RXID_LIMIT) return false;
    rxids[count++] = rxid;
    return true;
}

int AppendDeviceEntry(const DeviceEntry& entry) {
    SharedTablesLock lock;
    if (g_deviceCount >= DEVICE_TABLE_SIZE) return -1;
    const int index = g_deviceCount++;
    g_deviceTable[index] = entry;
    g_deviceTable[index].answered = 0;
    return index;
}

bool RemoveDeviceEntryAt(int index) {
    SharedTablesLock lock;
    if (index < 0 || index >= g_deviceCount) return false;
    for (int i = index; i + 1 < g_deviceCount; ++i) g_deviceTable[i] = g_deviceTable[i + 1];
    --g_deviceCount;
    g_deviceTable[g_deviceCount] = DeviceEntry{};
    g_deviceTable[g_deviceCount].id = -1;
    return true;
}

int FindDeviceEntry(int rxid) {
    SharedTablesLock lock;
    for (int i = 0; i < g_deviceCount; ++i) {
        if (g_deviceTable[i].id == rxid) return i;
    }
    return -1;
}

int CountAnsweredDevices() {
    SharedTablesLock lock;
    int answered = 0;
    for (int i = 0; i < g_deviceCount; ++i) {
        if (g_deviceTable[i].answered) ++answered;
    }
    return answered;
}

void ResetStatusOwners() {
    SharedTablesLock lock;
    for (ChannelStatus& status : g_linkData.status) status.rxid = -1;
}

void ResetLinkOwnership() {
    SharedTablesLock lock;
    g_onlineReceivers.Reset();
    ResetStatusOwners();
    // A reply the previous link's thread decoded after its Disconnect may
    // have set a receiver online: nobody is online before answering this link.
    // Nor has any receiver moved yet: a flag nobody took belongs to the old link.
    for (ChannelStatus& status : g_linkData.status) {
        status.online = 0;
        status.moved = 0;
    }
}

void ClearTablesAfterDisconnect() {
    SharedTablesLock lock;
    g_onlineReceivers.Reset();
    for (DeviceEntry& entry : g_deviceTable) {
        entry.id = -1;
        entry.answered = 0;
        entry.name.clear();
    }
    for (ChannelStatus& status : g_linkData.status) status.online = 0;
    g_deviceCount = 0;
}
