/*
 * Maps a menu id to its top-level entries, built from literal tables. Each call builds a fresh
 * vector. An id with no table yields nullopt rather than an empty list.
 */
#include "ui/MenuResources.h"

namespace menus {

std::optional<std::vector<MenuEntry>> LoadMenuResource(int menuId) {
    using E = MenuEntry;
    switch (menuId) {
    case kMenuSystemEnglish:
        return std::vector<E>{E::Command(ID_ADD_DEVICE, "Add Device"), E::Command(ID_REFRESH_DEVICE, "Refresh Device"),
                              E::Command(ID_DEVICE_SETTING, "Device Setting"), E::Command(ID_CONNECT, "Connect"),
                              E::Command(ID_DISCONNECT, "Disconnect")};
    // The Chinese System menu puts a separator between the settings and the connection commands;
    // the English one has none.
    case kMenuSystemChinese:
        return std::vector<E>{E::Command(ID_ADD_DEVICE, "增加设备"), E::Command(ID_REFRESH_DEVICE, "刷新设备"),
                              E::Command(ID_DEVICE_SETTING, "设备设置"), E::Separator(),
                              E::Command(ID_CONNECT, "连接"), E::Command(ID_DISCONNECT, "断开")};
    case kMenuToolsEnglish:
        return std::vector<E>{E::Command(ID_RF_SCAN, "RF Scan"), E::Command(ID_SPECTRUM_ANALYZER, "Spectrum Analyzer"),
                              E::Command(ID_SINGLE_BAND_SETUP, "Single Band Setup"),
                              E::Command(ID_MULTI_BAND_SETUP, "Multi Band Setup")};
    case kMenuToolsChinese:
        return std::vector<E>{E::Command(ID_RF_SCAN, "射频扫描"), E::Command(ID_SPECTRUM_ANALYZER, "频率扫描"),
                              E::Command(ID_SINGLE_BAND_SETUP, "单通道扫频"),
                              E::Command(ID_MULTI_BAND_SETUP, "多通道扫频")};
    // The Help menu has one id for both languages and a single English entry, with its '&' kept in
    // the text as given.
    case kMenuHelp:
        return std::vector<E>{E::Command(ID_APP_ABOUT_UPDATE, "&About Varn4.0...")};
    case kMenuPlotContext:
        // The plot's context menu is a single pop-up titled "11" holding one command, Set
        // Frequency. MenuEntry::Popup gives the pop-up id -1.
        return std::vector<E>{E::Popup("11", {E::Command(ID_SET_FREQUENCY, "Set Frequency")})};
    default:
        return std::nullopt;
    }
}

}  // namespace menus
