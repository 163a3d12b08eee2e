#pragma once
// One RXID move that the unit has confirmed, carried into the database by the
// link (not by whichever dialog happens to be open): the Color rows and the
// Device1 rows of the moving receivers, found by their serials, follow in one
// transaction. A move is stored whole or not at all: the rows move first, and
// only when the database took them do the tables, strips and records follow;
// a refused write, or Device1 that cannot be read, leaves everything where it
// was, and one box tells the operator that the unit has moved the receiver
// while the program has not, and why. A move onto an RXID that another receiver holds, in the
// device table or in Device1, is refused: no table or row changes, and the
// operator is told in a box posted to the UI thread, so that the receive
// thread never waits for the operator. A repeat of the move last stored for
// the receiver (the unit answering twice) changes nothing and says nothing.
//
// Every stored move is numbered, so that a list showing RXIDs (Device
// Setting's) can follow each of them in order, also several between two of
// its ticks. A move told to the operator as not stored is numbered with them,
// so that the link's end does not say again that the receiver may have moved.
//
// Receive thread: construct before taking the tables' lock (it reads Device1),
// ask AlreadyStored, NewRxidTaken and NoteMovingEntries under the lock, then
// Store without it; after the tables have moved, NoteStored under the lock.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RxidMoveStore {
public:
    static constexpr const char* TAKEN_TEXT = "Rxid repeat.";

    struct StoredMove {
        std::uint64_t number = 0;  // counts from 1 over the program's run
        int oldRxid = 0;
        int newRxid = 0;
    };

    RxidMoveStore(int oldRxid, int newRxid);
    ~RxidMoveStore();
    RxidMoveStore(const RxidMoveStore&) = delete;
    RxidMoveStore& operator=(const RxidMoveStore&) = delete;

    // A move is being read from or stored into the database now, from the
    // store's construction to its end. Each of its statements that finds
    // the file locked by another program waits the database's busy timeout
    // (the read, the first write and the commit): the link's end waits for
    // the receive thread that much longer before it writes the table back.
    // Any thread.
    static bool InProgress();

    // False when Device1 could not be read: nothing may move then.
    bool RowsRead() const { return m_rowsHoldingNew.has_value(); }

    // Under the tables' lock: the last move stored out of the old RXID went to
    // the new one, the receiver has not moved on since, and no entry of the
    // device table carries the old RXID.
    bool AlreadyStored() const;
    // Under the tables' lock: another receiver, one that does not carry the
    // old RXID, holds the new one.
    bool NewRxidTaken() const;
    // Under the tables' lock, before the entries move: remembers the serials
    // of the entries that carry the old RXID.
    void NoteMovingEntries();
    // Without the lock: moves their rows. False when the database refused.
    bool Store();
    // Without the lock, when the rows could not be read or stored: tells the
    // operator, without waiting for the box, which receiver the unit has
    // moved where, that the program still has it at the old RXID, and why;
    // numbers the move as told.
    void TellNotStored() const;
    // Under the tables' lock, once the tables have moved: numbers the move.
    void NoteStored() const;

    // The moves stored after the one numbered cursor, oldest first; the
    // cursor advances to the last move numbered. Takes the tables' lock.
    static std::vector<StoredMove> MovesAfter(std::uint64_t& cursor);
    // The same with the moves told as not stored among them.
    static std::vector<StoredMove> MovesStoredOrToldAfter(std::uint64_t& cursor);
    // The number of the last move stored or told (0: none). Takes the tables' lock.
    static std::uint64_t LastMoveNumber();
    // Forgets every stored or told move and starts the numbering again, as
    // at the program's start. Takes the tables' lock.
    static void ForgetStoredMoves();

    // Shows the refusal to the operator without waiting for the box.
    static void TellTaken();

private:
    int m_oldRxid;
    int m_newRxid;
    std::optional<std::vector<int>> m_rowsHoldingNew;  // serials of the Device1 rows with the new RXID
    std::vector<int> m_movingSerials;
    std::string m_error;  // the driver's words when the rows could not be read or stored
};
