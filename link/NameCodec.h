#pragma once
// Receiver names travel as code page 936 bytes; inside the program they are
// UTF-8. Conversion happens only at the protocol boundary.

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 to code page 936, at most maxBytes bytes and never half a character.
// A character that code page 936 lacks, or a malformed UTF-8 sequence,
// becomes "?".
std::string NameToWire(std::string_view utf8, std::size_t maxBytes);

// Code page 936 to UTF-8; a byte sequence that is not code page 936 becomes "?".
std::string NameFromWire(std::string_view wire);
