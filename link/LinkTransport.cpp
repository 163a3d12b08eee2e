/*
 * Sends frames as UDP datagrams through one paced queue built on first use.
 */
#include "link/LinkTransport.h"

#include "link/LinkGlobals.h"
#include "link/PacedFrameQueue.h"

void SendOnLinkSocket(const std::string& frame) {
    const auto target = platform::ParseIpv4(TargetIp());
    if (!target) return;
    g_deviceSocket.SendTo(frame.data(), frame.size(), {*target, static_cast<std::uint16_t>(g_udpPort.load())});
}

IFrameTransport& LinkTransport() {
    // A function-local static, so it is constructed once, on the first call.
    static PacedFrameQueue queue(SendOnLinkSocket);
    return queue;
}
