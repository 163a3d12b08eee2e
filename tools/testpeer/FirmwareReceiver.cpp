/*
 * Rebuilds a firmware image from the program's datagrams, with one mutex guarding all state so
 * tests can poll the accessors while the peer's thread feeds it. A start frame resets everything
 * and reads the declared block count and the image length. The datagrams of each block are joined
 * in m_pendingFrame, then checked, decoded from hex and appended to m_stream. Once the stream
 * holds enough blocks for the image plus its two CRC bytes, Finish checks that CRC and the zero
 * padding.
 */
#include "tools/testpeer/FirmwareReceiver.h"

#include "devices/UpdateFrames.h"
#include "link/DeviceFrame.h"

#include <algorithm>
#include <cstdlib>

namespace testpeer {

namespace {
constexpr std::size_t kBlockFrameLength = 2067;
constexpr std::size_t kDataAt = 13;  // "%T,01,06,NNN,"
}  // namespace

void FirmwareReceiver::Attach(TestPeer& peer) {
    peer.SetStreamResponder([this](const std::string& datagram) { return OnDatagram(datagram); });
}

std::vector<std::string> FirmwareReceiver::Acknowledge(const std::string& letterAndFields) const {
    const std::string frame = BuildReply(letterAndFields[0], letterAndFields.substr(1));
    if (!m_behaviour.splitAcknowledgements) return {frame};
    // Split mode sends the first character alone and the rest in a second datagram.
    return {frame.substr(0, 1), frame.substr(1)};
}

std::optional<std::vector<std::string>> FirmwareReceiver::OnDatagram(const std::string& datagram) {
    std::lock_guard lock(m_mutex);
    if (datagram.rfind("%S,", 0) == 0) return OnStartFrame(datagram);
    if (!m_started) return std::nullopt;
    if (datagram.size() != UPDATE_DATAGRAM_SIZE) return std::nullopt;
    // A datagram starting "%T," opens a new block and discards any partial one.
    if (datagram.rfind("%T,", 0) == 0) m_pendingFrame.clear();
    m_pendingFrame += datagram;
    // An empty answer, unlike nullopt, still claims the datagram as part of an update.
    if (m_pendingFrame.size() < UPDATE_DATAGRAM_SIZE * UPDATE_DATAGRAMS_PER_BLOCK) return std::vector<std::string>{};
    // Only the first kBlockFrameLength characters form the frame; the rest of the last datagram is
    // dropped.
    const std::string frame = m_pendingFrame.substr(0, kBlockFrameLength);
    m_pendingFrame.clear();
    return OnBlockFrame(frame);
}

std::vector<std::string> FirmwareReceiver::OnStartFrame(const std::string& frame) {
    // "%S,01,06,BBB,LLLLL,AAAAAAAAAAAA,PORT,CRC#"
    if (!PassesFrameCheck(frame) || frame.size() < 20) {
        m_error = "start frame with a bad check";
        return {};
    }
    m_started = true;
    m_intact = false;
    m_error.clear();
    m_stream.clear();
    m_pendingFrame.clear();
    // Both fields are hex: the block count at offsets 9 to 11 and the image length at 13 to 17.
    m_declaredBlocks = static_cast<int>(std::strtol(frame.substr(9, 3).c_str(), nullptr, 16));
    m_length = static_cast<std::size_t>(std::strtol(frame.substr(13, 5).c_str(), nullptr, 16));
    // Rounds the image plus its two CRC bytes up to whole blocks: with a block size of 1024, a
    // length of 2046 gives (2046 + 2 + 1023) / 1024 = 2.
    m_streamBlocks = (m_length + 2 + UPDATE_BLOCK_SIZE - 1) / UPDATE_BLOCK_SIZE;
    if (m_behaviour.silentAtStart) return {};
    return Acknowledge("S,01,06,");
}

std::vector<std::string> FirmwareReceiver::OnBlockFrame(const std::string& frame) {
    const int number = static_cast<int>(std::strtol(frame.substr(9, 3).c_str(), nullptr, 16));
    if (!IsAcceptedFrame(frame) || frame.size() != kBlockFrameLength) {
        m_error = "block " + std::to_string(number) + " with a bad check";
        return {};
    }
    // A block's number must equal the count already received, so a repeated or skipped block is
    // refused without an answer.
    if (static_cast<std::size_t>(number) != m_stream.size() / UPDATE_BLOCK_SIZE) {
        m_error = "block " + std::to_string(number) + " out of order";
        return {};
    }
    std::vector<std::uint8_t> data(UPDATE_BLOCK_SIZE);
    HexToBytes(std::string_view(frame).substr(kDataAt, 2 * UPDATE_BLOCK_SIZE), data.data(), data.size());
    m_stream.insert(m_stream.end(), data.begin(), data.end());
    // The silent block is still stored, but it is neither answered nor able to finish the image.
    if (number == m_behaviour.silentAtBlock) return {};
    if (m_stream.size() / UPDATE_BLOCK_SIZE == m_streamBlocks) Finish();
    return Acknowledge("Y,01,06,");
}

void FirmwareReceiver::Finish() {
    const unsigned crc = static_cast<unsigned>(CalcCrc16(reinterpret_cast<const char*>(m_stream.data()),
                                                         static_cast<unsigned>(m_length)));
    // The CRC follows the image high byte first.
    const unsigned sent = (static_cast<unsigned>(m_stream[m_length]) << 8) | m_stream[m_length + 1];
    const bool zeroTail = std::all_of(m_stream.begin() + static_cast<std::ptrdiff_t>(m_length + 2), m_stream.end(),
                                      [](std::uint8_t byte) { return byte == 0; });
    m_intact = crc == sent && zeroTail;
    if (!m_intact) m_error = "image check failed";
    if (onFinished) onFinished(m_intact, m_length);
}

bool FirmwareReceiver::Started() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

int FirmwareReceiver::DeclaredBlocks() const {
    std::lock_guard lock(m_mutex);
    return m_declaredBlocks;
}

int FirmwareReceiver::BlocksReceived() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_stream.size() / UPDATE_BLOCK_SIZE);
}

bool FirmwareReceiver::ImageIntact() const {
    std::lock_guard lock(m_mutex);
    return m_intact;
}

std::vector<std::uint8_t> FirmwareReceiver::Image() const {
    std::lock_guard lock(m_mutex);
    // Nothing is returned until all of the image's bytes have arrived.
    if (m_stream.size() < m_length) return {};
    return {m_stream.begin(), m_stream.begin() + static_cast<std::ptrdiff_t>(m_length)};
}

std::string FirmwareReceiver::LastError() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

}  // namespace testpeer
