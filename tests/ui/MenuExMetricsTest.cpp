// Item sizes and drawing rectangles of the owner-drawn menu, and the menu
// tables behind the explorer toolbar and the plot's context menu.
#include "ui/CMenuExItem.h"
#include "ui/MenuResources.h"

#include <gtest/gtest.h>

namespace {

// Separators (id 0) are 10 px tall whatever their text. Other items are 19 px tall: a command is
// 16 px wider than its text, and a pop-up, marked by id -1, is 31 px wider.
TEST(MenuExMetricsTest, ItemSizes) {
    struct Case {
        const char* name;
        int id;
        int textWidth;
        QSize expected;
    } cases[] = {
        {"separator", 0, 80, {0, 10}},
        {"command", 32868, 70, {86, 19}},
        {"pop-up", -1, 70, {101, 19}},
        {"empty command", 5, 0, {16, 19}},
        {"empty pop-up", -1, 0, {31, 19}},
    };
    for (const Case& c : cases) {
        CMenuExItem item;
        item.id = c.id;
        EXPECT_EQ(menuex::MeasureItem(item, c.textWidth), c.expected) << c.name;
    }
}

// The icon column is 21 px and the check-mark box 20 px from the item's left edge. Text begins 26
// px in and runs to the right edge, 36 + 94 = 130. The separator line is 2 px tall at the item's
// vertical middle, 100 + 10 / 2 = 105.
TEST(MenuExMetricsTest, DrawingRectangles) {
    const QRect item(10, 100, 120, 19);
    EXPECT_EQ(menuex::IconColumn(item), QRect(10, 100, 21, 19));
    EXPECT_EQ(menuex::TextRect(item), QRect(36, 100, 94, 19));
    EXPECT_EQ(menuex::MarkBox(item), QRect(10, 100, 20, 19));
    const QRect separator(10, 100, 120, 10);
    EXPECT_EQ(menuex::SeparatorLine(separator), QRect(36, 105, 92, 2));  // 26 from the left, to right - 2
}

// Each table lists item ids in order, with 0 marking a separator, and the Chinese system menu has
// a separator the English one lacks. The plot menu nests its single command inside one pop-up. An
// unknown menu id yields an empty result.
TEST(MenuExMetricsTest, MenuTables) {
    using menus::MenuEntry;
    struct Case {
        int menu;
        std::vector<int> ids;  // 0 for a separator
    } cases[] = {
        {menus::kMenuSystemEnglish, {32873, 32874, 32875, 32866, 32867}},
        {menus::kMenuSystemChinese, {32873, 32874, 32875, 0, 32866, 32867}},
        {menus::kMenuToolsEnglish, {32869, 32876, 32870, 32879}},
        {menus::kMenuToolsChinese, {32869, 32876, 32870, 32879}},
        {menus::kMenuHelp, {32877}},
    };
    for (const Case& c : cases) {
        const auto entries = menus::LoadMenuResource(c.menu);
        ASSERT_TRUE(entries) << c.menu;
        std::vector<int> ids;
        for (const MenuEntry& entry : *entries) ids.push_back(entry.id);
        EXPECT_EQ(ids, c.ids) << c.menu;
    }
    EXPECT_EQ(menus::LoadMenuResource(menus::kMenuToolsChinese)->at(1).text, QString("频率扫描"));
    EXPECT_EQ(menus::LoadMenuResource(menus::kMenuHelp)->at(0).text, QString("&About Varn4.0..."));

    const auto plot = menus::LoadMenuResource(menus::kMenuPlotContext);
    ASSERT_TRUE(plot);
    ASSERT_EQ(plot->size(), 1u);
    EXPECT_EQ(plot->at(0).kind, MenuEntry::Kind::Popup);
    ASSERT_EQ(plot->at(0).items.size(), 1u);
    EXPECT_EQ(plot->at(0).items[0].id, ID_SET_FREQUENCY);
    EXPECT_EQ(plot->at(0).items[0].text, QString("Set Frequency"));

    EXPECT_FALSE(menus::LoadMenuResource(9999));
}

}  // namespace
