#pragma once
// A POSIX UDP socket (IPv4). Move-only; the descriptor is closed with the
// object. Addresses are kept in host byte order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct Ipv4Endpoint {
    std::uint32_t address = 0;  // host byte order
    std::uint16_t port = 0;

    bool operator==(const Ipv4Endpoint&) const = default;
    std::string AddressText() const;  // dotted form
};

// Parses dotted IPv4 text ("192.168.1.88"); nothing for anything else.
std::optional<std::uint32_t> ParseIpv4(const std::string& dotted);
std::string FormatIpv4(std::uint32_t address);
bool IsLoopbackAddress(std::uint32_t address);  // 127.0.0.0/8

struct UdpSocketOptions {
    std::string bindAddress = "0.0.0.0";  // dotted; "0.0.0.0" is every local address
    std::uint16_t port = 0;               // 0: any free port
    bool reuseAddress = false;            // SO_REUSEADDR
    bool nonBlocking = false;
    int receiveBufferBytes = 0;           // SO_RCVBUF asked for; 0 keeps the system's default
};

enum class ReceiveStatus {
    Datagram,    // a whole datagram was read
    Truncated,   // a datagram longer than the buffer arrived; it is consumed and lost
    NoDatagram,  // nothing waiting (non-blocking) or the wait timed out
    Error,
};

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Creates and binds the socket. On failure the socket stays closed and
    // error (when given) says which step failed.
    bool Open(const UdpSocketOptions& options, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }

    std::optional<Ipv4Endpoint> LocalEndpoint() const;
    // The receive buffer the system granted (it may cap what was asked for);
    // nothing when the socket is closed.
    std::optional<int> ReceiveBufferBytes() const;

    // Sends one datagram; true when the whole datagram went out.
    bool SendTo(const void* data, std::size_t length, const Ipv4Endpoint& destination) const;

    // Waits up to timeoutMs (0: no wait, negative: forever) until a datagram
    // can be read.
    bool WaitReadable(int timeoutMs) const;

    // Reads one datagram of at most capacity bytes with its sender.
    ReceiveStatus ReceiveFrom(void* buffer, std::size_t capacity, std::size_t& length, Ipv4Endpoint& sender) const;

private:
    int m_fd = -1;
};

// A check every SendTo consults before a datagram leaves: false refuses the
// destination and the send fails. None is installed in the program; a
// harness installs one to keep its traffic on the addresses it owns.
using SendDestinationCheck = bool (*)(const Ipv4Endpoint& destination);
SendDestinationCheck SetSendDestinationCheck(SendDestinationCheck check);

// This computer's address on the route to the target: the local name of a UDP
// socket bound to bindAddress and connected to the target. Nothing when the
// target is not dotted IPv4 or has no route.
std::optional<std::uint32_t> LocalAddressForRoute(const std::string& bindAddress, const std::string& target,
                                                  std::uint16_t port);

}  // namespace platform
