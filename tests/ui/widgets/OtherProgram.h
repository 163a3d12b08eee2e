#pragma once
// Another program's window, shown and active: the program's own windows
// are not. (The offscreen platform activates every window it shows, the
// box too, which is the operator turning to the program at once.)

#include "tests/support/EventLoop.h"

#include <QGuiApplication>
#include <QWindow>

namespace boxtest {

struct OtherProgram {
    QWindow window;

    OtherProgram() {
        window.setGeometry(QRect(500, 300, 200, 120));
        window.show();
        window.requestActivate();
        testsupport::PumpUntil([this] { return QGuiApplication::focusWindow() == &window; });
    }
};

}  // namespace boxtest
