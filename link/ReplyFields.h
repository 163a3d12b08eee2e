#pragma once
// Reads the fields of one reply frame. Positions count from the reply letter
// (position 0; frame index = position + 1). The reader never reaches past the
// field characters: a parser first asks Covers(lastPosition) and drops the
// frame when it is too short.

#include <string>
#include <string_view>

// Hex digits as one number, most significant first: an odd count is read
// with a "0" in front, a character that is not a hex digit counts as 0; 0 for
// more than eight digits.
unsigned int HexFieldValue(std::string_view digits);

class ReplyFields {
public:
    explicit ReplyFields(std::string_view frame);

    // The frame passes the parsers' test (first "%", last "#", CRC).
    bool PassesCheck() const { return m_checked; }
    // The field characters run at least up to this position.
    bool Covers(int lastPosition) const;
    // Number of field characters (from the letter up to the CRC digits).
    int FieldLength() const { return static_cast<int>(m_fields.size()); }

    // The frame test, fields up to lastPosition, and the RXID at positions 3-4
    // within 0..63; rxid is written only when all hold.
    bool ReadRxid(int lastPosition, int& rxid) const;

    // Two characters read as a decimal number: leading blanks skipped, an
    // optional sign, then digits up to the first other character; 0 without a digit.
    int Decimal2(int position) const;
    // Digits up to the first non-digit within width characters.
    int DecimalDigits(int position, int width) const;
    // width hex digits, most significant first; an odd width is read with a
    // "0" in front, and a character that is not a hex digit counts as 0.
    unsigned int Hex(int position, int width) const;
    int HexDigit(int position) const { return static_cast<int>(Hex(position, 1)); }
    int Byte(int position) const { return static_cast<int>(Hex(position, 2)); }
    std::string_view Text(int position, int width) const;

private:
    std::string_view m_fields;  // from the letter up to the CRC digits
    bool m_checked = false;
};
