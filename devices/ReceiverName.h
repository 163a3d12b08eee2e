#pragma once
// A receiver name as the operator types it (UTF-8) and as the receiver
// stores it: ASCII letters upper-cased on the text, counted and padded in
// code page 936 bytes. Upper-casing the encoded bytes would corrupt a
// two-byte character whose second byte is a lower-case letter.

#include <cstddef>
#include <string>
#include <string_view>

std::string UpperCaseAsciiLetters(std::string_view utf8);
// Bytes the name takes on the wire.
std::size_t NameWireBytes(std::string_view utf8);
// The name followed by blanks up to bytes wire bytes (unchanged when longer).
std::string PadNameToWireBytes(std::string_view utf8, std::size_t bytes);
