#include "ui/CaptionGesture.h"

namespace skin {

void CaptionGesture::Press(const QPoint& globalPosition) {
    m_pressed = true;
    m_pressPosition = globalPosition;
}

CaptionGesture::Action CaptionGesture::Move(const QPoint& globalPosition, int dragDistance) {
    if (!m_pressed || (globalPosition - m_pressPosition).manhattanLength() < dragDistance) return Action::None;
    // The window system owns the pointer from here until it is released.
    m_pressed = false;
    return Action::StartMove;
}

void CaptionGesture::Release() { m_pressed = false; }

CaptionGesture::Action CaptionGesture::DoubleClick() {
    m_pressed = false;
    return Action::ToggleMaximize;
}

}  // namespace skin
