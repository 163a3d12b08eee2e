#pragma once
// Menu commands become pending action codes: the view stores the code and the
// device panel's 100 ms timer takes it, clears it and carries the action out.
// A code stored while another is pending replaces it.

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

// Menu command ids.
constexpr int ID_CONNECT = 32866;
constexpr int ID_DISCONNECT = 32867;
constexpr int ID_RF_SCAN = 32869;
constexpr int ID_SINGLE_BAND_SETUP = 32870;
constexpr int ID_ADD_DEVICE = 32873;
constexpr int ID_REFRESH_DEVICE = 32874;
constexpr int ID_DEVICE_SETTING = 32875;
constexpr int ID_SPECTRUM_ANALYZER = 32876;
constexpr int ID_APP_ABOUT_UPDATE = 32877;
constexpr int ID_MULTI_BAND_SETUP = 32879;

// The pending code of a menu command id; nullopt for any other id.
std::optional<int> PendingActionForCommand(int commandId);
