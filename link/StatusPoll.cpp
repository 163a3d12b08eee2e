#include "link/StatusPoll.h"

#include "app/DeviceTables.h"
#include "link/DeviceCommands.h"

void SendFirstStatusQueries(DeviceCommands& commands) {
    // The tables are held only to pick and mark an entry; the query is
    // handed over without the lock.
    for (int i = 0;; ++i) {
        int id = 0, port = 0;
        {
            SharedTablesLock lock;
            if (i >= g_deviceCount) break;
            if (g_deviceTable[i].answered) continue;
            g_deviceTable[i].pollCount = 0;
            id = g_deviceTable[i].id;
            port = g_deviceTable[i].port;
        }
        commands.SendStatusQuery(id, port, 1);
        commands.PauseAfterLast(FIRST_POLL_PAUSE_MS);
        {
            // The table may have changed while the query was handed over.
            SharedTablesLock lock;
            if (i < g_deviceCount && g_deviceTable[i].id == id) g_deviceTable[i].pollCount = 1;
        }
    }
}
