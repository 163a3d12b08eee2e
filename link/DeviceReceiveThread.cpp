/*
 * Start joins any earlier worker, sets Starting and launches Run. Run opens a non-blocking socket,
 * publishes it through g_deviceSocket and moves the state to Receiving or Failed. WaitUntilBound
 * waits on that state change. The loop reads datagrams, feeds those from the target to the
 * splitter, and unwinds in reverse order when asked to stop.
 */
#include "link/DeviceReceiveThread.h"

#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "link/SocketFailureText.h"
#include "platform/MessageBoxes.h"
#include "platform/OwedMessageBox.h"
#include "platform/UdpSocket.h"

#include <cstring>
#include <memory>

namespace {

void ReportSocketFailure(const platform::UdpSocketOptions& options, const std::string& reason) {
    // The box belongs to the UI thread; this thread does not wait for it.
    const auto show = [text = SocketFailureText(options.bindAddress, options.port, reason)] {
        platform::StandardMessageBox(text, "Warming", MB_ICONINFORMATION);
    };
    platform::PostMessageBoxTask(show);
}

// The stop event is consumed by the test that finds it set.
bool StopRequested(const std::stop_token& stop) { return g_receiveStopEvent.Wait(0) || stop.stop_requested(); }

}  // namespace

bool DeviceReceiveThread::Start() {
    // On failure it returns before the state changes, so the state still shows what the earlier
    // run left.
    if (!m_worker.StopAndJoin(PREVIOUS_THREAD_LIMIT)) return false;
    // Set before the thread starts, so a WaitUntilBound right after Start waits for this run
    // rather than returning at once on an earlier Ended.
    SetState(State::Starting);
    return m_worker.Start([this](std::stop_token stop) { Run(stop); });
}

bool DeviceReceiveThread::WaitUntilBound(int timeoutMs) {
    std::unique_lock lock(m_stateMutex);
    // The predicate covers a state set before the wait began and any spurious wake-up. With no
    // start, NotStarted ends the wait at once and the result is false.
    m_stateChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_state != State::Starting; });
    return m_state == State::Receiving;
}

DeviceReceiveThread::State DeviceReceiveThread::CurrentState() const {
    std::lock_guard lock(m_stateMutex);
    return m_state;
}

void DeviceReceiveThread::RequestStop() { m_worker.RequestStop(); }

bool DeviceReceiveThread::StopAndJoin(std::chrono::milliseconds limit) { return m_worker.StopAndJoin(limit); }

int DeviceReceiveThread::OnReceiveData(const std::string& text) {
    // Without a decoder, frames are still cut and the kept text advances; the frames are just not
    // decoded.
    return m_splitter.OnReceiveData(text, [this](const std::string& frame) {
        if (m_decoder) m_decoder->DecodeFrame(frame);
    });
}

void DeviceReceiveThread::SetState(State state) {
    {
        std::lock_guard lock(m_stateMutex);
        m_state = state;
    }
    // Notified after the lock is released, so a woken waiter does not block at once on the mutex.
    m_stateChanged.notify_all();
}

void DeviceReceiveThread::Run(const std::stop_token& stop) {
    auto socket = std::make_shared<platform::UdpSocket>();
    platform::UdpSocketOptions options;
    options.bindAddress = LinkBindAddress();
    options.port = static_cast<std::uint16_t>(g_udpPort.load());
    options.nonBlocking = true;
    options.receiveBufferBytes = SOCKET_RECEIVE_BUFFER_BYTES;
    std::string reason;
    if (!socket->Open(options, &reason)) {
        // The starter learns of the failure before the box is shown.
        SetState(State::Failed);
        ReportSocketFailure(options, reason);
        return;
    }
    // Published before Receiving is set, so a starter woken by WaitUntilBound already finds the
    // socket.
    g_deviceSocket.Install(socket);
    // Text kept from an earlier run is dropped, so a half frame is not joined to new datagrams.
    m_splitter.ClearRemainder();
    g_receiveThreadRunning = true;
    SetState(State::Receiving);

    char buffer[RECEIVE_BUFFER_SIZE];
    while (true) {
        // strnlen cuts the passed text at the first zero byte within the datagram's length.
        std::memset(buffer, 0, sizeof buffer);
        std::size_t length = 0;
        platform::Ipv4Endpoint sender;
        const platform::ReceiveStatus status = socket->ReceiveFrom(buffer, sizeof buffer, length, sender);
        if (status == platform::ReceiveStatus::Datagram) {
            // The target is parsed for each datagram, so a new TargetIp takes effect from the next
            // read. A target that does not parse drops every datagram.
            const auto target = platform::ParseIpv4(TargetIp());
            if (target && sender.address == *target) OnReceiveData(std::string(buffer, strnlen(buffer, length)));
        } else if (status == platform::ReceiveStatus::Truncated) {
            // Longer than any frame the unit sends: dropped whole.
        } else if (status == platform::ReceiveStatus::NoDatagram) {
            // Wait for the next datagram, at most one pause long.
            socket->WaitReadable(IDLE_PAUSE_MS);
        } else if (platform::WorkerThread::WaitForStop(stop, std::chrono::milliseconds(IDLE_PAUSE_MS))) {
            break;  // a failing socket pauses between reads
        }
        // Tested after every read, so even a steady stream of datagrams ends between two of them.
        if (StopRequested(stop)) break;
    }

    // The socket is unpublished and closed before Ended is set, so a waiter that sees Ended finds
    // no socket left.
    g_deviceSocket.Remove();
    socket->Close();
    g_receiveThreadRunning = false;
    SetState(State::Ended);
}
