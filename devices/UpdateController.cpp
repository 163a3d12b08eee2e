/*
 * Runs at most one firmware transfer at a time. OnUpdate binds the socket, resets progress and
 * starts Transfer on the worker thread. Transfer reads the image, sends it through a
 * FirmwareSender and posts range, progress and its end as window messages. OnMessage applies these
 * on the UI thread, and on the finished message it joins the worker, closes the socket and clears
 * m_running. Each applied change calls the changed handler.
 */
#include "devices/UpdateController.h"

#include "link/LinkGlobals.h"
#include "platform/MessageBoxes.h"

namespace {
constexpr auto kJoinLimit = std::chrono::seconds(30);
}  // namespace

UpdateController::UpdateController(std::string imageFolder, UpdateTiming timing)
    : m_imageFolder(std::move(imageFolder)), m_timing(timing) {}

UpdateController::~UpdateController() {
    // The worker is stopped before the socket it sends on is closed.
    m_worker.StopAndJoin(kJoinLimit);
    m_socket.Close();
}

void UpdateController::Changed() {
    if (m_changed) m_changed();
}

bool UpdateController::OnUpdate() {
    if (m_running) return false;
    // Waits for any thread left from the previous transfer before m_worker is started again.
    m_worker.Join(kJoinLimit);
    const auto port = static_cast<std::uint16_t>(g_udpPort.load());
    // If the target address does not parse, the endpoint gets address 0. Transfer then finds no
    // local address, skips the send and reports failure.
    const auto unit = platform::ParseIpv4(TargetIp());
    if (!m_socket.Open({LinkBindAddress(), port, false, true})) {
        platform::StandardMessageBox("Winsock error!", "Warming", MB_ICONINFORMATION);
        return false;
    }
    // Setting m_running before the worker starts makes a second OnUpdate return false straight
    // away.
    m_running = true;
    m_range = 0;
    m_position = 0;
    const platform::Ipv4Endpoint endpoint{unit.value_or(0), port};
    m_worker.Start([this, endpoint](std::stop_token stop) { Transfer(stop, endpoint); });
    Changed();
    return true;
}

void UpdateController::Transfer(std::stop_token stop, platform::Ipv4Endpoint unit) {
    // The worker touches no progress fields. It captures only the window handle and reaches the UI
    // thread through posted messages.
    const platform::WindowHandle window = Handle();
    bool done = false;
    const auto image = ReadFirmwareImage(m_imageFolder + "/" + UPDATE_IMAGE_FILE);
    // The start frame names this station by the address on the route to the unit.
    const auto own = unit.address != 0
                         ? platform::LocalAddressForRoute(LinkBindAddress(), platform::FormatIpv4(unit.address), unit.port)
                         : std::nullopt;
    // A missing image or no local route leaves done false, so "update fail" is shown and the
    // finished message carries 0.
    if (image && own) {
        FirmwareSender sender(m_socket, unit, *own, m_timing, stop);
        sender.onRange = [window](int blocks) { platform::PostWindowMessage(window, WM_UPDATE_RANGE, blocks); };
        sender.onProgress = [window](int sent) { platform::PostWindowMessage(window, WM_UPDATE_PROGRESS, sent); };
        done = sender.SendFirmware(*image, UPDATE_BOARD_LINK);
    }
    platform::StandardMessageBox(done ? "Update successfully" : "update fail");
    // This is posted after the result box call returns, and it is the worker's last message.
    platform::PostWindowMessage(window, WM_UPDATE_FINISHED, done ? 1 : 0);
}

LRESULT UpdateController::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_UPDATE_RANGE:
        // A new range always restarts the position at zero.
        m_range = static_cast<int>(wParam);
        m_position = 0;
        break;
    case WM_UPDATE_PROGRESS:
        m_position = static_cast<int>(wParam);
        break;
    case WM_UPDATE_FINISHED:
        // Joining before Close ensures the socket is not closed while the worker may still use it.
        m_worker.Join(kJoinLimit);
        m_socket.Close();
        m_running = false;
        m_lastResult = wParam != 0;
        break;
    default:
        // Messages not handled here return without calling the changed handler.
        return 0;
    }
    Changed();
    return 0;
}
