#pragma once
// Appends a receiver to the device tables, as the panel does for a row.

#include "app/DeviceTables.h"

namespace linktest {

inline void AddDevice(int id, int port, int serialId = 0) {
    DeviceEntry entry;
    entry.id = id;
    entry.port = port;
    entry.serialId = serialId;
    AppendDeviceEntry(entry);
}

}  // namespace linktest
