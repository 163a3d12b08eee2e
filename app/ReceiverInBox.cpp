/*
 * Formats a receiver for message boxes from its RXID and its name, with the trailing blanks and
 * NULs removed.
 */
#include "app/ReceiverInBox.h"

std::string NameWithoutPadding(std::string_view name) {
    // The two-character view holds both the blank and the NUL. For example, "RX01  " gives "RX01",
    // and a name of only blanks gives an empty string.
    const std::size_t end = name.find_last_not_of(std::string_view(" \0", 2));
    return std::string(end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1));
}

std::string ReceiverInBox(int rxid, std::string_view name) {
    const std::string shown = NameWithoutPadding(name);
    return std::to_string(rxid) + (shown.empty() ? "" : " \"" + shown + "\"");
}
