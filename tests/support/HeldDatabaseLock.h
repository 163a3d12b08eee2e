#pragma once
// Another program holding a lock on the database: the write lock, as a
// sqlite3 shell in "begin immediate" does, a reader's lock, as one in
// "begin; select ..." does (it keeps any commit out while it reads), or the
// lock that keeps readers out too, as one in "begin exclusive" does. Taken
// by Take, TakeReadLock or TakeExclusiveLock, given up by Release or at the
// end.

#include "platform/SqliteConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace testsupport {

class HeldDatabaseLock {
public:
    explicit HeldDatabaseLock(std::string path) : m_path(std::move(path)) {}
    HeldDatabaseLock(const HeldDatabaseLock&) = delete;
    HeldDatabaseLock& operator=(const HeldDatabaseLock&) = delete;

    void Take() {
        std::string error;
        ASSERT_TRUE(m_otherProgram.Open(m_path, error)) << error;
        ASSERT_TRUE(m_otherProgram.Execute("begin immediate", {}, error)) << error;
    }
    void TakeReadLock() {
        std::string error;
        ASSERT_TRUE(m_otherProgram.Open(m_path, error)) << error;
        ASSERT_TRUE(m_otherProgram.Execute("begin", {}, error)) << error;
        // The read takes the lock; the open transaction keeps it.
        ASSERT_TRUE(m_otherProgram.Execute("select count(*) from Device1", {}, error)) << error;
    }
    void TakeExclusiveLock() {
        std::string error;
        ASSERT_TRUE(m_otherProgram.Open(m_path, error)) << error;
        ASSERT_TRUE(m_otherProgram.Execute("begin exclusive", {}, error)) << error;
    }
    void Release() {
        std::string error;
        ASSERT_TRUE(m_otherProgram.Execute("rollback", {}, error)) << error;
        m_otherProgram.Close();
    }

private:
    std::string m_path;
    platform::SqliteConnection m_otherProgram;
};

}  // namespace testsupport
