/*
 * Builds a Qt menu from the menu tables and draws its pop-up items itself through a proxy style.
 * LoadMenu fills the unshown top-level QMenu, turning each pop-up entry into a QMenu that
 * ConvertSubMenu fills recursively; each converted pop-up gets the shared OwnerDrawMenuStyle and a
 * CMenuExItem record per entry. When Qt sizes or paints an item, the style rebuilds a record from
 * the style option and calls back into MeasureItem and DrawItem, which lay the item out with the
 * menuex geometry. TrackPopupMenu runs one pop-up and returns the data of the chosen action, which
 * is its command id.
 */
#include "ui/CMenuEx.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// Pixels added after the text when an item is measured, so drawn text keeps a gap before the
// item's right edge.
constexpr int kTextRightMargin = 6;

// Hands the pop-ups' item measuring and drawing to the menu object.
class OwnerDrawMenuStyle : public QProxyStyle {
public:
    explicit OwnerDrawMenuStyle(const CMenuEx& menu) : m_menu(menu) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Only menu items are measured by the menu object; every other kind of content keeps the
        // base style's size.
        if (type != CT_MenuItem || !item) return QProxyStyle::sizeFromContents(type, option, size, widget);
        QSize measured = m_menu.MeasureItem(RecordOf(*item));
        // A separator measures 0 wide, so it takes the width Qt proposed, with a floor of 1.
        if (measured.width() <= 0) measured.setWidth(std::max(1, size.width()));  // width left to the menu
        return measured;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item) return QProxyStyle::drawControl(element, option, painter, widget);
        // Qt's state flags become the three drawing switches: selection from State_Selected,
        // greyed when State_Enabled is missing, and the checked flag.
        m_menu.DrawItem(*painter, item->rect, RecordOf(*item), item->state & State_Selected,
                        !(item->state & State_Enabled), item->checked);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        // Zero margins let items fill the pop-up edge to edge, inside a 2-pixel panel frame.
        case PM_MenuHMargin:
        case PM_MenuVMargin: return 0;
        case PM_MenuPanelWidth: return 2;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

private:
    // The style cannot reach the stored records, so it rebuilds one from the option: 0 for a
    // separator, -1 for a pop-up item and 1 as a marker for any command (not its real id). Qt's
    // text carries the shortcut after a tab, and only the part before the first tab is kept, so
    // shortcuts are neither measured nor drawn.
    static CMenuExItem RecordOf(const QStyleOptionMenuItem& option) {
        CMenuExItem record;
        if (option.menuItemType == QStyleOptionMenuItem::Separator) return record;
        record.id = option.menuItemType == QStyleOptionMenuItem::SubMenu ? -1 : 1;
        record.text = option.text.section('\t', 0, 0);
        return record;
    }

    // The menu that owns this style through m_style, so the reference lives as long as the style
    // does.
    const CMenuEx& m_menu;
};

}  // namespace

// The text colours are read from the application palette once, at construction.
CMenuEx::CMenuEx()
    : m_selectedTextColor(QApplication::palette().color(QPalette::HighlightedText)),
      m_textColor(QApplication::palette().color(QPalette::Text)),
      m_style(std::make_unique<OwnerDrawMenuStyle>(*this)) {}

CMenuEx::~CMenuEx() {
    // The pop-ups are children of the top level; they go with it, before
    // the style they use.
    m_popups.clear();
    m_menu.clear();
}

// Only top-level pop-ups are remembered, in m_popups in table order; top-level commands carry
// their id as action data so a chosen one reports it. Top-level entries get no record.
bool CMenuEx::LoadMenu(UINT menuId) {
    const auto source = menus::LoadMenuResource(int(menuId));
    if (!source) return false;
    for (const menus::MenuEntry& entry : *source) {
        switch (entry.kind) {
        case menus::MenuEntry::Kind::Separator:
            m_menu.addSeparator();
            break;
        case menus::MenuEntry::Kind::Popup: {
            QMenu* popup = m_menu.addMenu(entry.text);
            m_popups.push_back(popup);
            ConvertSubMenu(entry.items, *popup);
            break;
        }
        case menus::MenuEntry::Kind::Command:
            m_menu.addAction(entry.text)->setData(entry.id);
            break;
        }
    }
    return true;
}

// The style is set before any item is added, and nested pop-ups get it through the recursion. A
// pop-up's own record is pushed after the records of its children, because the recursion runs
// first.
void CMenuEx::ConvertSubMenu(const std::vector<menus::MenuEntry>& source, QMenu& target) {
    target.setStyle(m_style.get());
    for (const menus::MenuEntry& entry : source) {
        auto record = std::make_unique<CMenuExItem>();
        record->text = entry.text;
        switch (entry.kind) {
        case menus::MenuEntry::Kind::Separator:
            record->id = 0;
            target.addSeparator();
            break;
        case menus::MenuEntry::Kind::Popup: {
            record->id = -1;
            QMenu* popup = target.addMenu(entry.text);
            ConvertSubMenu(entry.items, *popup);
            break;
        }
        case menus::MenuEntry::Kind::Command: {
            record->id = entry.id;
            QAction* action = target.addAction(entry.text);
            action->setData(entry.id);
            // An entry becomes checkable only when it starts checked, so an unchecked table entry
            // is a plain action.
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
            action->setEnabled(!entry.grayed);
            break;
        }
        }
        m_items.push_back(std::move(record));
    }
}

// Positions count every top-level action, separators and commands included; such a position yields
// nullptr because its action has no menu.
QMenu* CMenuEx::GetSubMenu(int position) const {
    const QList<QAction*> actions = m_menu.actions();
    if (position < 0 || position >= actions.size()) return nullptr;
    return actions[position]->menu();
}

int CMenuEx::TrackPopupMenu(QMenu* popup, const QPoint& screenPosition) {
    if (!popup) return 0;
    // exec blocks until the pop-up closes; dismissal returns no action, which gives 0.
    const QAction* chosen = popup->exec(screenPosition);
    return chosen ? chosen->data().toInt() : 0;
}

// Example: for text 50 pixels wide, textInset is 26 - 16 = 10, so textWidth is 66.
// menuex::MeasureItem then adds the 16-pixel icon column for 82, or 97 for a pop-up item, and a
// height of 19.
QSize CMenuEx::MeasureItem(const CMenuExItem& item) const {
    // A separator returns here with the member m_separatorHeight, so menuex's own separator height
    // is never used from this path.
    if (item.id == 0) return {0, m_separatorHeight};
    // Measured in the font it is drawn in, with the gap between the icon
    // column and the text and a margin after it, so the text is never clipped.
    const QRect sample(0, 0, 100, 10);
    const int textInset = menuex::TextRect(sample).left() - menuex::kIconWidth;
    const int textWidth = QFontMetrics(ItemFont()).horizontalAdvance(item.text) + textInset + kTextRightMargin;
    return menuex::MeasureItem(item, textWidth);
}

// 12-pixel Arial, set in pixels so measured and drawn widths agree on any screen resolution.
QFont CMenuEx::ItemFont() {
    QFont font("Arial");
    font.setPixelSize(12);
    return font;
}

void CMenuEx::DrawItem(QPainter& painter, const QRect& rect, const CMenuExItem& item, bool selected, bool grayed,
                       bool checked) const {
    // The painter belongs to the style, so its pen, brush and font are restored after the item.
    painter.save();
    painter.fillRect(rect, m_backgroundColor);
    painter.fillRect(menuex::IconColumn(rect), QColor(210, 210, 210));
    if (item.id == 0) {
        // Etched line: dark upper and left edges, white lower and right.
        const QRect line = menuex::SeparatorLine(rect);
        painter.fillRect(line, Qt::white);
        // The dark top row stops one pixel short and the dark left column one row short, leaving
        // the white fill showing on the bottom row and right column.
        painter.fillRect(QRect(line.left(), line.top(), line.width() - 1, 1), QColor(64, 0, 128));
        painter.fillRect(QRect(line.left(), line.top(), 1, line.height() - 1), QColor(64, 0, 128));
    } else {
        DrawItemText(painter, rect, item.text, selected, grayed);
        DrawCheckOrImage(painter, rect, selected, grayed, checked);
    }
    painter.restore();
}

void CMenuEx::DrawItemText(QPainter& painter, const QRect& rect, const QString& text, bool selected,
                           bool grayed) const {
    if (selected) {
        painter.setPen(QPen(QColor(49, 106, 197), 1));
        painter.setBrush(QColor(193, 210, 238));
        // The rectangle is shrunk by one so the 1-pixel frame stays inside the item.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.setFont(ItemFont());
    const QRect textRect = menuex::TextRect(rect);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextExpandTabs;
    if (grayed) {
        // Embossed: white one pixel down and right, grey on top.
        painter.setPen(Qt::white);
        painter.drawText(textRect.translated(1, 1), flags, text);
        painter.setPen(QColor(127, 127, 127));
        painter.drawText(textRect, flags, text);
    } else {
        painter.setPen(selected ? m_selectedTextColor : m_textColor);
        painter.drawText(textRect, flags, text);
    }
}

void CMenuEx::DrawCheckOrImage(QPainter& painter, const QRect& rect, bool selected, bool grayed, bool checked) const {
    if (!checked) return;  // no item carries an image
    // A 20 by 19 box at the item's top-left corner; an enabled mark is drawn 2 pixels inside it.
    const QRect box = menuex::MarkBox(rect);
    const QString mark = QStringLiteral("√");
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setFont(QApplication::font());
    if (grayed) {
        painter.setPen(Qt::white);
        painter.drawText(box.adjusted(1, 1, 0, 0), flags, mark);
        painter.setPen(QColor(127, 127, 127));
        painter.drawText(box, flags, mark);
    } else {
        painter.setPen(m_textColor);
        painter.drawText(box.adjusted(2, 2, -2, -2), flags, mark);
    }
}
