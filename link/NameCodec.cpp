/*
 * Converts receiver names between UTF-8 and code page 936 through iconv, one character at a time.
 * Each character is converted on its own, so one that cannot be converted becomes '?' and the rest
 * of the name still gets through. NameToWire also stops at a character boundary when the byte
 * limit is reached.
 */
#include "link/NameCodec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

constexpr const char* kWireCharset = "CP936";

class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~Converter() {
        if (Usable()) iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Usable() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Converts one character sequence whole; nothing when it cannot be converted completely.
    bool Convert(std::string_view in, std::string& out) {
        // Resets the conversion state so nothing left from an earlier sequence affects this one.
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        char buffer[64];
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        std::string converted;
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(m_handle, &inPtr, &inLeft, &outPtr, &outLeft);
            converted.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            // E2BIG only means the 64-byte buffer filled, so the loop drains it and goes on. Any
            // other error drops the whole piece and leaves out untouched.
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
        }
        out += converted;
        return true;
    }

private:
    iconv_t m_handle;
};

std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte or an invalid lead counts as one byte, so the caller moves on and
    // writes '?'.
    return 1;
}

}  // namespace

std::string NameToWire(std::string_view utf8, std::size_t maxBytes) {
    Converter converter(kWireCharset, "UTF-8");
    std::string wire;
    std::size_t at = 0;
    while (at < utf8.size()) {
        // Clamped so that a sequence cut off at the end never reads past the input. For example, a
        // three-byte lead with two bytes left gives length 2, which fails to convert and becomes
        // '?'.
        const std::size_t length = std::min(Utf8SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        std::string encoded;
        if (!converter.Usable() || !converter.Convert(utf8.substr(at, length), encoded) || encoded.empty()) encoded.assign(1, '?');
        // Stops before any character that would pass maxBytes. For example, maxBytes 5 with three
        // two-byte characters keeps four bytes.
        if (wire.size() + encoded.size() > maxBytes) break;
        wire += encoded;
        at += length;
    }
    return wire;
}

std::string NameFromWire(std::string_view wire) {
    Converter converter("UTF-8", kWireCharset);
    std::string utf8;
    std::size_t at = 0;
    while (at < wire.size()) {
        const unsigned char lead = static_cast<unsigned char>(wire[at]);
        // Code page 936 has one-byte ASCII and two-byte characters with a lead byte of 0x81..0xFE.
        const std::size_t length = (lead >= 0x81 && lead <= 0xFE && at + 1 < wire.size()) ? 2 : 1;
        // Convert appends only on success, so a failed piece adds exactly one '?', and so does a
        // lone lead byte at the end.
        if (!converter.Usable() || !converter.Convert(wire.substr(at, length), utf8)) utf8 += '?';
        at += length;
    }
    return utf8;
}
