#pragma once
// The device table and its rows in Device1: loaded in ID order when a link
// starts, written back when it ends, so that RXID changes and names that the
// receivers reported while linked reach the database.

#include "app/CDeviceDatabase.h"
#include "app/TickedTransaction.h"
#include "link/ReceiverDeletions.h"

#include <cstdint>
#include <string>
#include <vector>

// Band number of an entry whose band name matches no band of the band table.
constexpr int NO_BAND = -1;

// Replaces the device table with the checked rows of Device1 in ID order
// (app/DeviceRows.h: skipped rows are reported once), at most
// DEVICE_TABLE_SIZE of them (later rows are left out). Every entry starts
// unanswered with no move pending (its previous ID is its ID), and no status
// record keeps a moved flag; poll counts are kept. The slots past them are
// free (id -1). Returns the number of entries.
int LoadDeviceTableFromDatabase();

// The link's end stores what the receivers reported, and the Deletes that
// waited for it, in one transaction: all of it or nothing. It is tried on
// the close's ticks and never waits for another program's lock
// (app/TickedTransaction.h): each try fails at once while the lock is held,
// and the store gives up once one busy timeout (on the link's clock) has
// passed since the first.
//
// The device table is taken as it is at construction, after the receive
// thread has ended: one update of Device1 per entry in use, keyed by the
// entry's serial ID: ID, Name, Port and the name of its band (an entry whose
// band the band table does not know leaves the row's BandID as it is).
// Stored, the Deletes take their receivers out of the tables. Not stored,
// one box names every receiver whose names and settings were not stored,
// and why, and one box per Delete says the receiver stays.
class DeviceTableStore {
public:
    enum class State { Waiting, Stored, NotStored };

    // Takes the table as it is and the Deletes that wait in deletions; those
    // stored are noted there as deleted.
    explicit DeviceTableStore(ReceiverDeletions& deletions);
    DeviceTableStore(const DeviceTableStore&) = delete;
    DeviceTableStore& operator=(const DeviceTableStore&) = delete;

    // One try; Waiting while another program's lock holds it up and the busy
    // timeout since the first try has not run out. Once it has ended, it
    // stays as it ended.
    State Try(std::int64_t nowMs);

private:
    struct Receiver {
        int id = 0;
        std::string name;
    };

    // The statements of the store, from the table as it is; notes in
    // m_receivers whose rows they write.
    std::vector<CDeviceDatabase::Statement> TableStatements();
    void End(bool stored, const std::string& error);

    ReceiverDeletions& m_deletions;
    std::vector<ReceiverDeletion> m_deleting;
    std::vector<Receiver> m_receivers;  // whose rows are written back, for the box
    TickedTransaction m_write;          // made by TableStatements, from the members above
    State m_state = State::Waiting;
};
