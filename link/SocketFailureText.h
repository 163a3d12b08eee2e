#pragma once
// The operator's message when the link socket cannot be opened: the fixed
// first line, then what could not be bound and the system's reason, so that
// a port taken by another program can be told from a wrong bind address.

#include <cstdint>
#include <string>

std::string SocketFailureText(const std::string& bindAddress, std::uint16_t port, const std::string& reason);
