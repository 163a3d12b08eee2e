#pragma once
// Cuts received text into frames. Text that does not yet form a complete
// frame is kept for the next datagram; text outside frames is skipped; a
// candidate whose CRC does not match costs only itself.

#include <cstddef>
#include <functional>
#include <string>

class FrameSplitter {
public:
    // The kept text never grows beyond this: the longest frame the unit sends
    // has 896 characters, so a longer tail can never complete a frame.
    static constexpr std::size_t REMAINDER_LIMIT = 2048;

    using FrameHandler = std::function<void(const std::string& frame)>;

    // Joins text to the kept remainder, hands every accepted frame (from its
    // "%" to its "#") to the handler in order, keeps the unused tail and
    // returns the number of frames handed on.
    int OnReceiveData(const std::string& text, const FrameHandler& handler);

    const std::string& Remainder() const { return m_receiveRemainder; }
    void ClearRemainder() { m_receiveRemainder.clear(); }

private:
    void KeepRemainder(std::string text);

    std::string m_receiveRemainder;
};
