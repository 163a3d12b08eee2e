#pragma once
// The address of the networked unit the link talks to. Set from the profile at
// start-up and by the search dialog; read by the link on its own threads.

#include <string>

constexpr const char* kDefaultTargetIp = "192.168.1.88";

std::string GetTargetIp();
void SetTargetIp(const std::string& address);

// Profile section and key of the stored target address.
constexpr const char* kProfileSection = "U_FONT_SECTION";
constexpr const char* kProfileHostIp = "hostip";

// Takes the target address from the profile; a missing or empty value gives
// the built-in default.
void ReadTargetIpFromProfile();
