#pragma once
// Test programs send only to loopback (127.0.0.0/8) and to the benchmark
// range 198.18.0.0/15 that the namespace tests give to namespaces of their
// own. Any other destination is refused and fails the running test.

#include "platform/UdpSocket.h"

#include <gtest/gtest.h>

namespace testsupport {

constexpr std::uint32_t kNamespacePrefix = 0xC6120000u;  // 198.18.0.0
constexpr std::uint32_t kNamespaceMask = 0xFFFE0000u;    // /15

inline bool IsTestDestination(std::uint32_t address) {
    return platform::IsLoopbackAddress(address) || (address & kNamespaceMask) == kNamespacePrefix;
}

inline bool CheckTestDestination(const platform::Ipv4Endpoint& destination) {
    if (IsTestDestination(destination.address)) return true;
    ADD_FAILURE() << "a test tried to send to " << destination.AddressText() << ":" << destination.port;
    return false;
}

inline void InstallTrafficGuard() { platform::SetSendDestinationCheck(&CheckTestDestination); }

}  // namespace testsupport
