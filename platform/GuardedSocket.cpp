/*
 * Each method holds the one mutex, so a removal waits for any send in progress.
 */
#include "platform/GuardedSocket.h"

namespace platform {

void GuardedSocket::Install(std::shared_ptr<UdpSocket> socket) {
    std::lock_guard lock(m_mutex);
    m_socket = std::move(socket);
}

void GuardedSocket::Remove() {
    // Declared before the lock, so it is destroyed after the lock is released: the socket's last
    // reference, if this holds it, goes outside the guard.
    std::shared_ptr<UdpSocket> removed;
    std::lock_guard lock(m_mutex);
    removed = std::move(m_socket);
}

bool GuardedSocket::IsInstalled() const {
    std::lock_guard lock(m_mutex);
    return m_socket != nullptr && m_socket->IsOpen();
}

bool GuardedSocket::SendTo(const void* data, std::size_t length, const Ipv4Endpoint& destination) const {
    std::lock_guard lock(m_mutex);
    return m_socket != nullptr && m_socket->SendTo(data, length, destination);
}

}  // namespace platform
