#include "app/TargetAddress.h"

#include "platform/ProfileSettings.h"

void ReadTargetIpFromProfile() {
    const std::string stored = platform::GetProfileString(kProfileSection, kProfileHostIp, "");
    if (!stored.empty()) SetTargetIp(stored);
}
