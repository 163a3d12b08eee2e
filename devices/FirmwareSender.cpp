#include "devices/FirmwareSender.h"

#include "platform/Clock.h"
#include "platform/WorkerThread.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {
constexpr std::int64_t kPollSliceMs = 50;
constexpr std::string_view kBlockAcknowledgement = "%Y";

std::int64_t NowMs() { return platform::CurrentClock().MonotonicMs(); }

// The joined answers as text: up to the first zero byte.
std::string AnswerText(const std::string& joined) { return joined.substr(0, strnlen(joined.c_str(), joined.size())); }
}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFirmwareImage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // One byte more than allowed tells a too-long image from a full one.
    std::vector<std::uint8_t> image(UPDATE_MAX_IMAGE + 1);
    file.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (file.bad()) return std::nullopt;
    image.resize(static_cast<std::size_t>(file.gcount()));
    if (image.empty() || image.size() > UPDATE_MAX_IMAGE) return std::nullopt;
    return image;
}

FirmwareSender::FirmwareSender(const platform::UdpSocket& socket, platform::Ipv4Endpoint unit,
                               std::uint32_t ownAddress, UpdateTiming timing, std::stop_token stop)
    : m_socket(socket), m_unit(unit), m_ownAddress(ownAddress), m_timing(timing), m_stop(std::move(stop)) {}

bool FirmwareSender::SendFirmware(const std::vector<std::uint8_t>& image, int board) {
    if (image.empty() || image.size() > UPDATE_MAX_IMAGE) return false;
    const int blocks = DeclaredBlockCount(image.size());
    if (onRange) onRange(blocks);
    if (!SendStartFrame(UPDATE_FIXED_FIELD, board, blocks, static_cast<int>(image.size()))) return false;
    const std::vector<UpdateBlock> stream = BuildUpdateStream(image);
    for (std::size_t number = 0; number < stream.size(); ++number) {
        if (!SendBlock(UPDATE_FIXED_FIELD, board, static_cast<int>(number), stream[number])) return false;
        if (onProgress) onProgress(std::min(static_cast<int>(number) + 1, blocks));
    }
    return true;
}

bool FirmwareSender::SendStartFrame(int fixedField, int board, int blocks, int length) {
    const std::string frame =
        BuildUpdateStartFrame(fixedField, board, blocks, length, m_ownAddress, m_unit.port);
    // An answer to an earlier start frame may still be under way: wait until
    // the unit has been quiet, or it would be taken for the answer to this one.
    DrainUntilQuiet();
    if (!Send(frame) || Pause(m_timing.afterStart)) return false;
    return Collect(m_timing.startAnswer, m_timing.startQuiet, m_timing.startLimit, UPDATE_START_AREA).find("%S") !=
           std::string::npos;
}

bool FirmwareSender::SendBlock(int fixedField, int board, int blockNumber, const UpdateBlock& data) {
    Drain();
    for (const std::string& datagram : SplitIntoUpdateDatagrams(BuildUpdateBlockFrame(fixedField, board, blockNumber, data))) {
        if (!Send(datagram) || Pause(m_timing.datagramGap)) return false;
    }
    if (Pause(m_timing.afterBlock)) return false;
    // The acknowledgement ends the wait at once, whatever else is on its way.
    return Collect(m_timing.blockAnswer, m_timing.blockQuiet, m_timing.blockLimit, UPDATE_BLOCK_AREA,
                   kBlockAcknowledgement)
               .find(kBlockAcknowledgement) != std::string::npos;
}

bool FirmwareSender::Send(const std::string& datagram) const {
    return m_socket.SendTo(datagram.data(), datagram.size(), m_unit);
}

void FirmwareSender::Drain() const {
    char buffer[UPDATE_ANSWER_MAX];
    std::size_t length = 0;
    platform::Ipv4Endpoint sender;
    // Bounded: a flood cannot hold the transfer here for ever.
    for (int i = 0; i < 1024 && m_socket.WaitReadable(0); ++i) m_socket.ReceiveFrom(buffer, sizeof buffer, length, sender);
}

void FirmwareSender::DrainUntilQuiet() const {
    const std::int64_t limit = NowMs() + m_timing.drainLimit.count();
    std::int64_t deadline = std::min(NowMs() + m_timing.drainQuiet.count(), limit);
    char buffer[UPDATE_ANSWER_MAX];
    while (WaitForAnswer(deadline)) {
        std::size_t length = 0;
        platform::Ipv4Endpoint sender;
        const platform::ReceiveStatus status = m_socket.ReceiveFrom(buffer, sizeof buffer, length, sender);
        // Only what could be taken for an answer keeps the unit from being quiet.
        const bool couldAnswer = status == platform::ReceiveStatus::Truncated ||
                                 (status == platform::ReceiveStatus::Datagram && length > 0);
        if (couldAnswer && FromUnit(sender)) deadline = std::min(NowMs() + m_timing.drainQuiet.count(), limit);
    }
}

bool FirmwareSender::WaitForAnswer(std::int64_t deadlineMs) const {
    while (!m_stop.stop_requested()) {
        const std::int64_t left = deadlineMs - NowMs();
        if (left < 0) return false;
        if (m_socket.WaitReadable(static_cast<int>(std::min(left, kPollSliceMs)))) return true;
    }
    return false;
}

std::string FirmwareSender::Collect(std::chrono::milliseconds firstAnswer, std::chrono::milliseconds quiet,
                                    std::chrono::milliseconds limit, std::size_t area, std::string_view ending) const {
    std::string joined;
    const std::int64_t start = NowMs();
    // Only the unit's bytes move the quiet deadline, and never past the total
    // limit: an empty or foreign datagram answers nothing and lengthens no wait.
    const std::int64_t end = start + std::max(limit, firstAnswer).count();
    std::int64_t deadline = std::min(start + firstAnswer.count(), end);
    char buffer[UPDATE_ANSWER_MAX];
    while (joined.size() < area && WaitForAnswer(deadline)) {
        std::size_t length = 0;
        platform::Ipv4Endpoint sender;
        if (m_socket.ReceiveFrom(buffer, sizeof buffer, length, sender) != platform::ReceiveStatus::Datagram) continue;
        if (length == 0 || !FromUnit(sender)) continue;
        joined.append(buffer, std::min(length, area - joined.size()));
        if (!ending.empty() && AnswerText(joined).find(ending) != std::string::npos) break;
        deadline = std::min(NowMs() + quiet.count(), end);
    }
    return AnswerText(joined);
}

bool FirmwareSender::FromUnit(const platform::Ipv4Endpoint& sender) const {
    // The unit's address on any port; replies still go to the link port.
    return sender.address == m_unit.address;
}

bool FirmwareSender::Pause(std::chrono::milliseconds duration) const {
    return platform::WorkerThread::WaitForStop(m_stop, duration);
}
