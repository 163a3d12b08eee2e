#include "app/TargetAddress.h"

#include "platform/ProfileSettings.h"

#include <mutex>

namespace {
std::mutex s_targetMutex;
std::string s_targetIp = kDefaultTargetIp;
}  // namespace

std::string GetTargetIp() {
    std::lock_guard lock(s_targetMutex);
    return s_targetIp;
}

void SetTargetIp(const std::string& address) {
    std::lock_guard lock(s_targetMutex);
    s_targetIp = address;
}

void ReadTargetIpFromProfile() {
    const std::string stored = platform::GetProfileString(kProfileSection, kProfileHostIp, GetTargetIp());
    SetTargetIp(stored.empty() ? kDefaultTargetIp : stored);
}
