#include "tests/support/LockWaits.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>

namespace testsupport {

namespace {

std::atomic<int> g_waits{0};
sqlite3_vfs* g_plain = nullptr;  // the default it stands in for
// Kept for the whole run: a connection opened through it may outlive the
// object that registered it.
sqlite3_vfs g_counting{};

int CountedSleep(sqlite3_vfs*, int microseconds) {
    ++g_waits;
    return g_plain->xSleep(g_plain, microseconds);
}

}  // namespace

LockWaits::LockWaits() {
    if (g_plain == nullptr) {
        g_plain = sqlite3_vfs_find(nullptr);
        // Every other call goes to the plain VFS's own code, which finds what
        // it needs in the copied fields (its sizes and its data).
        g_counting = *g_plain;
        g_counting.pNext = nullptr;
        g_counting.zName = "sorel-lock-waits";
        g_counting.xSleep = CountedSleep;
    }
    EXPECT_EQ(sqlite3_vfs_register(&g_counting, 1), SQLITE_OK);
}

LockWaits::~LockWaits() { sqlite3_vfs_unregister(&g_counting); }

int LockWaits::Count() const { return g_waits.load(); }

}  // namespace testsupport
