/*
 * Reads the editor's dotted text one field at a time into a 32-bit address, high byte first, and
 * turns stored address text into the dotted form the editor shows.
 */
#include "devices/AddressFields.h"

#include "platform/UdpSocket.h"

namespace {
constexpr int kFields = 4;
constexpr std::size_t kMaxDigits = 3;
constexpr const char* kNoAddress = "255.255.255.255";
}  // namespace

std::optional<std::uint32_t> ReadAddressFields(const std::string& text) {
    std::uint32_t address = 0;
    int field = 0;
    std::size_t start = 0;
    while (true) {
        // Checked before each field is read, so a dot after the fourth field is refused:
        // "1.2.3.4." reads four fields, then finds field already 4.
        if (field == kFields) return std::nullopt;
        const std::size_t dot = text.find('.', start);
        const std::string digits = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (digits.size() > kMaxDigits) return std::nullopt;
        unsigned value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value > 255) return std::nullopt;
        address = (address << 8) | value;
        ++field;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Fields that were not typed become zero low bytes: "10.2" ends with field 2 and 0x0A02, which
    // shifts 16 bits to 10.2.0.0.
    return address << (8 * (kFields - field));
}

std::string ShownStoredAddress(const std::string& stored) {
    const auto address = platform::ParseIpv4(stored);
    return address ? platform::FormatIpv4(*address) : kNoAddress;
}
