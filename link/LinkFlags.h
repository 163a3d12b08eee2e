#pragma once
// Flags of the device link that several threads read. Each is written by one
// side and read (and sometimes lowered) by the other without a lock, so they
// are atomics.

#include <atomic>

extern std::atomic<bool> g_linkUp;                 // the link to the unit is up
extern std::atomic<bool> g_pollInProgress;         // a status poll with retries runs
extern std::atomic<bool> g_closeRequested;         // the frame asked link control to disconnect for closing
extern std::atomic<bool> g_quitting;               // the frame is closing for good: no pending action runs
extern std::atomic<bool> g_settingsBusy;           // a setting or sweep is in progress: no offline check
extern std::atomic<bool> g_receiveThreadRunning;   // the receive thread holds an open, bound socket
