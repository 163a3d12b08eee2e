#include "link/DeviceReceiveThread.h"

#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "link/SocketFailureText.h"
#include "platform/MessageBoxes.h"
#include "platform/UdpSocket.h"
#include "platform/UiThread.h"

#include <chrono>
#include <cstring>
#include <memory>

namespace {

void ReportSocketFailure(const platform::UdpSocketOptions& options, const std::string& reason) {
    // The box belongs to the UI thread; this thread does not wait for it.
    const auto show = [text = SocketFailureText(options.bindAddress, options.port, reason)] {
        platform::StandardMessageBox(text, "Warming", MB_ICONINFORMATION);
    };
    if (!platform::PostToUiThread(show)) show();
}

void IdlePause() { std::this_thread::sleep_for(std::chrono::milliseconds(DeviceReceiveThread::IDLE_PAUSE_MS)); }

}  // namespace

DeviceReceiveThread::~DeviceReceiveThread() { StopAndJoin(); }

void DeviceReceiveThread::Start() {
    StopAndJoin();
    {
        std::lock_guard lock(m_stateMutex);
        m_state = State::Starting;
        m_stopRequested = false;
    }
    m_thread = std::thread([this] { Run(); });
}

bool DeviceReceiveThread::WaitUntilBound(int timeoutMs) {
    std::unique_lock lock(m_stateMutex);
    m_stateChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_state != State::Starting; });
    return m_state == State::Receiving;
}

DeviceReceiveThread::State DeviceReceiveThread::CurrentState() const {
    std::lock_guard lock(m_stateMutex);
    return m_state;
}

void DeviceReceiveThread::RequestStop() {
    std::lock_guard lock(m_stateMutex);
    m_stopRequested = true;
}

void DeviceReceiveThread::StopAndJoin() {
    RequestStop();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

int DeviceReceiveThread::OnReceiveData(const std::string& text) {
    return m_splitter.OnReceiveData(text, [this](const std::string& frame) {
        if (m_decoder) m_decoder->DecodeFrame(frame);
    });
}

void DeviceReceiveThread::SetState(State state) {
    {
        std::lock_guard lock(m_stateMutex);
        m_state = state;
    }
    m_stateChanged.notify_all();
}

bool DeviceReceiveThread::StopRequested() {
    // The event is consumed by the test that finds it set.
    if (g_receiveStopEvent.Wait(0)) return true;
    std::lock_guard lock(m_stateMutex);
    return m_stopRequested;
}

void DeviceReceiveThread::Run() {
    auto socket = std::make_shared<platform::UdpSocket>();
    platform::UdpSocketOptions options;
    options.bindAddress = LinkBindAddress();
    options.port = static_cast<std::uint16_t>(g_udpPort.load());
    options.nonBlocking = true;
    std::string reason;
    if (!socket->Open(options, &reason)) {
        // The starter learns of the failure before the box is shown.
        SetState(State::Failed);
        ReportSocketFailure(options, reason);
        return;
    }
    g_deviceSocket.Install(socket);
    m_splitter.ClearRemainder();
    g_receiveThreadRunning = true;
    SetState(State::Receiving);

    char buffer[RECEIVE_BUFFER_SIZE];
    while (true) {
        std::memset(buffer, 0, sizeof buffer);
        std::size_t length = 0;
        platform::Ipv4Endpoint sender;
        const platform::ReceiveStatus status = socket->ReceiveFrom(buffer, sizeof buffer, length, sender);
        if (status == platform::ReceiveStatus::Datagram) {
            const auto target = platform::ParseIpv4(TargetIp());
            if (target && sender.address == *target) OnReceiveData(std::string(buffer, strnlen(buffer, length)));
        } else if (status == platform::ReceiveStatus::Truncated) {
            // Longer than any frame the unit sends: dropped whole.
        } else if (status == platform::ReceiveStatus::NoDatagram) {
            // Wait for the next datagram, at most one pause long.
            socket->WaitReadable(IDLE_PAUSE_MS);
        } else {
            IdlePause();
        }
        if (StopRequested()) break;
    }

    g_deviceSocket.Remove();
    socket->Close();
    g_receiveThreadRunning = false;
    SetState(State::Ended);
}
