#pragma once
// Another program holding the database's write lock, as a sqlite3 shell in
// "begin immediate" does: taken by Take, given up by Release or at the end.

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
