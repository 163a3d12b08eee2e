#pragma once
// What the mouse does on the skin-drawn caption. A press alone does nothing:
// handing the press to the window system's move at once would swallow the
// second click of a double-click. The move starts once the pointer has
// travelled the drag distance with the button held; a double-click toggles
// maximised and normal.

#include <QPoint>

namespace skin {

class CaptionGesture {
public:
    enum class Action { None, StartMove, ToggleMaximize };

    void Press(const QPoint& globalPosition);
    // StartMove once per press, when the pointer is dragDistance or more
    // (Manhattan length) away from where it was pressed.
    Action Move(const QPoint& globalPosition, int dragDistance);
    void Release();
    Action DoubleClick();

    bool IsPressed() const { return m_pressed; }

private:
    bool m_pressed = false;
    QPoint m_pressPosition;
};

}  // namespace skin
