/*
 * Reads and clears the reply decoder's sweep flags under the shared tables' lock.
 */
#include "scan/SweepFlags.h"

#include "app/DeviceTables.h"

bool TakeScanningFlag() {
    SharedTablesLock lock;
    const bool scanning = g_linkData.scan.scanning != 0;
    g_linkData.scan.scanning = 0;
    g_linkData.scan.scanDone = 0;
    return scanning;
}
