#pragma once
// A socket handle shared between its owner thread and senders on other
// threads. The owner installs the socket and removes it before it closes it;
// a send holds the guard, so it never reaches a closed or reused descriptor.
// A send while no socket is installed fails silently.

#include "platform/UdpSocket.h"

#include <memory>
#include <mutex>

namespace platform {

class GuardedSocket {
public:
    void Install(std::shared_ptr<UdpSocket> socket);
    // Removes the socket; returns once no send is using it any more.
    void Remove();
    bool IsInstalled() const;

    bool SendTo(const void* data, std::size_t length, const Ipv4Endpoint& destination) const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<UdpSocket> m_socket;
};

}  // namespace platform
