/*
 * Drives a drop-down selector whose state lives in a DropDownSelection shared with its popup list.
 * AddString, ResetContent and SetCurSel change that selection and then resync the list. A left
 * press toggles the popup below the button. A pick comes back as WM_DROPDOWN_SELCHANGE through
 * OnMessage, is committed with Pick, and is posted on to the parent with the list id. Only
 * push-kind buttons are painted: the bitmap face, the focus frame, and the caption to the left of
 * the arrow area.
 */
#include "ui/CDropDownButton.h"
#include "ui/FocusFrame.h"

#include "platform/widgets/Fonts.h"
#include "ui/ButtonFace.h"
#include "ui/CDropDownListBox.h"
#include "ui/CDropDownPopup.h"
#include "ui/ControlIds.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

CDropDownButton::CDropDownButton(QWidget* parent) : QPushButton(parent) {
    m_kind = ClassifyButtonStyle(this);
    m_captionFont = platform::FontByPixelHeight(QStringLiteral("Arial"), 14);
    m_hotCaptionFont = m_captionFont;
    // The hand cursor is applied only here, only if it loaded, and only while m_useHandCursor
    // holds its default. Changing that field later has no effect on the cursor.
    m_handCursor = LoadHandCursor();
    if (m_useHandCursor && m_handCursor) setCursor(*m_handCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CDropDownButton::~CDropDownButton() = default;

void CDropDownButton::SetBitmaps(UINT face, UINT hotFace) {
    m_faceBitmap = face;
    m_hotFaceBitmap = hotFace;
    FitButtonToFace(this, face);
}

bool CDropDownButton::CreateDropDown(QWidget*, UINT listId) {
    // The popup width is taken from the button's size at this moment. resizeEvent refreshes
    // m_clientRect later, but m_popupWidth is set only here.
    m_clientRect = rect();
    m_popupWidth = m_clientRect.width();
    // A second call reuses the existing popup. The list keeps the font from its first SetItemFont
    // call, so a later caption font is not passed on.
    if (!m_popup) m_popup = new CDropDownPopup(this, &m_selection);
    m_popup->List()->SetItemFont(m_captionFont);
    m_listId = listId;
    return true;
}

void CDropDownButton::AddString(const QString& text) {
    m_selection.AddString(text);
    // The popup list, once made, is rebuilt from the selection so it never shows stale rows.
    if (m_popup) m_popup->List()->SyncFromSelection();
}

void CDropDownButton::ResetContent() {
    m_selection.ResetContent();
    if (m_popup) m_popup->List()->SyncFromSelection();
}

void CDropDownButton::SetCurSel(int index) {
    m_selection.SetCurSel(index);
    ShowSelectedText();
}

void CDropDownButton::ShowSelectedText() {
    setText(m_selection.GetText(m_selection.GetCurSel()));
    if (m_popup) m_popup->List()->SyncFromSelection();
    update();
}

// Handles only WM_DROPDOWN_SELCHANGE and returns 1 for it; every other message returns 0. wParam
// carries the item index the popup sent.
LRESULT CDropDownButton::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_DROPDOWN_SELCHANGE) return 0;
    OnSelChange(static_cast<int>(wParam));
    return 1;
}

// Pick records the index as the committed choice that later RevertToCommitted calls return to. The
// button then stays hot, takes focus, and the parent is told through a posted message, not a sent
// one.
void CDropDownButton::OnSelChange(int index) {
    m_selection.Pick(index);
    setText(m_selection.GetText(index));
    m_hot = true;
    setFocus(Qt::OtherFocusReason);
    update();
    platform::PostWindowMessage(ParentWindowHandle(this), WM_DROPDOWN_SELCHANGE, m_listId, index);
}

void CDropDownButton::paintEvent(QPaintEvent*) {
    // Only the push kind is drawn; any other kind paints nothing at all.
    if (m_kind != kButtonKindPush) return;
    QPainter painter(this);
    const bool disabled = !isEnabled();
    DrawBitmapFace(painter, this, m_hot && !disabled ? m_hotFaceBitmap : m_faceBitmap);
    if (disabled) VeilDisabledFace(painter, rect());
    DrawFocusFrameIfFocused(painter, this);
    if (text().isEmpty()) return;
    painter.setFont(m_hot ? m_hotCaptionFont : m_captionFont);
    painter.setPen(disabled ? DisabledCaptionColor() : m_hot ? m_hotCaptionColor : m_captionColor);
    // The right 20 pixels of the face hold the arrow.
    painter.drawText(rect().adjusted(5, 0, -20, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void CDropDownButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_hot = false;
    if (m_popup) {
        const QPoint screenPoint = event->globalPosition().toPoint();
        if (m_popup->IsShown()) {
            // m_popupRect is in screen coordinates, hence the global position. While the popup is
            // open, a press inside that rect leaves it open.
            if (!m_popupRect.contains(screenPoint)) m_popup->hide();
        } else {
            ShowPopup();
        }
    }
    update();
    event->accept();
}

void CDropDownButton::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void CDropDownButton::ShowPopup() {
    // One extra pixel is added because the popup starts on the button's last row. For example, a
    // list height of 120 gives a 121-pixel popup whose first row overlaps the button.
    const int listHeight = m_selection.ListHeight(m_maxPopupHeight);
    // The popup overlaps the button's last pixel row and hangs below it.
    const QPoint lastRow = mapToGlobal(QPoint(m_clientRect.left(), m_clientRect.bottom()));
    m_popupRect = QRect(lastRow.x(), lastRow.y(), m_popupWidth, listHeight + 1);
    m_popup->setGeometry(m_popupRect);
    m_popup->show();
}

void CDropDownButton::enterEvent(QEnterEvent* event) {
    SetHot(true);
    QPushButton::enterEvent(event);
}

void CDropDownButton::leaveEvent(QEvent* event) {
    SetHot(false);
    QPushButton::leaveEvent(event);
}

void CDropDownButton::SetHot(bool hot) {
    // Repaints only when the hot state actually changes.
    if (hot == m_hot) return;
    m_hot = hot;
    update();
}

void CDropDownButton::focusOutEvent(QFocusEvent* event) {
    // Losing focus clears the hot look even while the pointer is still over the button.
    m_hot = false;
    update();
    QPushButton::focusOutEvent(event);
}

void CDropDownButton::resizeEvent(QResizeEvent* event) {
    m_clientRect = rect();
    QPushButton::resizeEvent(event);
}

void CDropDownButton::wheelEvent(QWheelEvent* event) {
    // The caption is refreshed and the parent notified only when Wheel returns an index. The event
    // is accepted either way, so it does not scroll a parent.
    const std::optional<int> index = m_selection.Wheel(event->angleDelta().y());
    if (index) {
        ShowSelectedText();
        platform::PostWindowMessage(ParentWindowHandle(this), WM_DROPDOWN_SELCHANGE, m_listId, *index);
    }
    event->accept();
}
