/*
 * Builds the frame's menu bar from a static table of menus, where each item carries a command id
 * and captions in both languages. The language global picks which caption is shown. When
 * triggered, each item's action passes its id to the hosted view's OnCommand, and it does nothing
 * while no view is hosted.
 */
#include "app/PlainMainFrame.h"

#include "app/Language.h"
#include "app/PendingAction.h"
#include "app/TolvaneView.h"

#include <QMenuBar>

namespace {

struct MenuItem {
    // A commandId of 0 marks a separator; its captions are null and never read.
    int commandId;  // 0 for a separator
    const char* english;
    const char* chinese;
};

struct MenuSpec {
    const char* english;
    const char* chinese;
    std::vector<MenuItem> items;
};

const std::vector<MenuSpec>& Menus() {
    // Built once on first call; the order here is the order of the menus and of their items.
    static const std::vector<MenuSpec> menus = {
        {"&System", "系统",
         {{ID_ADD_DEVICE, "Add Device", "增加设备"},
          {ID_REFRESH_DEVICE, "Refresh Device", "刷新设备"},
          {ID_DEVICE_SETTING, "Device Setting", "设备设置"},
          {0, nullptr, nullptr},
          {ID_CONNECT, "Connect", "连接"},
          {ID_DISCONNECT, "Disconnect", "断开"}}},
        {"&Tools", "工具",
         {{ID_RF_SCAN, "RF Scan", "射频扫描"},
          {ID_SPECTRUM_ANALYZER, "Spectrum Analyzer", "频率扫描"},
          {ID_SINGLE_BAND_SETUP, "Single Band Setup", "单通道扫频"},
          {ID_MULTI_BAND_SETUP, "Multi Band Setup", "多通道扫频"}}},
        {"&Help", "帮助", {{ID_APP_ABOUT_UPDATE, "&About Varn4.0...", "&About Varn4.0..."}}},
    };
    return menus;
}

}  // namespace

CPlainMainFrame::CPlainMainFrame() { AddMenus(); }

// Returns nullptr when there is no central widget or the widget is not a CTolvaneView.
CTolvaneView* CPlainMainFrame::GetActiveView() const { return dynamic_cast<CTolvaneView*>(centralWidget()); }

void CPlainMainFrame::AddMenus() {
    // Only the value 1 gives English; any other value, including the default 2, gives the Chinese
    // captions.
    const bool english = g_language == 1;
    for (const MenuSpec& spec : Menus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(english ? spec.english : spec.chinese));
        for (const MenuItem& item : spec.items) {
            // The English menu has no separator.
            if (item.commandId == 0) {
                if (!english) menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(english ? item.english : item.chinese));
            // The command id is also kept on the action itself.
            action->setData(item.commandId);
            const int id = item.commandId;
            // The id is captured by value, and the view is looked up when the item is triggered,
            // so a view set after the menus were built still gets the command.
            connect(action, &QAction::triggered, this, [this, id] {
                if (CTolvaneView* view = GetActiveView()) view->OnCommand(id);
            });
        }
    }
}
