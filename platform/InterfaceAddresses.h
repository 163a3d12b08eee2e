#pragma once
// The IPv4 addresses of this computer's interfaces (getifaddrs), the source
// of the station's own address for the discovery sweep: the host name often
// resolves to 127.0.1.1 on Linux.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct InterfaceAddress {
    std::string name;
    std::uint32_t address = 0;  // host byte order
    std::uint32_t netmask = 0;
    bool loopback = false;

    bool Holds(std::uint32_t other) const { return (other & netmask) == (address & netmask); }
};

// Every IPv4 address of an interface that is up, in the system's order.
std::vector<InterfaceAddress> ListInterfaceAddresses();

// The station's address and network to sweep from. When the link binds a
// single address: that address, on the network of the interface that holds
// it. Else, of the interfaces whose network holds target, the first; else
// the first that is not loopback; else the first. Nothing when no interface
// fits.
std::optional<InterfaceAddress> ChooseSweepInterface(const std::vector<InterfaceAddress>& interfaces,
                                             std::uint32_t bindAddress, std::uint32_t target);

}  // namespace platform
