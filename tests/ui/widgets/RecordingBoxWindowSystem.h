#pragma once
// What message boxes asked of the window system, recorded.

#include "platform/widgets/BoxWindowSystem.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace boxtest {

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
