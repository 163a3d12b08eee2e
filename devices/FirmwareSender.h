#pragma once
// Sends a firmware image to the unit: the start frame, then the block stream,
// each acknowledged before the next goes out. Acknowledgements count from the
// unit's address on any source port; stale datagrams are drained before the
// start frame (until the unit has been quiet for a while) and before each
// block; every wait has a deadline, every collection a byte cap, and every
// drain and collection a total limit that no stream of datagrams extends. An
// empty or foreign datagram lengthens no wait, and a block's acknowledgement
// ends its wait at once.
// Time is the platform clock's. Runs on the update worker.

#include "devices/UpdateFrames.h"
#include "platform/UdpSocket.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// The unit's pacing; tests shorten it.
struct UpdateTiming {
    std::chrono::milliseconds datagramGap{20};    // after each datagram of a block
    std::chrono::milliseconds afterBlock{50};     // before a block's answer is awaited
    std::chrono::milliseconds afterStart{10};     // after the start frame
    std::chrono::milliseconds startAnswer{16000}; // first answer to the start frame
    std::chrono::milliseconds startQuiet{5000};   // silence that ends its collection
    std::chrono::milliseconds blockAnswer{2000};  // first answer to a block
    std::chrono::milliseconds blockQuiet{20};     // silence that ends a block's collection
    std::chrono::milliseconds drainQuiet{200};    // silence that ends the drain before the start frame
    // Total limits, whatever keeps arriving.
    std::chrono::milliseconds drainLimit{2000};
    std::chrono::milliseconds startLimit{30000};  // the start frame's whole collection
    std::chrono::milliseconds blockLimit{4000};   // a block's whole collection
};

// Acknowledgement sizes: longer datagrams are discarded; a collection stops
// taking bytes when its area is full.
constexpr std::size_t UPDATE_ANSWER_MAX = 64;
constexpr std::size_t UPDATE_START_AREA = 256;
constexpr std::size_t UPDATE_BLOCK_AREA = 512;

// The image file, read whole once. Nothing when it is missing, unreadable,
// empty or longer than UPDATE_MAX_IMAGE bytes.
std::optional<std::vector<std::uint8_t>> ReadFirmwareImage(const std::string& path);

class FirmwareSender {
public:
    FirmwareSender(const platform::UdpSocket& socket, platform::Ipv4Endpoint unit, std::uint32_t ownAddress,
                   UpdateTiming timing, std::stop_token stop);

    // Called with the declared block count, then with each count of blocks sent.
    std::function<void(int blocks)> onRange;
    std::function<void(int sent)> onProgress;

    bool SendFirmware(const std::vector<std::uint8_t>& image, int board);
    bool SendStartFrame(int fixedField, int board, int blocks, int length);
    bool SendBlock(int fixedField, int board, int blockNumber, const UpdateBlock& data);

private:
    bool Send(const std::string& datagram) const;
    // Drops what is waiting now.
    void Drain() const;
    // Drops datagrams until the unit has sent nothing that could be an answer
    // for drainQuiet, at most drainLimit.
    void DrainUntilQuiet() const;
    // Joins the unit's answers: the first within firstAnswer, each next within
    // quiet of the last, all within limit, and no further once the text holds
    // ending (when given); the text up to the first zero byte.
    std::string Collect(std::chrono::milliseconds firstAnswer, std::chrono::milliseconds quiet,
                        std::chrono::milliseconds limit, std::size_t area, std::string_view ending = {}) const;
    bool FromUnit(const platform::Ipv4Endpoint& sender) const;
    // Waits until a datagram waits or the deadline (platform clock, ms) passes.
    bool WaitForAnswer(std::int64_t deadlineMs) const;
    bool Pause(std::chrono::milliseconds duration) const;

    const platform::UdpSocket& m_socket;
    platform::Ipv4Endpoint m_unit;
    std::uint32_t m_ownAddress;
    UpdateTiming m_timing;
    std::stop_token m_stop;
};
