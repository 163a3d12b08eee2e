#pragma once
// The production transport: the one paced queue in front of the link socket
// that the command service sends through.

#include "link/IFrameTransport.h"

#include <string>

// Sends the frame's characters as one datagram through g_deviceSocket to
// g_targetIp, port g_udpPort. Without an open socket, or with a target that
// is not dotted IPv4, nothing goes out; failures are not reported.
void SendOnLinkSocket(const std::string& frame);

// The link's transport: the one paced queue in front of the link socket.
IFrameTransport& LinkTransport();
