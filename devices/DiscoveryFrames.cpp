/*
 * Builds the discovery probe, with the station address written as twelve digits, and tells a
 * discovery answer from other frames.
 */
#include "devices/DiscoveryFrames.h"

#include "link/DeviceFrame.h"

#include <cstdio>

std::string FormatAddressDigits(std::uint32_t address) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03u%03u%03u%03u", address >> 24, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    return digits;
}

std::string BuildDiscoveryProbe(std::uint32_t ownAddress, int replyPort) {
    return BuildDeviceFrame("%W,01,00," + FormatAddressDigits(ownAddress) + "," + std::to_string(replyPort) + ",");
}

bool IsDiscoveryAnswer(std::string_view frame) { return IsAcceptedFrame(frame) && frame[1] == 'W'; }
