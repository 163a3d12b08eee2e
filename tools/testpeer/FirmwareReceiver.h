#pragma once
// Plays the unit's side of a firmware update: acknowledges the start frame
// with "%S" and each intact block with "%Y", rebuilds the image and checks it
// against the CRC that follows it in the block stream. Thread-safe: the
// peer's thread feeds it, tests read it.

#include "tools/testpeer/TestPeer.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testpeer {

class FirmwareReceiver {
public:
    struct Behaviour {
        int silentAtBlock = -1;      // this block gets no answer
        bool silentAtStart = false;  // the start frame gets no answer
        bool splitAcknowledgements = false;  // '%' and 'Y' in two datagrams
    };

    FirmwareReceiver() = default;
    explicit FirmwareReceiver(Behaviour behaviour) : m_behaviour(behaviour) {}

    // Called on the peer's thread when the last block has arrived; set before Attach.
    std::function<void(bool intact, std::size_t imageLength)> onFinished;

    // Feeds the peer's datagrams to this receiver.
    void Attach(TestPeer& peer);

    // Answers to one datagram from the program; nullopt when it is not part
    // of an update.
    std::optional<std::vector<std::string>> OnDatagram(const std::string& datagram);

    bool Started() const;
    int DeclaredBlocks() const;
    int BlocksReceived() const;
    // True when every block arrived and the image's CRC matched.
    bool ImageIntact() const;
    std::vector<std::uint8_t> Image() const;
    std::string LastError() const;

private:
    std::vector<std::string> Acknowledge(const std::string& letterAndFields) const;
    std::vector<std::string> OnStartFrame(const std::string& frame);
    std::vector<std::string> OnBlockFrame(const std::string& frame);
    void Finish();

    Behaviour m_behaviour;
    mutable std::mutex m_mutex;
    bool m_started = false;
    int m_declaredBlocks = 0;
    std::size_t m_length = 0;
    std::size_t m_streamBlocks = 0;
    std::string m_pendingFrame;  // datagrams of the block in flight
    std::vector<std::uint8_t> m_stream;
    bool m_intact = false;
    std::string m_error;
};

}  // namespace testpeer
