/*
 * Checks one reply frame and serves its field characters, from the reply letter up to the four CRC
 * digits, as decimal, hex or raw text. The constructor keeps a view into the caller's frame only
 * when PassesFrameCheck accepts it, so the frame must outlive this object. Every reader goes
 * through Text, which clips to that view, so an unchecked or short frame gives empty text and 0
 * from the number readers.
 */
#include "link/ReplyFields.h"

#include "app/DeviceTables.h"
#include "link/DeviceFrame.h"

#include <cstddef>

namespace {
constexpr std::size_t kFrameOverhead = 6;  // "%", four CRC digits, "#"
}

ReplyFields::ReplyFields(std::string_view frame) {
    m_checked = PassesFrameCheck(frame);
    // Skips the leading '%' and keeps size minus six characters, which stops the view just before
    // the four CRC digits and the '#'.
    if (m_checked) m_fields = frame.substr(1, frame.size() - kFrameOverhead);
}

bool ReplyFields::Covers(int lastPosition) const {
    // A position counts when it is below the field length: with 8 field characters, Covers(7)
    // holds and Covers(8) fails.
    return m_checked && lastPosition >= 0 && static_cast<std::size_t>(lastPosition) < m_fields.size();
}

bool ReplyFields::ReadRxid(int lastPosition, int& rxid) const {
    if (!Covers(lastPosition)) return false;
    // The RXID is read with Decimal2's blank and sign rules, so " 5" gives 5.
    const int n = Decimal2(3);
    // On failure rxid keeps whatever the caller put there.
    if (!IsValidRxid(n)) return false;
    rxid = n;
    return true;
}

int ReplyFields::Decimal2(int position) const {
    const std::string_view text = Text(position, 2);
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int value = 0;
    // Reading stops at the first non-digit: "-3" gives -3, and "+" alone gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = 10 * value + (text[i] - '0');
    return negative ? -value : value;
}

int ReplyFields::DecimalDigits(int position, int width) const {
    const std::string_view text = Text(position, width);
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = 10 * value + (c - '0');
    }
    return value;
}

unsigned int HexFieldValue(std::string_view digits) {
    // Padded to whole bytes as the unit's fields are decoded: "0" in front.
    std::string padded = (digits.size() % 2 != 0) ? "0" : "";
    padded += digits;
    unsigned char bytes[4] = {};
    // Nine or more digits need more than four bytes and give 0, not a cut-down value.
    if (padded.size() / 2 > sizeof bytes || !HexToBytes(padded, bytes, sizeof bytes)) return 0;
    unsigned int value = 0;
    // The bytes are folded in most significant first.
    for (std::size_t i = 0; i < padded.size() / 2; ++i) value = (value << 8) | bytes[i];
    return value;
}

unsigned int ReplyFields::Hex(int position, int width) const { return HexFieldValue(Text(position, width)); }

std::string_view ReplyFields::Text(int position, int width) const {
    if (position < 0 || width < 0 || static_cast<std::size_t>(position) >= m_fields.size()) return {};
    // substr clips the width at the end of the fields, so a field running past the end comes back
    // shorter.
    return m_fields.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(width));
}
