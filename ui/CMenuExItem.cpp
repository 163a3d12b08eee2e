/*
 * Item geometry derived from the 16 by 15 icon size: text and the separator line begin 26 pixels
 * right of the item's left edge, and every other item is 19 pixels high.
 */
#include "ui/CMenuExItem.h"

namespace menuex {

QSize MeasureItem(const CMenuExItem& item, int textWidth) {
    if (item.id == 0) return {0, kSeparatorHeight};
    int width = textWidth + kIconWidth;
    if (item.id == -1) width += kPopupArrowExtra;
    return {width, kIconHeight + 4};
}

QRect IconColumn(const QRect& item) {
    return QRect(item.left(), item.top(), kIconWidth + 5, item.height());
}

QRect TextRect(const QRect& item) {
    QRect text = item;
    text.setLeft(item.left() + kIconWidth + 10);
    return text;
}

QRect SeparatorLine(const QRect& item) {
    const int left = item.left() + kIconWidth + 10;
    const int right = item.left() + item.width() - 2;  // exclusive
    // For an item 100 pixels wide at x 0, the line runs from 26 to 98, which is 72 wide, in the
    // middle row.
    return QRect(left, item.top() + item.height() / 2, right - left, 2);
}

QRect MarkBox(const QRect& item) {
    return QRect(item.left(), item.top(), kIconWidth + 4, kIconHeight + 4);
}

}  // namespace menuex
