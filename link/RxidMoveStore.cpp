/*
 * Carries one confirmed RXID move from the unit into the database and keeps a numbered record of
 * moves, stored or told to the operator as not stored. A process-wide atomic counts live stores so
 * other threads can see a move under way. A deque holding at most 256 noted moves, with a running
 * number, lets lists catch up through a cursor. The constructor reads which Device1 rows already
 * hold the new RXID; the checks compare the device table and the noted moves, Store moves the rows
 * by serial, and TellNotStored or NoteStored records the outcome.
 */
#include "link/RxidMoveStore.h"

#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/ReceiverInBox.h"
#include "link/DeviceRowMove.h"
#include "platform/PostedMessageBox.h"

#include <algorithm>
#include <atomic>
#include <deque>

namespace {

// Far more moves than a list misses between two ticks; older ones are let go.
constexpr std::size_t kKeptMoves = 256;

// A move the unit reported: stored, or told to the operator as not stored.
struct NotedMove {
    RxidMoveStore::StoredMove move;
    bool stored = true;
};

// Guarded by the tables' lock.
std::deque<NotedMove> g_notedMoves;
std::uint64_t g_lastMoveNumber = 0;

void Note(int oldRxid, int newRxid, bool stored) {
    // Numbers keep rising while old entries are popped, so no number is given out twice before
    // ForgetStoredMoves.
    g_notedMoves.push_back({{++g_lastMoveNumber, oldRxid, newRxid}, stored});
    if (g_notedMoves.size() > kKeptMoves) g_notedMoves.pop_front();
}

std::vector<RxidMoveStore::StoredMove> NotedAfter(std::uint64_t& cursor, bool toldToo) {
    std::vector<RxidMoveStore::StoredMove> moves;
    SharedTablesLock lock;
    for (const NotedMove& noted : g_notedMoves) {
        // Only moves numbered above the cursor; told moves only when toldToo.
        if (noted.move.number > cursor && (noted.stored || toldToo)) moves.push_back(noted.move);
    }
    // The cursor jumps to the last number even past told moves it filtered out, so later calls do
    // not return them; max keeps it from moving back.
    cursor = std::max(cursor, g_lastMoveNumber);
    return moves;
}

std::atomic<int> g_movesInProgress{0};

}  // namespace

// Counted from before its first statement, so that the link's end sees a
// store that is still reading Device1.
RxidMoveStore::RxidMoveStore(int oldRxid, int newRxid) : m_oldRxid(oldRxid), m_newRxid(newRxid) {
    ++g_movesInProgress;
    // An empty optional means Device1 could not be read, and m_error keeps the driver's words.
    m_rowsHoldingNew = SerialsHoldingId(newRxid, m_error);
}

RxidMoveStore::~RxidMoveStore() { --g_movesInProgress; }

bool RxidMoveStore::InProgress() { return g_movesInProgress.load() > 0; }

bool RxidMoveStore::AlreadyStored() const {
    for (int i = 0; i < g_deviceCount; ++i) {
        // An entry still carrying the old RXID means the tables have not moved, so this cannot be
        // a repeat.
        if (g_deviceTable[i].id == m_oldRxid) return false;
    }
    // Newest first. With stored moves 5→9 then 9→12, a repeated 5→9 first meets 9→12, whose old
    // RXID equals the new one, and gives false.
    for (auto noted = g_notedMoves.rbegin(); noted != g_notedMoves.rend(); ++noted) {
        if (!noted->stored) continue;
        const StoredMove& move = noted->move;
        if (move.oldRxid == m_newRxid) return false;  // it has moved on since
        if (move.oldRxid == m_oldRxid) return move.newRxid == m_newRxid;
    }
    return false;
}

bool RxidMoveStore::NewRxidTaken() const {
    std::vector<int> moving;
    for (int i = 0; i < g_deviceCount; ++i) {
        const DeviceEntry& entry = g_deviceTable[i];
        if (entry.id == m_newRxid && entry.id != m_oldRxid) return true;
        if (entry.id == m_oldRxid) moving.push_back(entry.serialId);
    }
    // A row of Device1 counts too: an unchecked receiver is not in the table.
    const std::vector<int>& rows = m_rowsHoldingNew ? *m_rowsHoldingNew : moving;
    return std::any_of(rows.begin(), rows.end(), [&](int serial) {
        // Device1 rows holding the new RXID {41, 77} while serial 41 moves: 77 is no moving
        // serial, so the RXID is taken.
        return std::find(moving.begin(), moving.end(), serial) == moving.end();
    });
}

void RxidMoveStore::NoteMovingEntries() {
    m_movingSerials.clear();
    for (int i = 0; i < g_deviceCount; ++i) {
        if (g_deviceTable[i].id == m_oldRxid) m_movingSerials.push_back(g_deviceTable[i].serialId);
    }
}

// Moves the serials NoteMovingEntries gathered, so that must run first.
bool RxidMoveStore::Store() { return MoveConfirmedDeviceRows(m_oldRxid, m_newRxid, m_movingSerials, m_error); }

void RxidMoveStore::TellNotStored() const {
    std::string name;
    {
        SharedTablesLock lock;
        const int index = FindDeviceEntry(m_oldRxid);
        // The name is copied under the lock and the box is built after it is released.
        if (index >= 0) name = g_deviceTable[index].name;
        Note(m_oldRxid, m_newRxid, false);
    }
    const std::string file = g_database.FilePath();
    // RowsRead picks the reason: an unread Device1 or a refused write.
    const std::string why = RowsRead() ? file + " did not store the move"
                                       : "Device1 could not be read from " + file + ", so the move was not stored";
    platform::PostStandardMessageBox("The unit moved receiver " + ReceiverInBox(m_oldRxid, name) + " to RXID " +
                                     std::to_string(m_newRxid) + ", but " + why + ": the unit has it at " +
                                     std::to_string(m_newRxid) + ", the program still at " +
                                     std::to_string(m_oldRxid) + ".\n" + m_error);
}

void RxidMoveStore::NoteStored() const { Note(m_oldRxid, m_newRxid, true); }

std::vector<RxidMoveStore::StoredMove> RxidMoveStore::MovesAfter(std::uint64_t& cursor) {
    return NotedAfter(cursor, false);
}

std::vector<RxidMoveStore::StoredMove> RxidMoveStore::MovesStoredOrToldAfter(std::uint64_t& cursor) {
    return NotedAfter(cursor, true);
}

std::uint64_t RxidMoveStore::LastMoveNumber() {
    SharedTablesLock lock;
    return g_lastMoveNumber;
}

void RxidMoveStore::ForgetStoredMoves() {
    SharedTablesLock lock;
    g_notedMoves.clear();
    g_lastMoveNumber = 0;
}

void RxidMoveStore::TellTaken() {
    platform::PostStandardMessageBox(TAKEN_TEXT);
}
