/*
 * Defines the pending-action slot and maps each menu command id to its pending action code.
 */
#include "app/PendingAction.h"

// Starts with nothing pending.
std::atomic<int> g_pendingAction{ACTION_NONE};

std::optional<int> PendingActionForCommand(int commandId) {
    switch (commandId) {
        case ID_CONNECT: return ACTION_CONNECT;
        case ID_DISCONNECT: return ACTION_DISCONNECT;
        case ID_RF_SCAN: return ACTION_RF_SCAN;
        case ID_SINGLE_BAND_SETUP: return ACTION_SINGLE_BAND_SETUP;
        case ID_SPECTRUM_ANALYZER: return ACTION_SPECTRUM_ANALYZER;
        case ID_ADD_DEVICE: return ACTION_ADD_DEVICE;
        case ID_REFRESH_DEVICE: return ACTION_REFRESH_DEVICE;
        case ID_DEVICE_SETTING: return ACTION_DEVICE_SETTING;
        case ID_MULTI_BAND_SETUP: return ACTION_MULTI_BAND_SETUP;
        // The About item of the Help menu leads to the firmware update action, code 10.
        case ID_APP_ABOUT_UPDATE: return ACTION_FIRMWARE_UPDATE;
        // Any other id, including a separator's 0, maps to no action.
        default: return std::nullopt;
    }
}
