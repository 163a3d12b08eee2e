/*
 * Wraps one IPv4 UDP descriptor and converts endpoints between host byte order and the network
 * order the socket calls take. Open builds the socket step by step and keeps the descriptor only
 * once every required step has worked. SendTo, WaitReadable and ReceiveFrom then act on that
 * descriptor and refuse at once when it is closed. A process-wide atomic function pointer lets
 * SendTo refuse destinations before anything is sent. LocalAddressForRoute opens a throwaway
 * socket to learn which local address the routing table picks for a target.
 */
#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

sockaddr_in ToSockaddr(const Ipv4Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& address) {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// Null means every destination is allowed; being atomic, it can be swapped while other threads
// send.
std::atomic<SendDestinationCheck> g_sendDestinationCheck{nullptr};

// Reads errno, so it must run straight after the failing call, before anything else can change
// errno.
void SetError(std::string* error, const char* step) {
    if (error) *error = std::string(step) + ": " + std::strerror(errno);
}

}  // namespace

std::string Ipv4Endpoint::AddressText() const { return FormatIpv4(address); }

std::optional<std::uint32_t> ParseIpv4(const std::string& dotted) {
    in_addr parsed{};
    if (inet_pton(AF_INET, dotted.c_str(), &parsed) != 1) return std::nullopt;
    return ntohl(parsed.s_addr);
}

std::string FormatIpv4(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

bool IsLoopbackAddress(std::uint32_t address) { return (address >> 24) == 127; }

UdpSocket::~UdpSocket() { Close(); }

// The source is left at -1, so its destructor closes nothing.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    // Without this check, a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool UdpSocket::Open(const UdpSocketOptions& options, std::string* error) {
    // The earlier descriptor is dropped even if this open then fails.
    Close();
    const auto bindAddress = ParseIpv4(options.bindAddress);
    if (!bindAddress) {
        if (error) *error = "bind address is not IPv4: " + options.bindAddress;
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        SetError(error, "socket");
        return false;
    }
    // The error is recorded before close, which could change errno, and the half-built descriptor
    // is closed so m_fd stays -1.
    const auto fail = [&](const char* step) {
        SetError(error, step);
        ::close(fd);
        return false;
    };
    if (options.reuseAddress) {
        const int on = 1;
        if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) return fail("SO_REUSEADDR");
    }
    if (options.receiveBufferBytes > 0) {
        // Only a wish: the system caps it at its own limit and a smaller
        // buffer still works, so a refusal does not keep the socket closed.
        const int bytes = options.receiveBufferBytes;
        (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }
    // Port 0 lets the system choose; LocalEndpoint reports the port it picked.
    const sockaddr_in local = ToSockaddr({*bindAddress, options.port});
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return fail("bind");
    if (options.nonBlocking) {
        const int flags = ::fcntl(fd, F_GETFL, 0);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return fail("non-blocking mode");
    }
    // Set only here, so a failed Open never leaves a half-set-up socket open.
    m_fd = fd;
    return true;
}

void UdpSocket::Close() {
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}

std::optional<Ipv4Endpoint> UdpSocket::LocalEndpoint() const {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return std::nullopt;
    return FromSockaddr(local);
}

std::optional<int> UdpSocket::ReceiveBufferBytes() const {
    int bytes = 0;
    socklen_t length = sizeof bytes;
    if (m_fd < 0 || ::getsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, &length) != 0) return std::nullopt;
    return bytes;
}

bool UdpSocket::SendTo(const void* data, std::size_t length, const Ipv4Endpoint& destination) const {
    if (m_fd < 0) return false;
    // Loaded once per send, so a check swapped mid-call does not affect this datagram.
    const SendDestinationCheck check = g_sendDestinationCheck.load();
    if (check && !check(destination)) {
        // EACCES lets a caller reading errno tell a refused destination from a socket error.
        errno = EACCES;
        return false;
    }
    const sockaddr_in target = ToSockaddr(destination);
    const ssize_t sent =
        ::sendto(m_fd, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    // A send of fewer bytes than asked also counts as a failure.
    return sent >= 0 && static_cast<std::size_t>(sent) == length;
}

bool UdpSocket::WaitReadable(int timeoutMs) const {
    if (m_fd < 0) return false;
    pollfd entry{m_fd, POLLIN, 0};
    int result;
    // Each retry after EINTR waits the full timeoutMs again.
    do {
        result = ::poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    // False on timeout, on a poll error, or when only error bits such as POLLERR are set.
    return result > 0 && (entry.revents & POLLIN) != 0;
}

ReceiveStatus UdpSocket::ReceiveFrom(void* buffer, std::size_t capacity, std::size_t& length,
                                     Ipv4Endpoint& sender) const {
    length = 0;
    if (m_fd < 0) return ReceiveStatus::Error;
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    // MSG_TRUNC makes the call return the datagram's real length, so a
    // datagram longer than the buffer is recognised instead of read in part.
    ssize_t received;
    do {
        received = ::recvfrom(m_fd, buffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromLength);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? ReceiveStatus::NoDatagram : ReceiveStatus::Error;
    }
    sender = FromSockaddr(from);
    // For example, a 600-byte datagram with capacity 512 returns 600: sender is filled in, but
    // length stays 0.
    if (static_cast<std::size_t>(received) > capacity) return ReceiveStatus::Truncated;
    length = static_cast<std::size_t>(received);
    return ReceiveStatus::Datagram;
}

// Returns the previous check, so a caller can put it back later.
SendDestinationCheck SetSendDestinationCheck(SendDestinationCheck check) { return g_sendDestinationCheck.exchange(check); }

std::optional<std::uint32_t> LocalAddressForRoute(const std::string& bindAddress, const std::string& target,
                                                  std::uint16_t port) {
    const auto targetAddress = ParseIpv4(target);
    if (!targetAddress) return std::nullopt;
    UdpSocket probe;
    // Port 0, no reuse, blocking, with the default receive buffer.
    if (!probe.Open({bindAddress, 0, false, false})) return std::nullopt;
    // Connecting a UDP socket sends nothing; it only picks the route.
    const sockaddr_in remote = ToSockaddr({*targetAddress, port});
    if (::connect(probe.Descriptor(), reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0)
        return std::nullopt;
    const auto local = probe.LocalEndpoint();
    // Address 0 is the unbound wildcard, which means no route was resolved.
    if (!local || local->address == 0) return std::nullopt;
    return local->address;
}

}  // namespace platform
