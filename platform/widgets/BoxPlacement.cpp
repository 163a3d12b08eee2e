#include "platform/widgets/BoxPlacement.h"

#include "platform/BoxFocus.h"
#include "platform/widgets/BoxWindowSystem.h"
#include "platform/widgets/ShownBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr const char* kMessageBoxProperty = "sorelMessageBox";

// Enough to step back past the windows a few stacked dialogs leave.
constexpr std::size_t kRememberedWindows = 16;

// A window the operator sees and works in: not a box, a popup or a tooltip,
// not hidden or minimised.
bool CanHaveBoxOver(const QWidget* window) {
    if (window == nullptr || !window->isWindow() || IsMessageBoxWindow(*window)) return false;
    switch (window->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool: break;
        default: return false;
    }
    return window->isVisible() && !window->isMinimized() && !window->testAttribute(Qt::WA_DontShowOnScreen);
}

// The windows in the order they last came up or were turned to, newest
// first. Qt names only the active window, and under a stacked box that is
// the box below, not the dialog the operator was working in.
class RecentWindows : public QObject {
public:
    using QObject::QObject;

    QWidget* NewestWithBoxOver(const QWidget& box) {
        for (const QPointer<QWidget>& window : m_windows) {
            if (window != &box && CanHaveBoxOver(window)) return window;
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::WindowActivate) && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !IsMessageBoxWindow(*widget)) Note(widget);
        }
        return false;
    }

private:
    void Note(QWidget* window) {
        std::erase_if(m_windows, [window](const QPointer<QWidget>& kept) { return kept.isNull() || kept == window; });
        m_windows.insert(m_windows.begin(), window);
        if (m_windows.size() > kRememberedWindows) m_windows.resize(kRememberedWindows);
    }

    std::vector<QPointer<QWidget>> m_windows;
};

// Follows the windows from the first call on (on the UI thread).
RecentWindows* Recent() {
    static QPointer<RecentWindows> recent;
    if (recent.isNull() && qApp != nullptr) {
        recent = new RecentWindows(qApp);
        qApp->installEventFilter(recent);
    }
    return recent;
}

// The box up when this one comes: the new box stacks on it.
QWidget* BoxBelow(const QWidget& box) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == &box || !modal->isVisible() || !IsMessageBoxWindow(*modal)) return nullptr;
    return modal;
}

// The main window, shown or not, once it has a place: a box raised while it
// is hidden or minimised (at start, while quitting) opens where it was.
QWidget* MainWindowWithPlace(const QWidget& box) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &box || qobject_cast<QMainWindow*>(window) == nullptr) continue;
        if (window->isVisible() || window->testAttribute(Qt::WA_Moved)) return window;
    }
    return nullptr;
}

QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// One axis: inside the area, or from its start where longer (the caption
// stays reachable).
int KeptInside(int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// A box stacked on a box of another size would leave the text below
// showing round it, cut: it grows to cover the box below whole, with its own
// controls kept in its middle.
void CoverBoxBelow(QWidget& box, const QWidget& below) {
    const QSize cover = box.size().expandedTo(below.size());
    if (cover == box.size()) return;
    const QPoint shift((cover.width() - box.width()) / 2, (cover.height() - box.height()) / 2);
    box.setFixedSize(cover);
    if (box.layout() != nullptr) return;  // its layout spreads it over the new size
    for (QWidget* child : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->move(child->pos() + shift);
}

}  // namespace

bool IsMessageBoxWindow(const QWidget& widget) {
    return qobject_cast<const QMessageBox*>(&widget) != nullptr || widget.property(kMessageBoxProperty).toBool();
}

void FollowWindowsForMessageBoxes() {
    Recent();
    FollowShownBoxes();
}

void PrepareMessageBox(QWidget& box) {
    FollowWindowsForMessageBoxes();
    box.setProperty(kMessageBoxProperty, true);
    const bool hasWindow =
        box.parentWidget() != nullptr || BoxBelow(box) != nullptr || WindowUnderMessageBox(box) != nullptr;
    // Before its window is made, which tells the window system.
    const ProgramFocus program{QGuiApplication::applicationState() == Qt::ApplicationActive,
                               QApplication::activeWindow() != nullptr, hasWindow,
                               TakeKeyboardHandedOnByPreviousBox()};
    box.setAttribute(Qt::WA_ShowWithoutActivating, BoxFocusFor(program) == BoxFocus::AskForAttention);
    if (hasWindow) return;
    // A dialog with nothing to be transient for is made transient for a
    // hidden window of the display's; a window of its own opens where it is put.
    box.setWindowFlags((box.windowFlags() & ~Qt::WindowType_Mask) | Qt::Window | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

QWidget* WindowUnderMessageBox(const QWidget& box) {
    if (QWidget* parent = box.parentWidget()) return parent->window();
    for (QWidget* shown : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (shown != nullptr && shown != &box && CanHaveBoxOver(shown->window())) return shown->window();
    }
    if (RecentWindows* recent = Recent()) {
        if (QWidget* window = recent->NewestWithBoxOver(box)) return window;
    }
    // Windows not seen coming up: a modal one lies over the others, the main
    // window under them.
    QWidget* mainWindow = nullptr;
    QWidget* other = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &box || !CanHaveBoxOver(window)) continue;
        if (window->isModal()) return window;
        if (qobject_cast<QMainWindow*>(window) != nullptr) mainWindow = window;
        else other = window;
    }
    return mainWindow != nullptr ? mainWindow : other;
}

void PlaceMessageBox(QWidget& box) {
    QWidget* owner = WindowUnderMessageBox(box);
    QWidget* below = box.parentWidget() == nullptr ? BoxBelow(box) : nullptr;
    if (box.parentWidget() == nullptr) {
        // Stacked on another box, it is that box's transient, so that the
        // window manager keeps it above.
        QWidget* transientFor = below != nullptr ? below : owner;
        if (QWindow* window = box.windowHandle()) {
            window->setTransientParent(transientFor != nullptr ? transientFor->windowHandle() : nullptr);
        }
    }
    if (below != nullptr) CoverBoxBelow(box, *below);

    // A stacked box lies where the box below it does: over the same window.
    QWidget* placeOf = below != nullptr ? below : owner != nullptr ? owner : MainWindowWithPlace(box);
    QScreen* screen = placeOf != nullptr ? placeOf->screen() : box.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect over = placeOf != nullptr ? placeOf->geometry() : area;

    // The window manager's frame is not known before the box is first
    // mapped; the window under it has one like it.
    QMargins frame = FrameMargins(box);
    if (frame.isNull() && placeOf != nullptr) frame = FrameMargins(*placeOf);

    // With no screen known the window manager places it.
    if (!over.isEmpty()) {
        QRect client(QPoint(0, 0), box.size());
        client.moveCenter(over.center());
        if (!area.isEmpty()) {
            const QRect outer = client.marginsAdded(frame);
            client.moveTo(KeptInside(outer.left(), outer.width(), area.left(), area.width()) + frame.left(),
                          KeptInside(outer.top(), outer.height(), area.top(), area.height()) + frame.top());
        }
        box.setGeometry(client);
    }
    // Another program has the keyboard: the box waits over its window, and
    // the program asks for the operator's attention.
    if (box.testAttribute(Qt::WA_ShowWithoutActivating)) {
        QWidget& attention = owner != nullptr ? *owner : box;
        CurrentBoxWindowSystem().Alert(attention);
        NoteBoxAskedForAttention(box);
        return;
    }
    // The newest box is the one the operator answers first.
    CurrentBoxWindowSystem().RaiseAndActivate(box);
}

}  // namespace platform
