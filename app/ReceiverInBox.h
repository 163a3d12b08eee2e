#pragma once
// How a message box names a receiver: its RXID and, when it has one, its
// name as the operator reads it, without the blanks that pad it to its
// length on the wire.

#include <string>
#include <string_view>

// The name without the blanks (and NULs) at its end.
std::string NameWithoutPadding(std::string_view name);

// `3 "RX01"`, or `3` for a receiver without a name.
std::string ReceiverInBox(int rxid, std::string_view name);
