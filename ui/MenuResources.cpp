#include "ui/MenuResources.h"

namespace menus {

std::optional<std::vector<MenuEntry>> LoadMenuResource(int menuId) {
    using E = MenuEntry;
    switch (menuId) {
    case kMenuSystemEnglish:
        return std::vector<E>{E::Command(kCmdAddDevice, "Add Device"), E::Command(kCmdRefreshDevice, "Refresh Device"),
                              E::Command(kCmdDeviceSetting, "Device Setting"), E::Command(kCmdConnect, "Connect"),
                              E::Command(kCmdDisconnect, "Disconnect")};
    case kMenuSystemChinese:
        return std::vector<E>{E::Command(kCmdAddDevice, "增加设备"), E::Command(kCmdRefreshDevice, "刷新设备"),
                              E::Command(kCmdDeviceSetting, "设备设置"), E::Separator(),
                              E::Command(kCmdConnect, "连接"), E::Command(kCmdDisconnect, "断开")};
    case kMenuToolsEnglish:
        return std::vector<E>{E::Command(kCmdRfScan, "RF Scan"), E::Command(kCmdSpectrumAnalyzer, "Spectrum Analyzer"),
                              E::Command(kCmdSingleBandSetup, "Single Band Setup"),
                              E::Command(kCmdMultiBandSetup, "Multi Band Setup")};
    case kMenuToolsChinese:
        return std::vector<E>{E::Command(kCmdRfScan, "射频扫描"), E::Command(kCmdSpectrumAnalyzer, "频率扫描"),
                              E::Command(kCmdSingleBandSetup, "单通道扫频"),
                              E::Command(kCmdMultiBandSetup, "多通道扫频")};
    case kMenuHelp:
        return std::vector<E>{E::Command(kCmdAbout, "&About Varn4.0...")};
    case kMenuPlotContext:
        return std::vector<E>{E::Popup("11", {E::Command(kCmdSetFrequency, "Set Frequency")})};
    default:
        return std::nullopt;
    }
}

}  // namespace menus
