/*
 * Sends each frame as one datagram to the parsed target address on the global UDP port;
 * LinkTransport returns one function-local static instance.
 */
#include "link/FrameTransport.h"

#include "link/LinkGlobals.h"

void LinkSocketTransport::SendFrame(const std::string& frame) {
    const auto target = platform::ParseIpv4(TargetIp());
    if (!target) return;
    g_deviceSocket.SendTo(frame.data(), frame.size(), {*target, static_cast<std::uint16_t>(g_udpPort.load())});
}

IFrameTransport& LinkTransport() {
    static LinkSocketTransport transport;
    return transport;
}
