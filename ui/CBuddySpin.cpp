/*
 * A pair of stacked arrows that step a CNumEdit buddy. A press steps once at once and starts a
 * timer. The first tick switches the timer to the repeat period, and each tick steps again while
 * the pointer stays over the pressed arrow. Release, hiding, disabling, losing the mouse grab and
 * window deactivation all call StopRepeat, so no repeat keeps running once the arrow can no longer
 * be released normally.
 */
#include "ui/CBuddySpin.h"

#include "ui/CNumEdit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

CBuddySpin::CBuddySpin(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);   // the text field keeps the focus
}

void CBuddySpin::SetNotify(platform::WindowHandle target, UINT message, WPARAM wParam) {
    m_notifyTarget = target;
    m_notifyMessage = message;
    m_notifyWParam = wParam;
}

// The buddy's value changes by delta times m_stepFactor. The notify target, when one is set, then
// gets the stored message with lParam 0.
void CBuddySpin::Step(int delta) {
    if (!m_buddy) return;
    const float increment = static_cast<float>(delta) * m_stepFactor;
    m_buddy->SetValue(m_buddy->GetValue() + increment);
    if (m_notifyTarget != platform::kNoWindow)
        platform::SendWindowMessage(m_notifyTarget, m_notifyMessage, m_notifyWParam, 0);
}

void CBuddySpin::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    // With an odd height the lower arrow gets the extra pixel: a height of 21 gives halves of 10
    // and 11.
    const int half = height() / 2;
    const QRect up(0, 0, width(), half), down(0, half, width(), height() - half);
    for (const QRect& r : {up, down}) {
        painter.fillRect(r, palette().button());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::ButtonText));
    const int cx = width() / 2;
    painter.drawPolygon(QPolygon({QPoint(cx - 3, half / 2 + 2), QPoint(cx + 3, half / 2 + 2), QPoint(cx, half / 2 - 2)}));
    const int cy = half + (height() - half) / 2;
    painter.drawPolygon(QPolygon({QPoint(cx - 3, cy - 2), QPoint(cx + 3, cy - 2), QPoint(cx, cy + 2)}));
}

void CBuddySpin::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    m_heldDirection = ArrowAt(event->position().toPoint());
    m_overHeldArrow = true;
    m_repeatStarted = false;
    // The first step happens on the press itself; the timer only adds repeats after
    // kRepeatDelayMs.
    Step(m_heldDirection);
    SetTimer(kRepeatTimerId, kRepeatDelayMs);
}

void CBuddySpin::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPoint point = event->position().toPoint();
    // Leaving the arrow pauses stepping without stopping the timer, so returning to it resumes the
    // repeat.
    m_overHeldArrow = rect().contains(point) && ArrowAt(point) == m_heldDirection;
}

void CBuddySpin::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) StopRepeat();
}

void CBuddySpin::OnTimer(UINT id) {
    if (id != kRepeatTimerId) return;
    // With no arrow held, for example after StopRepeat, a tick that is still pending only kills
    // the timer.
    if (m_heldDirection == 0) {
        KillTimer(kRepeatTimerId);
        return;
    }
    if (!m_repeatStarted) {
        // Only the first tick re-arms the timer, turning the initial delay into the shorter repeat
        // period.
        m_repeatStarted = true;
        SetTimer(kRepeatTimerId, kRepeatPeriodMs);
    }
    if (m_overHeldArrow) Step(m_heldDirection);
}

void CBuddySpin::StopRepeat() {
    m_heldDirection = 0;
    m_overHeldArrow = false;
    m_repeatStarted = false;
    KillTimer(kRepeatTimerId);
}

void CBuddySpin::hideEvent(QHideEvent* event) {
    StopRepeat();
    QWidget::hideEvent(event);
}

void CBuddySpin::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) StopRepeat();
    QWidget::changeEvent(event);
}

bool CBuddySpin::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate: StopRepeat(); break;
    default: break;
    }
    return QWidget::event(event);
}
