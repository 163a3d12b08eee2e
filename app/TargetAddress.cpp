/*
 * Loads the stored target address at start-up and falls back to the built-in default.
 */
#include "app/TargetAddress.h"

#include "platform/ProfileSettings.h"

void ReadTargetIpFromProfile() {
    const std::string stored = platform::GetProfileString(kProfileSection, kProfileHostIp, TargetIp());
    SetTargetIp(stored.empty() ? DEFAULT_TARGET_IP : stored);
}
