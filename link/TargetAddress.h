#pragma once
// Where the address of the networked unit is kept between runs. The address
// itself lives with the link (g_targetIp, TargetIp / SetTargetIp).

#include "link/LinkGlobals.h"

// Profile section and key of the stored target address.
constexpr const char* kProfileSection = "U_FONT_SECTION";
constexpr const char* kProfileHostIp = "hostip";

// Takes the target address from the profile: a missing value keeps the
// address in force, an empty one gives the built-in default.
void ReadTargetIpFromProfile();

// Where the link socket binds: profile section "Link", keys "BindAddress"
// (dotted IPv4, all addresses by default) and "Port" (39020 by default).
// Missing or invalid values keep the settings in force. They let the program
// and a test peer run side by side on one machine.
constexpr const char* kLinkSection = "Link";
constexpr const char* kLinkBindAddress = "BindAddress";
constexpr const char* kLinkPort = "Port";
void ReadLinkSettingsFromProfile();
