#pragma once
// Receives every frame that the receive thread has cut out and whose CRC
// matched, one at a time in arrival order, on the receive thread.

#include <string>

class IReplyDecoder {
public:
    virtual ~IReplyDecoder() = default;
    // frame runs from its "%" to its "#".
    virtual void DecodeFrame(const std::string& frame) = 0;
};
