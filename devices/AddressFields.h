#pragma once
// The target address as the operator edits it: four decimal fields of at
// most three digits, like a four-field address control. A field may carry
// leading zeros ("001" is 1) and a blank field reads 0 ("192.168.1." is
// 192.168.1.0; fields missing at the end are blank too).

#include <cstdint>
#include <optional>
#include <string>

// The address the fields hold; nothing when a field has a character that is
// not a digit, more than three digits or a value above 255, or when there
// are more than four fields.
std::optional<std::uint32_t> ReadAddressFields(const std::string& text);

// What the editor shows for a stored address: its dotted form, or
// 255.255.255.255 when the stored text is not an IPv4 address.
std::string ShownStoredAddress(const std::string& stored);
