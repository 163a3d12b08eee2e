// The connection waits for a lock that another connection holds for a moment,
// from its very first statement on.

#include "platform/SqliteConnection.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// Holds an exclusive lock on a database file from another connection and
// another thread for a bounded time, then commits.
class LockHolder {
public:
    LockHolder(const std::string& path, std::chrono::milliseconds hold) {
        std::promise<bool> locked;
        std::future<bool> lockedFuture = locked.get_future();
        m_thread = std::thread([path, hold, locked = std::move(locked)]() mutable {
            sqlite3* db = nullptr;
            const bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                            sqlite3_exec(db, "begin exclusive", nullptr, nullptr, nullptr) == SQLITE_OK;
            locked.set_value(ok);
            if (ok) {
                // The holder's own bounded hold, well inside the busy timeout.
                std::this_thread::sleep_for(hold);
                sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
            }
            sqlite3_close(db);
        });
        m_locked = lockedFuture.get();
    }
    ~LockHolder() { m_thread.join(); }
    bool Locked() const { return m_locked; }

private:
    std::thread m_thread;
    bool m_locked = false;
};

TEST(SqliteConnection, OpenWaitsForALockHeldBrieflyByAnotherConnection) {
    testsupport::TempDatabase file;
    platform::SqliteConnection connection;
    std::string error;
    {
        LockHolder holder(file.path(), std::chrono::milliseconds(300));
        ASSERT_TRUE(holder.Locked());
        EXPECT_TRUE(connection.Open(file.path(), error)) << error;
    }
    EXPECT_TRUE(connection.Execute("insert into Color (ID, Color) values (?, ?)", {1, 2}, error)) << error;
}

TEST(SqliteConnection, StatementsWaitForALockHeldBrieflyByAnotherConnection) {
    testsupport::TempDatabase file;
    platform::SqliteConnection connection;
    std::string error;
    ASSERT_TRUE(connection.Open(file.path(), error)) << error;
    LockHolder holder(file.path(), std::chrono::milliseconds(300));
    ASSERT_TRUE(holder.Locked());
    EXPECT_TRUE(connection.Execute("insert into Color (ID, Color) values (?, ?)", {3, 4}, error)) << error;
}

}  // namespace

namespace {

// A connection opened to wait for nothing fails at once where another
// connection holds the lock it needs, from the open's own read on, and says
// that it was the lock, so that its caller can try again later; any other
// failure is not taken for one.
TEST(SqliteConnection, OneThatWaitsForNoLockFailsAtOnceAndSaysItWasTheLock) {
    testsupport::TempDatabase file;
    platform::SqliteConnection other;
    std::string error;
    ASSERT_TRUE(other.Open(file.path(), error)) << error;
    ASSERT_TRUE(other.Execute("begin exclusive", {}, error)) << error;

    platform::SqliteConnection connection;
    EXPECT_FALSE(connection.Open(file.path(), error, 0));
    EXPECT_TRUE(connection.LastFailureWasBusy()) << error;

    ASSERT_TRUE(other.Execute("commit", {}, error)) << error;
    ASSERT_TRUE(other.Execute("begin immediate", {}, error)) << error;
    ASSERT_TRUE(connection.Open(file.path(), error, 0)) << error;
    EXPECT_FALSE(connection.Execute("begin immediate", {}, error));
    EXPECT_TRUE(connection.LastFailureWasBusy()) << error;
    EXPECT_FALSE(connection.Execute("select ID from Nowhere", {}, error));
    EXPECT_FALSE(connection.LastFailureWasBusy()) << error;

    ASSERT_TRUE(other.Execute("rollback", {}, error)) << error;
    EXPECT_TRUE(connection.Execute("begin immediate", {}, error)) << error;
    EXPECT_TRUE(connection.Execute("insert into Color (ID, Color) values (?, ?)", {1, 2}, error)) << error;
    EXPECT_TRUE(connection.Execute("commit", {}, error)) << error;
}

}  // namespace
