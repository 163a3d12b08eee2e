#pragma once
// The Deletes that run because their receivers' exchanges have ended, when
// nobody pressed anything: each is stored by a transaction of its own, tried
// on the link's ticks without waiting for another program's lock and given
// up one busy timeout after its first try (app/TickedTransaction.h), so that
// the window never waits for the database then. While one is tried it still
// waits: its receiver is offered for nothing else. Stored, it is noted as
// deleted (ReceiverDeletions::Deleted); given up, the operator is told that
// the receiver stays. No try holds a lock between two ticks, so one taken
// back (the link begins to end) has left nothing behind. UI thread only.

#include "app/TickedTransaction.h"
#include "link/ReceiverDeletions.h"

#include <cstdint>
#include <list>
#include <vector>

class DeletionTries {
public:
    // Tried from the next Try on.
    void Add(ReceiverDeletion deletion);
    // A Delete of this serial is tried.
    bool Trying(int serial) const;
    // One try of each. Those stored are noted in deletions as deleted, and
    // end, as do those given up. True when a table entry was removed (the
    // report lists change).
    bool Try(std::int64_t nowMs, ReceiverDeletions& deletions);
    // The Deletes still tried, none of them stored; they are tried no more.
    std::vector<ReceiverDeletion> TakeAll();

private:
    struct Tried {
        explicit Tried(ReceiverDeletion deletion);

        ReceiverDeletion deletion;
        TickedTransaction write;
    };

    std::list<Tried> m_tried;
};
