/*
 * Shows a DropDownSelection as a list that bypasses Qt's own selection. The current row stands for
 * the selection's current index, and a delegate paints that row in the highlight colours. Hovering
 * moves the selection through HotTrack. A left click or double click reports the row to the
 * owner's OnPick. Navigation keys and Escape go to the owner instead of moving the list. The rows
 * themselves are only rebuilt or redrawn by SyncFromSelection and ShowSelection, with signals
 * blocked.
 */
#include "ui/CDropDownListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// Paints one row: framed, dark or teal when highlighted, text centred and
// cut with an ellipsis between x = 4 and the right edge minus 5.
class DropDownItemDelegate : public QStyledItemDelegate {
public:
    explicit DropDownItemDelegate(CDropDownListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    // Every row is kItemHeight tall at the view's width; with uniform item sizes set, the view can
    // rely on one row's size for all of them.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), DropDownSelection::kItemHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The highlight follows currentRow, not Qt's selection, because the selection mode is
        // NoSelection.
        const bool highlighted = index.row() == m_list->currentRow();
        painter->save();
        painter->setPen(m_list->m_frameColor);
        painter->setBrush(highlighted ? m_list->m_selColor : m_list->m_backColor);
        painter->drawRect(option.rect.adjusted(-1, -1, 0, 0));
        painter->setFont(m_list->font());
        painter->setPen(highlighted ? m_list->m_highlightTextColor : m_list->m_textColor);
        // Example: a row spanning x 0..199 gives a text area from x 4 to 194, 191 pixels wide. The
        // text is elided to that width and centred in it.
        const QRect textArea(QPoint(option.rect.left() + 4, option.rect.top()),
                             QPoint(option.rect.right() - 5, option.rect.bottom()));
        const QString text = painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                               textArea.width());
        painter->drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    CDropDownListBox* m_list;
};

bool IsNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: return true;
        default: return false;
    }
}

}  // namespace

CDropDownListBox::CDropDownListBox(QWidget* parent, IDropDownListOwner* owner, DropDownSelection* selection)
    : QListWidget(parent), m_owner(owner), m_selection(selection) {
    // The object name embeds kListId, giving list1125.
    setObjectName(QStringLiteral("list%1").arg(kListId));
    setItemDelegate(new DropDownItemDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, m_backColor);
    setPalette(colours);
    SyncFromSelection();
}

void CDropDownListBox::SetItemFont(const QFont& font) {
    // m_fontSet makes the first font stick; later calls, such as a repeated CreateDropDown, leave
    // it unchanged.
    if (m_fontSet) return;
    m_fontSet = true;
    setFont(font);
}

void CDropDownListBox::SyncFromSelection() {
    // Signals are blocked while rows are cleared and re-added, so the rebuild emits no current-row
    // changes.
    const QSignalBlocker blocker(this);
    clear();
    for (int i = 0; i < m_selection->GetCount(); ++i) addItem(m_selection->GetText(i));
    ShowSelection();
}

void CDropDownListBox::ShowSelection() {
    const QSignalBlocker blocker(this);
    // NoUpdate moves the current row without touching Qt's selection. The viewport is repainted
    // because the delegate draws the highlight from currentRow.
    setCurrentRow(m_selection->GetCurSel(), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void CDropDownListBox::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Hovering a different row moves the selection itself through HotTrack. Points outside any
    // item, and the row already current, change nothing.
    if (index.isValid() && index.row() != m_selection->GetCurSel()) {
        m_selection->HotTrack(index.row());
        ShowSelection();
    }
}

void CDropDownListBox::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A left press on an item is a pick and never reaches QListWidget; every other press falls
    // through to the base class.
    if (event->button() == Qt::LeftButton && index.isValid()) {
        m_owner->OnPick(index.row());
        return;
    }
    QListWidget::mousePressEvent(event);
}

// Releases are swallowed so the base view does not act on them.
void CDropDownListBox::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// A double click is treated as another press, so it picks too.
void CDropDownListBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CDropDownListBox::keyPressEvent(QKeyEvent* event) {
    // Navigation keys never move the list; the owner is told instead. With CDropDownPopup as the
    // owner, this closes the popup.
    if (IsNavigationKey(event->key())) {
        m_owner->OnKeyboardMove();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        m_owner->OnEscape();
        return;
    }
    QListWidget::keyPressEvent(event);
}
