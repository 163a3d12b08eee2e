#pragma once
// Counts how often a connection to the database waited for another
// connection's lock. SQLite's busy handler sleeps through its connection's
// VFS between two retries; while an object of this class lives, the default
// VFS is one that counts each such sleep before it sleeps. A statement that
// fails at once on a lock (a busy timeout of 0) never sleeps, so a count
// that stays where it was says that nothing waited, whatever the clock did.
// Connections opened before the object was made are not seen: make it
// before the program's database is opened. One at a time.

namespace testsupport {

class LockWaits {
public:
    LockWaits();
    ~LockWaits();
    LockWaits(const LockWaits&) = delete;
    LockWaits& operator=(const LockWaits&) = delete;

    // The waits so far, on any thread, since the first object was made.
    int Count() const;
};

}  // namespace testsupport
