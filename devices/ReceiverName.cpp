/*
 * Upper-cases the ASCII letters of a UTF-8 name, and measures or pads the name by its wire-encoded
 * length.
 */
#include "devices/ReceiverName.h"

#include "link/NameCodec.h"

#include <limits>

std::string UpperCaseAsciiLetters(std::string_view utf8) {
    std::string upper(utf8);
    // Bytes of a multi-byte UTF-8 sequence are all >= 0x80: no letter is touched.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::size_t NameWireBytes(std::string_view utf8) {
    return NameToWire(utf8, std::numeric_limits<std::size_t>::max()).size();
}

std::string PadNameToWireBytes(std::string_view utf8, std::size_t bytes) {
    const std::size_t used = NameWireBytes(utf8);
    std::string padded(utf8);
    // Padding counts wire bytes, not UTF-8 bytes: the number of blanks added is bytes minus the
    // wire length.
    if (used < bytes) padded.append(bytes - used, ' ');
    return padded;
}
