#pragma once
// Menu commands and the device panel's buttons become pending action codes:
// the view or the panel stores the code and the device panel's 100 ms timer
// takes it, clears it and carries the action out. A code stored while another
// is pending replaces it.

#include "app/CommandIds.h"

#include <atomic>
#include <optional>

// 0 when nothing is pending, else 1 to 10.
extern std::atomic<int> g_pendingAction;

enum PendingActionCode : int {
    ACTION_NONE = 0,
    ACTION_CONNECT = 1,
    ACTION_DISCONNECT = 2,
    ACTION_RF_SCAN = 3,
    ACTION_SINGLE_BAND_SETUP = 4,
    ACTION_SPECTRUM_ANALYZER = 5,
    ACTION_ADD_DEVICE = 6,
    ACTION_REFRESH_DEVICE = 7,
    ACTION_DEVICE_SETTING = 8,
    ACTION_MULTI_BAND_SETUP = 9,
    ACTION_FIRMWARE_UPDATE = 10,
};


// The pending code of a menu command id; nullopt for any other id.
std::optional<int> PendingActionForCommand(int commandId);
