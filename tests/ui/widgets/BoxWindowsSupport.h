#pragma once
// What the box tests share: another program's window that has the keyboard,
// and a record of what boxes asked of the window system.

#include "platform/widgets/BoxWindowSystem.h"
#include "tests/support/EventLoop.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace boxtest {

// Another program's window, shown and active: the program's own windows
// are not. (The offscreen platform activates every window it shows, the
// box too, which is the operator turning to the program at once.)
struct OtherProgram {
    QWindow window;

    OtherProgram() {
        window.setGeometry(QRect(500, 300, 200, 120));
        window.show();
        window.requestActivate();
        testsupport::PumpUntil([this] { return QGuiApplication::focusWindow() == &window; });
    }
};

// Records each request and passes it on to Qt, so that the offscreen
// platform goes on acting as before.
class RecordingBoxWindowSystem : public platform::BoxWindowSystem {
public:
    RecordingBoxWindowSystem() : m_previous(platform::SetBoxWindowSystem(this)) {}
    ~RecordingBoxWindowSystem() override { platform::SetBoxWindowSystem(m_previous); }
    RecordingBoxWindowSystem(const RecordingBoxWindowSystem&) = delete;
    RecordingBoxWindowSystem& operator=(const RecordingBoxWindowSystem&) = delete;

    void RaiseAndActivate(QWidget& window) override {
        raised.emplace_back(&window);
        BoxWindowSystem::RaiseAndActivate(window);
    }
    void Alert(QWidget& window) override {
        alerted.emplace_back(&window);
        BoxWindowSystem::Alert(window);
    }
    void ClearAlert(QWidget& window) override {
        cleared.emplace_back(&window);
        BoxWindowSystem::ClearAlert(window);
    }

    static bool Names(const std::vector<QPointer<QWidget>>& requests, const QWidget* window) {
        return std::find(requests.begin(), requests.end(), window) != requests.end();
    }

    std::vector<QPointer<QWidget>> raised;
    std::vector<QPointer<QWidget>> alerted;
    std::vector<QPointer<QWidget>> cleared;

private:
    platform::BoxWindowSystem* m_previous;
};

}  // namespace boxtest
