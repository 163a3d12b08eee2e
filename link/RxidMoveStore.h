#pragma once
// One RXID move that the unit has confirmed, carried into the database by the
// link (not by whichever dialog happens to be open): the Color rows and the
// Device1 rows of the moving receivers, found by their serials, follow in one
// transaction. A move onto an RXID that another receiver holds, in the device
// table or in Device1, is refused: no table or row changes, and the operator
// is told in a box posted to the UI thread, so that the receive thread never
// waits for the operator.
//
// Receive thread: construct before taking the tables' lock (it reads Device1),
// ask NewRxidTaken and NoteMovingEntries under the lock, then Store after it.

#include <string>
#include <vector>

class RxidMoveStore {
public:
    static constexpr const char* TAKEN_TEXT = "Rxid repeat.";

    RxidMoveStore(int oldRxid, int newRxid);

    // Under the tables' lock: another receiver, one that does not carry the
    // old RXID, holds the new one.
    bool NewRxidTaken() const;
    // Under the tables' lock, before the entries move: remembers the serials
    // of the entries that carry the old RXID.
    void NoteMovingEntries();
    // After the lock: moves their rows. False when the database refused.
    bool Store() const;

    // Shows the refusal to the operator without waiting for the box.
    static void TellTaken();

private:
    int m_oldRxid;
    int m_newRxid;
    std::vector<int> m_rowsHoldingNew;  // serials of the Device1 rows with the new RXID
    std::vector<int> m_movingSerials;
};
