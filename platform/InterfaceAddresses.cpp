/*
 * Lists the IPv4 interfaces that are up, with address and mask in host byte order, and picks the
 * one a discovery sweep starts from. ListInterfaceAddresses copies what it needs from the
 * getifaddrs chain before freeing it, so the returned entries own their data. ChooseSweepInterface
 * only reads such a list.
 */
#include "platform/InterfaceAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform {

std::vector<InterfaceAddress> ListInterfaceAddresses() {
    std::vector<InterfaceAddress> result;
    ifaddrs* list = nullptr;
    // On failure there is no chain to free, and the caller gets an empty list.
    if (::getifaddrs(&list) != 0) return result;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // The casts below to sockaddr_in are valid only for AF_INET, and Holds needs a mask.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask) continue;
        if (!(entry->ifa_flags & IFF_UP)) continue;
        InterfaceAddress address;
        address.name = entry->ifa_name ? entry->ifa_name : "";
        address.address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
        address.netmask = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr);
        address.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (address.address != 0) result.push_back(address);
    }
    ::freeifaddrs(list);
    return result;
}

std::optional<InterfaceAddress> ChooseSweepInterface(const std::vector<InterfaceAddress>& interfaces,
                                             std::uint32_t bindAddress, std::uint32_t target) {
    if (bindAddress != 0) {
        // Exact match first: 127.0.0.1/8 also holds every other loopback address.
        for (const auto& entry : interfaces)
            if (entry.address == bindAddress) return entry;
        for (InterfaceAddress entry : interfaces) {
            if (!entry.Holds(bindAddress)) continue;
            entry.address = bindAddress;
            return entry;
        }
        return std::nullopt;
    }
    for (const auto& entry : interfaces)
        if (entry.Holds(target)) return entry;
    for (const auto& entry : interfaces)
        if (!entry.loopback) return entry;
    // Only loopback interfaces are left, or none at all.
    if (interfaces.empty()) return std::nullopt;
    return interfaces.front();
}

}  // namespace platform
