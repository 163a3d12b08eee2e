#include "platform/widgets/BoxWindowSystem.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

BoxWindowSystem g_qtWindowSystem;
BoxWindowSystem* g_installed = nullptr;

}  // namespace

void BoxWindowSystem::RaiseAndActivate(QWidget& window) {
    window.raise();
    window.activateWindow();
}

void BoxWindowSystem::Alert(QWidget& window) { QApplication::alert(&window); }

void BoxWindowSystem::ClearAlert(QWidget& window) {
    // Qt takes a window's mark back only as it is activated or as a timed
    // alert runs out; the slot that does the latter takes it back at once
    // (and does nothing to a window without one).
    if (QWindow* handle = window.window()->windowHandle()) {
        QMetaObject::invokeMethod(handle, "_q_clearAlert", Qt::DirectConnection);
    }
}

BoxWindowSystem& CurrentBoxWindowSystem() { return g_installed != nullptr ? *g_installed : g_qtWindowSystem; }

BoxWindowSystem* SetBoxWindowSystem(BoxWindowSystem* system) {
    BoxWindowSystem* previous = g_installed;
    g_installed = system;
    return previous;
}

}  // namespace platform
