/*
 * Keeps the confirmed receiver Deletes until they may run, then removes each deleted receiver's
 * entries from the shared tables. Every removal is numbered in a bounded history, so a list can
 * catch up through its own cursor. TakeReady and TakeForLinkEnd hand out the waiting entries, and
 * Deleted applies one. The Tell methods only post a message box.
 */
#include "link/ReceiverDeletions.h"

#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/ReceiverInBox.h"
#include "platform/PostedMessageBox.h"

#include <algorithm>
#include <utility>

namespace {

// Far more Deletes than a list misses between two ticks; older ones are let go.
constexpr std::size_t kKeptDeletions = 256;

}  // namespace

bool ReceiverDeletions::Waiting(int serial) const {
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [serial](const ReceiverDeletion& deletion) { return deletion.serial == serial; });
}

std::vector<ReceiverDeletion> ReceiverDeletions::TakeReady(const std::function<bool(int rxid)>& running) {
    std::vector<ReceiverDeletion> ready;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        // An entry with an empty waitsBehind is always ready.
        if (std::any_of(it->waitsBehind.begin(), it->waitsBehind.end(), running)) {
            ++it;
            continue;
        }
        ready.push_back(std::move(*it));
        it = m_waiting.erase(it);
    }
    return ready;
}

std::vector<ReceiverDeletion> ReceiverDeletions::TakeForLinkEnd() {
    m_heldForLinkEnd = false;
    return std::exchange(m_waiting, {});
}

void ReceiverDeletions::Clear() {
    m_heldForLinkEnd = false;
    m_waiting.clear();
}

bool ReceiverDeletions::Deleted(const ReceiverDeletion& deletion) {
    bool removed = false;
    {
        // The receive thread takes the same lock: it never sees a half-moved table.
        SharedTablesLock lock;
        // Walks backwards, so removing entry i never skips the entry that shifts into its place,
        // and every entry with this serial goes.
        for (int i = g_deviceCount - 1; i >= 0; --i) {
            if (g_deviceTable[i].serialId != deletion.serial) continue;
            const int id = g_deviceTable[i].id;
            RemoveDeviceEntryAt(i);
            // Marks the slot at g_deviceCount, just past the last entry, as holding no serial.
            g_deviceTable[g_deviceCount].serialId = -1;
            g_onlineReceivers.Remove(id);
            removed = true;
        }
    }
    // Numbered even when no entry matched, so a list still drops its row. Numbers start at 1, so
    // cursor 0 sees every kept one.
    m_deleted.push_back({++m_lastDeleted, deletion.serial});
    // A cursor older than the oldest kept number just misses those serials.
    if (m_deleted.size() > kKeptDeletions) m_deleted.pop_front();
    if (deletion.deleted) deletion.deleted();
    return removed;
}

std::vector<int> ReceiverDeletions::DeletedAfter(std::uint64_t& cursor) const {
    std::vector<int> serials;
    for (const Stored& stored : m_deleted) {
        if (stored.number > cursor) serials.push_back(stored.serial);
    }
    // max keeps a cursor from moving back. For example, with numbers 3..5 kept and cursor 3, this
    // returns the serials of 4 and 5 and sets the cursor to 5.
    cursor = std::max(cursor, m_lastDeleted);
    return serials;
}

void ReceiverDeletions::TellNotDeleted(int serial, const std::string& why, const std::string& error) {
    std::string receivers;
    {
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) {
            if (g_deviceTable[i].serialId != serial) continue;
            receivers += (receivers.empty() ? "" : ", ") + ReceiverInBox(g_deviceTable[i].id, g_deviceTable[i].name);
        }
    }
    // No entry carries the serial any more, so the message names the serial instead.
    if (receivers.empty()) receivers = "of serial " + std::to_string(serial);
    platform::PostStandardMessageBox("Receiver " + receivers + " was not deleted: " + why +
                                     ", and the receiver stays." + (error.empty() ? "" : "\n" + error));
}

void ReceiverDeletions::TellNotStored(int serial, const std::string& error) {
    TellNotDeleted(serial, g_database.FilePath() + " did not store the deletion", error);
}
