#pragma once
// The program's menus, built in code from tables: the explorer toolbar's
// System, Tools and Help menus and the plot's context menu.

#include "app/CommandIds.h"

#include <QString>
#include <optional>
#include <vector>

namespace menus {

// Menu ids.
constexpr int kMenuToolsChinese = 161;
constexpr int kMenuSystemChinese = 162;
constexpr int kMenuHelp = 163;
constexpr int kMenuPlotContext = 208;
constexpr int kMenuToolsEnglish = 214;
constexpr int kMenuSystemEnglish = 215;

struct MenuEntry {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0;  // command id; 0 for a separator
    QString text;
    bool checked = false;
    bool grayed = false;
    std::vector<MenuEntry> items;  // a pop-up's entries

    static MenuEntry Command(int id, const QString& text) { return {Kind::Command, id, text, false, false, {}}; }
    static MenuEntry Separator() { return {Kind::Separator, 0, {}, false, false, {}}; }
    static MenuEntry Popup(const QString& text, std::vector<MenuEntry> items) {
        return {Kind::Popup, -1, text, false, false, std::move(items)};
    }
};

// The top-level entries of a menu; nothing when there is no such menu.
std::optional<std::vector<MenuEntry>> LoadMenuResource(int menuId);

}  // namespace menus
