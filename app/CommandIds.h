#pragma once
// Command ids of the menu items. The explorer toolbar's menus send them to the
// view, which turns them into pending action codes; the plot's context menu
// sends ID_SET_FREQUENCY.

constexpr int ID_CONNECT = 32866;
constexpr int ID_DISCONNECT = 32867;
constexpr int ID_SET_FREQUENCY = 32868;
constexpr int ID_RF_SCAN = 32869;
constexpr int ID_SINGLE_BAND_SETUP = 32870;
constexpr int ID_ADD_DEVICE = 32873;
constexpr int ID_REFRESH_DEVICE = 32874;
constexpr int ID_DEVICE_SETTING = 32875;
constexpr int ID_SPECTRUM_ANALYZER = 32876;
constexpr int ID_APP_ABOUT_UPDATE = 32877;
constexpr int ID_MULTI_BAND_SETUP = 32879;
