#pragma once
// What the Update dialog does, without its widgets: UPDATE binds the update
// socket and starts the worker that reads the image beside the executable
// and sends it; progress reaches the UI thread as posted messages; the worker
// shows the result box itself. A second UPDATE while one runs is refused and
// the dialog may not close during a transfer. UI thread only.

#include "devices/FirmwareSender.h"
#include "platform/MessageWindow.h"
#include "platform/UdpSocket.h"
#include "platform/WorkerThread.h"

#include <functional>
#include <string>

constexpr UINT WM_UPDATE_RANGE = WM_USER + 0x330;     // wParam the declared block count
constexpr UINT WM_UPDATE_PROGRESS = WM_USER + 0x331;  // wParam the blocks sent
constexpr UINT WM_UPDATE_FINISHED = WM_USER + 0x332;  // wParam 1 on success

constexpr const char* UPDATE_IMAGE_FILE = "ZM-N485-LINK.bin";

class UpdateController : public platform::MessageWindow {
public:
    // imageFolder: where UPDATE_IMAGE_FILE lies (the executable's folder).
    explicit UpdateController(std::string imageFolder, UpdateTiming timing = {});
    ~UpdateController() override;

    void SetChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // False when refused (a transfer runs) or the socket cannot be bound.
    bool OnUpdate();
    bool Running() const { return m_running; }
    bool CanClose() const { return !m_running; }
    int ProgressRange() const { return m_range; }
    int ProgressPosition() const { return m_position; }
    // The outcome of the last transfer: nullopt while none has ended.
    std::optional<bool> LastResult() const { return m_lastResult; }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Transfer(std::stop_token stop, platform::Ipv4Endpoint unit);
    void Changed();

    std::string m_imageFolder;
    UpdateTiming m_timing;
    platform::UdpSocket m_socket;
    platform::WorkerThread m_worker;
    bool m_running = false;
    int m_range = 0;
    int m_position = 0;
    std::optional<bool> m_lastResult;
    std::function<void()> m_changed;
};
