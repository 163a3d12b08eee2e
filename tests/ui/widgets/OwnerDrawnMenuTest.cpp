// The owner-drawn menu in a real pop-up: item sizes, a missing menu, and a
// rendering for review.
#include "tests/support/Artifacts.h"
#include "ui/CMenuEx.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(OwnerDrawnMenuTest, MissingMenuIsAFailureWithNoPopup) {
    CMenuEx menu;
    // An unknown menu id makes LoadMenu fail and leaves no submenu; tracking a null popup returns
    // 0 and shows nothing.
    EXPECT_FALSE(menu.LoadMenu(4242));
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    EXPECT_EQ(CMenuEx::TrackPopupMenu(nullptr, {0, 0}), 0);
}

TEST(OwnerDrawnMenuTest, PlotMenuHasOneOwnerDrawnItem) {
    CMenuEx menu;
    ASSERT_TRUE(menu.LoadMenu(menus::kMenuPlotContext));
    QMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);
    ASSERT_EQ(popup->actions().size(), 1);
    QAction* item = popup->actions()[0];
    EXPECT_EQ(item->text(), "Set Frequency");
    EXPECT_EQ(item->data().toInt(), ID_SET_FREQUENCY);

    // The popup is polished and sized first so that actionGeometry reports the measured item, 19
    // pixels high.
    popup->ensurePolished();
    popup->adjustSize();
    const QRect geometry = popup->actionGeometry(item);
    EXPECT_EQ(geometry.height(), 19);
    // The whole text fits right of where it starts, in the font it is drawn in.
    const int textWidth = QFontMetrics(CMenuEx::ItemFont()).horizontalAdvance("Set Frequency");
    EXPECT_GE(geometry.right() + 1 - menuex::TextRect(geometry).left(), textWidth);
    EXPECT_GE(popup->width(), menuex::TextRect(geometry).left() + textWidth);
}

TEST(OwnerDrawnMenuTest, MeasureItemOfRecords) {
    CMenuEx menu;
    // Expected width is the text advance plus 10 and 6. A command adds 16 and the id -1 record
    // adds 31, so a 90-pixel text gives 122 and 137.
    const int width = QFontMetrics(CMenuEx::ItemFont()).horizontalAdvance("Set Frequency") + 10 + 6;
    CMenuExItem command{"Set Frequency", 32868, -1};
    CMenuExItem popup{"Set Frequency", -1, -1};
    CMenuExItem separator{"", 0, -1};
    EXPECT_EQ(menu.MeasureItem(command), QSize(width + 16, 19));
    EXPECT_EQ(menu.MeasureItem(popup), QSize(width + 31, 19));
    // The empty record with id 0 is 10 pixels high.
    EXPECT_EQ(menu.MeasureItem(separator).height(), 10);
}

TEST(OwnerDrawnMenuTest, DrawsItemsForReview) {
    CMenuEx menu;
    const int itemWidth = 140;
    // 19*4+10 holds four 19-pixel rows plus the 10-pixel row; magenta marks any pixel that no item
    // painted.
    QImage image(itemWidth, 19 * 4 + 10, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    struct Row {
        CMenuExItem item;
        bool selected, grayed, checked;
        int height;
    } rows[] = {
        {{"Set Frequency", 32868, -1}, false, false, false, 19},
        {{"Set Frequency", 32868, -1}, true, false, false, 19},
        {{"", 0, -1}, false, false, false, 10},
        {{"Checked", 1, -1}, false, false, true, 19},
        {{"Greyed", 2, -1}, false, true, true, 19},
    };
    int y = 0;
    for (const Row& row : rows) {
        menu.DrawItem(painter, QRect(0, y, itemWidth, row.height), row.item, row.selected, row.grayed, row.checked);
        // Rows stack downward, with tops at 0, 19, 38, 48 and 67, ending exactly at the image
        // height of 86.
        y += row.height;
    }
    painter.end();
    // Every pixel belongs to an item; the icon column is grey, the rest pale.
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) ASSERT_NE(image.pixelColor(px, py), QColor(Qt::magenta));
    EXPECT_EQ(image.pixelColor(2, 48), QColor(210, 210, 210));             // separator's icon column
    EXPECT_EQ(image.pixelColor(100, 40), QColor(239, 243, 255));           // separator background
    // (0,19) is the top-left corner of the selected row.
    EXPECT_EQ(image.pixelColor(0, 19), QColor(49, 106, 197));              // selection frame
    EXPECT_EQ(image.pixelColor(itemWidth - 10, 20), QColor(193, 210, 238));  // selection fill
    // y=43 falls inside the 10-pixel row, which spans 38 to 47.
    EXPECT_EQ(image.pixelColor(26, 43), QColor(64, 0, 128));               // separator line starts 26 in

    // Saved at three times the size for viewing.
    EXPECT_TRUE(image.scaled(image.size() * 3).save(testsupport::ArtifactPath("owner_drawn_menu")));
}

}  // namespace
