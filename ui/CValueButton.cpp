/*
 * A bitmap button that holds a value in a ValueButtonModel and shows the model's caption. The
 * model splits the face into left, middle and right areas. A left or right press steps the value,
 * and holding it repeats once the hover timer starts the repeat timer. A middle press opens a
 * value dialog after the release. The wheel and the arrow keys also step. SyncModel copies the
 * display kind and the partner's model into the model before each model call. Every change goes
 * through Announce, which posts WM_VALUEBUTTON_CHANGED with the control id and new value to the
 * parent.
 */
#include "ui/CValueButton.h"
#include "ui/FocusFrame.h"

#include "ui/CValueDlg.h"
#include "ui/ControlIds.h"
#include "ui/ButtonFace.h"
#include "ui/ValueCaptions.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// How long the pointer rests before the repeat timer (re)starts.
constexpr UINT kHoverAfterPressMs = 100;
constexpr UINT kHoverAfterMoveMs = 5;
}  // namespace

CValueButton::CValueButton(QWidget* parent, int controlId) : QAbstractButton(parent) {
    SetControlId(this, controlId);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_kind = ClassifyButtonStyle(this);
    m_handCursor = LoadHandCursor();
    // The cursor is chosen once, here, from the setting and whether a hand cursor could be loaded.
    setCursor(m_useHandCursor && m_handCursor ? *m_handCursor : QCursor(Qt::ArrowCursor));
}

void CValueButton::SetBitmaps(UINT normal, UINT left, UINT middle, UINT right) {
    m_normalFace = normal;
    m_leftFace = left;
    m_middleFace = middle;
    m_rightFace = right;
    FitButtonToFace(this, normal);
    // Areas are computed from the size after FitButtonToFace, and resizeEvent recomputes them on
    // later size changes.
    m_model.ComputeAreas(width(), height());
}

void CValueButton::SetValue(int value) {
    SyncModel();
    m_model.SetValue(value);
    setText(m_model.Caption());
    update();
}

void CValueButton::StepBy(int delta) {
    SyncModel();
    Announce(m_model.StepBy(delta));
}

void CValueButton::SyncModel() {
    m_model.m_displayKind = m_displayKind;
    m_model.m_partner = m_partner ? &m_partner->m_model : nullptr;
}

void CValueButton::SetArea(int area) {
    if (area == m_area) return;
    m_area = area;
    update();
}

void CValueButton::Announce(std::optional<int> value) {
    // An empty result posts nothing and leaves the caption and face as they are.
    if (!value) return;
    setText(m_model.Caption());
    update();
    platform::PostWindowMessage(ParentWindowHandle(this), WM_VALUEBUTTON_CHANGED,
                                static_cast<WPARAM>(ControlId(this)), static_cast<LPARAM>(*value));
}

void CValueButton::paintEvent(QPaintEvent*) {
    // Only buttons of kind 0 are painted at all.
    if (m_kind != 0) return;
    QPainter painter(this);
    const bool disabled = !isEnabled();
    UINT face = m_disabledFace;
    if (!disabled) {
        switch (m_area) {
        case ValueButtonModel::kAreaLeft: face = m_leftFace; break;
        case ValueButtonModel::kAreaMiddle: face = m_middleFace; break;
        case ValueButtonModel::kAreaRight: face = m_rightFace; break;
        default: face = m_normalFace; break;
        }
    }
    DrawBitmapFace(painter, this, face);
    if (disabled) VeilDisabledFace(painter, rect());
    DrawFocusFrameIfFocused(painter, this);
    // An enabled button with no caption stops after the face, while a disabled one goes on to draw
    // its caption in the disabled colour.
    if (!disabled && text().isEmpty()) return;
    QFont font(QStringLiteral("Arial Unicode MS"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(disabled ? DisabledCaptionColor()
                            : QColor(RedOf(m_captionColor), GreenOf(m_captionColor), BlueOf(m_captionColor)));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void CValueButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    m_model.ComputeAreas(width(), height());
}

void CValueButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    SetArea(m_model.AreaAt(p.x(), p.y()));
    // Every move sets the hover timer to 5 ms, and when it fires it starts the repeat timer if a
    // press armed it.
    SetTimer(kHoverTimerId, kHoverAfterMoveMs);
    event->accept();
}

void CValueButton::leaveEvent(QEvent*) {
    // While held, the pointer leaving the button shows the middle face rather than the plain one.
    SetArea(m_pressed ? ValueButtonModel::kAreaMiddle : ValueButtonModel::kAreaNone);
}

// Without the focus the release may never come: the repeat ends here too,
// so it cannot resume by itself when the pointer returns.
void CValueButton::focusOutEvent(QFocusEvent* event) {
    m_pressed = false;
    m_area = ValueButtonModel::kAreaNone;
    StopRepeat();
    update();
    QAbstractButton::focusOutEvent(event);
}

void CValueButton::hideEvent(QHideEvent* event) {
    m_pressed = false;
    m_area = ValueButtonModel::kAreaNone;
    StopRepeat();
    QAbstractButton::hideEvent(event);
}

void CValueButton::StopRepeat() {
    m_repeatArmed = false;
    m_model.ResetRepeat();
    KillTimer(m_repeatTimerId);
    KillTimer(kHoverTimerId);
}

void CValueButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    // The press point decides, also when no move preceded it.
    const QPoint p = event->position().toPoint();
    SetArea(m_model.AreaAt(p.x(), p.y()));
    SyncModel();
    if (m_area == ValueButtonModel::kAreaLeft || m_area == ValueButtonModel::kAreaRight) {
        setFocus(Qt::MouseFocusReason);
        m_pressed = true;
        m_repeatArmed = true;
        // The hover timer is started here only when the press changed the value. A later move can
        // still start it through mouseMoveEvent.
        const auto posted = m_model.PressEnd(static_cast<ValueButtonModel::Area>(m_area));
        if (posted) {
            Announce(posted);
            SetTimer(kHoverTimerId, kHoverAfterPressMs);
        }
    } else if (m_area == ValueButtonModel::kAreaMiddle) {
        setFocus(Qt::MouseFocusReason);
        // The dialog runs once the press has completed, so the button is
        // never left pressed behind it.
        m_dialogPending = KindHasValueDialog(m_displayKind);
        // A middle press neither repeats nor stays pressed, and its area is cleared at once.
        m_repeatArmed = false;
        m_pressed = false;
        m_area = ValueButtonModel::kAreaNone;
        update();
    }
}

void CValueButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    m_pressed = false;
    StopRepeat();
    if (m_dialogPending) {
        m_dialogPending = false;
        // The queued call lets this release handler return before the modal dialog runs.
        QMetaObject::invokeMethod(this, &CValueButton::RunValueDialog, Qt::QueuedConnection);
    }
}

void CValueButton::RunValueDialog() {
    SyncModel();
    CValueDlg dialog(nullptr);
    // The dialog works in its own number, converted from the model value and back. A number that
    // converts to nothing leaves the value unchanged.
    dialog.m_value = DialogNumberForValue(m_displayKind, m_model.GetValue());
    if (dialog.exec() != QDialog::Accepted) return;
    const auto value = ValueForDialogNumber(m_displayKind, dialog.m_value);
    if (!value) return;
    m_model.SetValue(*value);
    Announce(m_model.GetValue());
}

void CValueButton::OnTimer(UINT id) {
    if (id == kHoverTimerId) {
        KillTimer(kHoverTimerId);
        // The hover timer fires once, and only an armed press turns it into the periodic repeat
        // timer.
        if (m_repeatArmed) SetTimer(m_repeatTimerId, m_repeatPeriod);
        return;
    }
    if (id == m_repeatTimerId) {
        SyncModel();
        // Each tick passes the area under the pointer now, so the model steps according to where
        // the pointer is at that tick.
        Announce(m_model.RepeatTick(static_cast<ValueButtonModel::Area>(m_area)));
    }
}

void CValueButton::wheelEvent(QWheelEvent* event) {
    SyncModel();
    Announce(m_model.Wheel(event->angleDelta().y()));
    event->accept();
}

void CValueButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    // Left and Down step by -1, and Up and Right by +1. Other keys keep the normal button
    // handling.
    case Qt::Key_Down: StepBy(-1); break;
    case Qt::Key_Up:
    case Qt::Key_Right: StepBy(1); break;
    default: QAbstractButton::keyPressEvent(event); return;
    }
    event->accept();
}
