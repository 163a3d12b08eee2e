#pragma once
// Where the encoders' frames go. The link transport sends each frame as one
// datagram through the link socket to the target address; tests may record
// frames instead.

#include <string>

class IFrameTransport {
public:
    virtual ~IFrameTransport() = default;
    // Sends the frame's characters as one datagram; failures are not reported.
    virtual void SendFrame(const std::string& frame) = 0;
};

// Sends through g_deviceSocket to g_targetIp, port g_udpPort. Without an open
// socket, or with a target that is not dotted IPv4, nothing goes out.
class LinkSocketTransport : public IFrameTransport {
public:
    void SendFrame(const std::string& frame) override;
};

// The one link transport.
IFrameTransport& LinkTransport();
