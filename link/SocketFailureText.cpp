/*
 * Builds the link socket's failure message; a non-empty reason goes in parentheses before the
 * closing full stop.
 */
#include "link/SocketFailureText.h"

std::string SocketFailureText(const std::string& bindAddress, std::uint16_t port, const std::string& reason) {
    std::string text = "Winsock error!\nThe link port " + bindAddress + ":" + std::to_string(port) +
                       " could not be opened";
    if (!reason.empty()) text += " (" + reason + ")";
    return text + ".";
}
