#pragma once
// The one lock of the shared tables: the device table, the link data, the
// online list, the sweep settings and the target address. Recursive so that a
// table operation may be called by code that already holds it.

#include <mutex>

std::recursive_mutex& SharedTablesMutex();

class SharedTablesLock {
public:
    SharedTablesLock() : m_lock(SharedTablesMutex()) {}
    SharedTablesLock(const SharedTablesLock&) = delete;
    SharedTablesLock& operator=(const SharedTablesLock&) = delete;

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};
