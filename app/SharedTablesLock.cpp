/*
 * Provides the one process-wide recursive mutex behind SharedTablesLock, created on first use.
 */
#include "app/SharedTablesLock.h"

std::recursive_mutex& SharedTablesMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
