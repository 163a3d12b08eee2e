/*
 * A numeric entry made of a CNumEdit and a CBuddySpin placed at its right edge. Create places the
 * pair, either on a placeholder's geometry, hiding the placeholder, or on the given rectangle.
 * resizeEvent then lays out the two children. The event filter turns arrow and page keys in the
 * edit into spin steps. Precision, range, value and notification settings are forwarded to the
 * child that owns them, and SetNotify gives both children the same target.
 */
#include "ui/CSpinEdit.h"

#include "ui/CBuddySpin.h"
#include "ui/CNumEdit.h"
#include "ui/ControlIds.h"

#include <QKeyEvent>

CSpinEdit::CSpinEdit(UINT placeholderId)
    : m_edit(new CNumEdit(this)), m_spin(new CBuddySpin(this)), m_placeholderId(placeholderId) {
    SetControlId(m_edit, kEditId);
    SetControlId(m_spin, kSpinId);
    m_spin->SetBuddy(m_edit);
    m_edit->setFrame(false);
    m_edit->setAlignment(Qt::AlignCenter);
    // Giving focus to the composite moves it into the edit, which is where the event filter
    // watches the keys.
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
}

bool CSpinEdit::Create(QWidget* parent, const QRect& rect, int controlId) {
    // Without a parent, nothing is reparented or shown.
    if (!parent) return false;
    setParent(parent);
    SetControlId(this, controlId);
    QRect place = rect;
    if (m_placeholderId != 0) {
        // If no control has the placeholder id, `rect` stays the placement.
        if (QWidget* placeholder = FindControlById(parent, static_cast<int>(m_placeholderId), this)) {
            place = placeholder->geometry();
            placeholder->hide();
        }
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    m_edit->setFont(font);
    setGeometry(place);
    show();
    return true;
}

void CSpinEdit::resizeEvent(QResizeEvent*) {
    const int cx = width(), cy = height();
    // At 80 pixels wide the edit gets 65 pixels, and the spin gets 15 pixels at x 66, inset one
    // pixel at the top and bottom. Below 20 pixels the edit takes the whole width and the spin is
    // given zero width.
    if (cx < 20) {
        m_edit->setGeometry(0, 0, cx, cy);
        m_spin->setGeometry(cx - 14, 1, 0, cy - 2);
    } else {
        m_edit->setGeometry(0, 0, cx - 15, cy);
        m_spin->setGeometry(cx - 14, 1, 15, cy - 2);
    }
}

bool CSpinEdit::eventFilter(QObject* watched, QEvent* event) {
    // Losing focus while a spin repeat runs stops the repeat. The event still passes on to the
    // edit.
    if (watched == m_edit && event->type() == QEvent::FocusOut) m_spin->StopRepeat();
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        // Returning true consumes the key, so the edit never sees these four keys. Each Step count
        // is scaled by the spin's step factor.
        case Qt::Key_PageUp: m_spin->Step(10); return true;
        case Qt::Key_PageDown: m_spin->Step(-10); return true;
        case Qt::Key_Up: m_spin->Step(1); return true;     // the arrows step like the up-down control
        case Qt::Key_Down: m_spin->Step(-1); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinEdit::SetPrecision(int decimals) { m_edit->Rules().SetPrecision(decimals); }

void CSpinEdit::SetRange(float min, float max, bool flag) { m_edit->Rules().SetRange(min, max, flag); }

void CSpinEdit::SetStep(float step) { m_spin->SetStepFactor(step); }

void CSpinEdit::SetTextColor(COLORREF color) {
    m_editTextColor = color;
    QPalette palette = m_edit->palette();
    // The COLORREF is split into its channels because the palette needs a QColor.
    palette.setColor(QPalette::Text, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    m_edit->setPalette(palette);
}

float CSpinEdit::GetValue() const { return m_edit->GetValue(); }

void CSpinEdit::SetValue(float value) { m_edit->SetValue(value); }

void CSpinEdit::SetNotify(platform::WindowHandle target, UINT message, WPARAM wParam) {
    m_notifyTarget = target;
    m_notifyMessage = message;
    m_notifyWParam = wParam;
    m_spin->SetNotify(target, message, wParam);
    m_edit->SetNotify(target, message, wParam);
}
