/*
 * Reads the link's target address and socket settings from the profile into the link's globals,
 * each checked before it replaces the setting in force.
 */
#include "link/TargetAddress.h"

#include "platform/ProfileSettings.h"
#include "platform/UdpSocket.h"

void ReadTargetIpFromProfile() {
    const std::string stored = platform::GetProfileString(kProfileSection, kProfileHostIp, TargetIp());
    SetTargetIp(stored.empty() ? DEFAULT_TARGET_IP : stored);
}

void ReadLinkSettingsFromProfile() {
    // A missing or invalid value keeps the setting in force.
    const std::string bind = platform::GetProfileString(kLinkSection, kLinkBindAddress, "");
    if (platform::ParseIpv4(bind)) SetLinkBindAddress(bind);
    const int port = platform::GetProfileInt(kLinkSection, kLinkPort, 0);
    // Example: a missing key reads 0, which is refused, so g_udpPort stays as it is.
    if (port >= 1 && port <= 65535) g_udpPort = port;
}
