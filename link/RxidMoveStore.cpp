#include "link/RxidMoveStore.h"

#include "app/DeviceTables.h"
#include "link/DeviceRowMove.h"
#include "platform/PostedMessageBox.h"

#include <algorithm>

RxidMoveStore::RxidMoveStore(int oldRxid, int newRxid)
    : m_oldRxid(oldRxid), m_newRxid(newRxid), m_rowsHoldingNew(SerialsHoldingId(newRxid)) {}

bool RxidMoveStore::NewRxidTaken() const {
    std::vector<int> moving;
    for (int i = 0; i < g_deviceCount; ++i) {
        const DeviceEntry& entry = g_deviceTable[i];
        if (entry.id == m_newRxid && entry.id != m_oldRxid) return true;
        if (entry.id == m_oldRxid) moving.push_back(entry.serialId);
    }
    // A row of Device1 counts too: an unchecked receiver is not in the table.
    return std::any_of(m_rowsHoldingNew.begin(), m_rowsHoldingNew.end(), [&](int serial) {
        return std::find(moving.begin(), moving.end(), serial) == moving.end();
    });
}

void RxidMoveStore::NoteMovingEntries() {
    m_movingSerials.clear();
    for (int i = 0; i < g_deviceCount; ++i) {
        if (g_deviceTable[i].id == m_oldRxid) m_movingSerials.push_back(g_deviceTable[i].serialId);
    }
}

bool RxidMoveStore::Store() const { return MoveConfirmedDeviceRows(m_oldRxid, m_newRxid, m_movingSerials); }

void RxidMoveStore::TellTaken() {
    platform::PostStandardMessageBox(TAKEN_TEXT);
}
