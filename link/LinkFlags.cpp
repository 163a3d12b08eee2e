/*
 * Defines the shared link flags; each starts lowered until a thread raises it.
 */
#include "link/LinkFlags.h"

std::atomic<bool> g_linkUp{false};
std::atomic<bool> g_pollInProgress{false};
std::atomic<bool> g_closeRequested{false};
std::atomic<bool> g_quitting{false};
std::atomic<bool> g_settingsBusy{false};
std::atomic<bool> g_receiveThreadRunning{false};
