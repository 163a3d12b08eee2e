#pragma once
// The record each owner-drawn menu item carries, and the item geometry of
// the owner-drawn menu: sizes and the rectangles its drawing uses.

#include <QRect>
#include <QSize>
#include <QString>

struct CMenuExItem {
    QString text;
    int id = 0;           // 0 separator, -1 pop-up item, else the command id
    int imageIndex = -1;  // into the menu's image list; -1 none
};

namespace menuex {

constexpr int kSeparatorHeight = 10;
constexpr int kIconWidth = 16;
constexpr int kIconHeight = 15;
constexpr int kPopupArrowExtra = 15;

// Width and height of an item whose text measures textWidth pixels. A
// separator's width is left to the menu (0 here).
QSize MeasureItem(const CMenuExItem& item, int textWidth);

// The grey icon column along the item's left edge.
QRect IconColumn(const QRect& item);
// Where the text goes: right of the icon column with a small gap.
QRect TextRect(const QRect& item);
// The two-pixel etched line of a separator.
QRect SeparatorLine(const QRect& item);
// The box the check mark is centred in.
QRect MarkBox(const QRect& item);

}  // namespace menuex
