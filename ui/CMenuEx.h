#pragma once
// A menu built from the menu tables whose pop-up items the menu object
// draws itself: a pale background, a grey icon column, a blue-framed
// selection and a "√" check mark. Built on the stack, tracked, destroyed.

#include "platform/PlatformConstants.h"
#include "ui/CMenuExItem.h"
#include "ui/MenuResources.h"

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPoint>
#include <memory>
#include <vector>

class QPainter;
class QStyle;

class CMenuEx {
public:
    CMenuEx();
    ~CMenuEx();
    CMenuEx(const CMenuEx&) = delete;
    CMenuEx& operator=(const CMenuEx&) = delete;

    // Builds the menu; false when there is no such menu, which leaves it empty.
    bool LoadMenu(UINT menuId);

    // The pop-up at a top-level position, or nullptr.
    QMenu* GetSubMenu(int position) const;

    // Shows a pop-up at a screen position until the operator chooses or
    // dismisses it; the chosen command id, or 0.
    static int TrackPopupMenu(QMenu* popup, const QPoint& screenPosition);

    QSize MeasureItem(const CMenuExItem& item) const;
    // The font items are drawn (and so measured) in.
    static QFont ItemFont();
    void DrawItem(QPainter& painter, const QRect& rect, const CMenuExItem& item, bool selected, bool grayed,
                  bool checked) const;

    int m_separatorHeight = menuex::kSeparatorHeight;
    QColor m_backgroundColor{239, 243, 255};
    QColor m_selectedTextColor;
    QColor m_textColor;
    int m_iconWidth = menuex::kIconWidth;
    int m_iconHeight = menuex::kIconHeight;

private:
    void ConvertSubMenu(const std::vector<menus::MenuEntry>& source, QMenu& target);
    void DrawItemText(QPainter& painter, const QRect& rect, const QString& text, bool selected, bool grayed) const;
    void DrawCheckOrImage(QPainter& painter, const QRect& rect, bool selected, bool grayed, bool checked) const;

    std::unique_ptr<QStyle> m_style;  // draws every pop-up; outlives them
    QMenu m_menu;                     // the top level: never shown
    std::vector<QMenu*> m_popups;     // top-level pop-ups in position order
    std::vector<std::unique_ptr<CMenuExItem>> m_items;
};
