#pragma once
// The discovery exchange: the probe the search sends to every host of the
// swept network, and the test of an answer.

#include <cstdint>
#include <string>
#include <string_view>

// "%W,01,00," + own address (each octet "%03d") + "," + reply port + "," +
// CRC + "#". ownAddress in host byte order.
std::string BuildDiscoveryProbe(std::uint32_t ownAddress, int replyPort);

// A frame cut from the search socket's text is an answer when its CRC holds
// and its letter is 'W'.
bool IsDiscoveryAnswer(std::string_view frame);

// The station's address as twelve digits, each octet "%03d" (probe and
// firmware start frame).
std::string FormatAddressDigits(std::uint32_t address);
