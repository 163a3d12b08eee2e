#pragma once
// What a message box asks of the window system: to be raised and given the
// keyboard, or to draw the operator's attention to a window and, once nothing
// is owed there any more, to stop. Behind one replaceable object, as the
// offscreen platform grants every request and shows none of them: tests
// install a recorder to see what a box asked for.

class QWidget;

namespace platform {

class BoxWindowSystem {
public:
    virtual ~BoxWindowSystem() = default;
    // Raises the window over the others and makes it the active window.
    virtual void RaiseAndActivate(QWidget& window);
    // Marks the window as wanting the operator's attention, until it is
    // activated or the mark is cleared.
    virtual void Alert(QWidget& window);
    // Takes back a mark Alert set on the window, if it is still there.
    virtual void ClearAlert(QWidget& window);
};

// The window system in force: Qt's, unless a test installed its own.
BoxWindowSystem& CurrentBoxWindowSystem();

// Installs one (nullptr restores Qt's) and returns the one it replaces. The
// caller keeps ownership. UI thread only.
BoxWindowSystem* SetBoxWindowSystem(BoxWindowSystem* system);

}  // namespace platform
