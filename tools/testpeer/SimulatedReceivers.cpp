#include "tools/testpeer/SimulatedReceivers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace testpeer {

namespace {

constexpr int kMaxRxid = 63;
constexpr int kBaseKhz = 470000;
constexpr std::size_t kRxidAt = 4;  // "%D" and two length digits come first

constexpr int kScanWidthKhz = 40000;
constexpr int kNoiseLevel = 45;

// The live levels drift through middle - swing .. middle + swing.
constexpr double kRfMiddle = 150, kRfSwing = 60;
constexpr double kAfMiddle = 110, kAfSwing = 90;

int Level(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); }

// Meter thresholds at even steps inside the drift range: the lowest levels
// light no cell, the highest all of them.
template <std::size_t N>
std::array<int, N> SpreadThresholds(double middle, double swing) {
    std::array<int, N> thresholds{};
    for (std::size_t k = 0; k < N; ++k)
        thresholds[k] = Level(middle - swing + 2 * swing * static_cast<double>(k + 1) / (N + 1));
    return thresholds;
}

double Wave(double cycles) { return std::sin(2.0 * std::numbers::pi * cycles); }

}  // namespace

SimulatedReceivers::SimulatedReceivers(std::map<int, double> silentAfter) : m_silentAfter(std::move(silentAfter)) {}

std::optional<int> SimulatedReceivers::QueriedRxid(const std::string& query) {
    if (query.size() < kRxidAt + 2) return std::nullopt;
    const char tens = query[kRxidAt];
    const char ones = query[kRxidAt + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    const int rxid = (tens - '0') * 10 + (ones - '0');
    if (rxid > kMaxRxid) return std::nullopt;
    return rxid;
}

StatusReply SimulatedReceivers::StatusOf(int rxid) {
    StatusReply status;
    status.rxid = rxid;
    status.mode = 1;
    status.bandNo = 101;  // band A of the default database, 470 to 510 MHz
    status.channelOrKhz = kBaseKhz + rxid;
    char name[8];
    std::snprintf(name, sizeof name, "RX%02d", rxid);
    status.name = name;
    status.rfThresholds = SpreadThresholds<6>(kRfMiddle, kRfSwing);
    status.afThresholds = SpreadThresholds<7>(kAfMiddle, kAfSwing);
    return status;
}

LevelReply SimulatedReceivers::LevelsAt(int rxid, double seconds) {
    // Each receiver on its own phase, slow enough to follow by eye.
    const double phase = seconds / 5.0 + rxid * 0.37;
    LevelReply levels;
    levels.rxid = rxid;
    levels.rf1Level = Level(kRfMiddle + kRfSwing * Wave(phase));
    levels.rf2Level = Level(kRfMiddle + kRfSwing * Wave(phase + 0.2));
    levels.afLevel = Level(kAfMiddle + kAfSwing * Wave(seconds * 1.3 + rxid * 0.11));
    levels.battery = 7 - rxid % 5;
    levels.antennaA = levels.rf1Level >= levels.rf2Level;
    levels.antennaB = !levels.antennaA;
    const StatusReply status = StatusOf(rxid);
    levels.mode = status.mode;
    levels.channelOrKhz = status.channelOrKhz;
    levels.bandNo = status.bandNo;
    levels.group = status.group;
    return levels;
}

std::optional<double> SimulatedReceivers::SilentFrom(int rxid) const {
    const auto silence = m_silentAfter.find(rxid);
    const auto first = m_firstAnswer.find(rxid);
    if (silence == m_silentAfter.end() || first == m_firstAnswer.end()) return std::nullopt;
    return first->second + silence->second;
}

bool SimulatedReceivers::Answers(int rxid, double seconds) const {
    std::lock_guard lock(m_mutex);
    const std::optional<double> silentFrom = SilentFrom(rxid);
    return !silentFrom || seconds < *silentFrom;
}

std::vector<std::string> SimulatedReceivers::AnswerStatusQuery(const std::string& query, double seconds) {
    const auto rxid = QueriedRxid(query);
    if (!rxid) return {};
    {
        std::lock_guard lock(m_mutex);
        // The first answer always goes out: it starts the receiver's count.
        const bool first = m_firstAnswer.emplace(*rxid, seconds).second;
        const std::optional<double> silentFrom = SilentFrom(*rxid);
        if (!first && silentFrom && seconds >= *silentFrom) return {};
    }
    return {BuildFrame(StatusOf(*rxid))};
}

std::vector<std::string> SimulatedReceivers::LevelFramesAt(double seconds) const {
    std::vector<int> streaming;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [rxid, first] : m_firstAnswer) {
            const std::optional<double> silentFrom = SilentFrom(rxid);
            if (!silentFrom || seconds < *silentFrom) streaming.push_back(rxid);
        }
    }
    std::vector<std::string> frames;
    for (int rxid : streaming) frames.push_back(BuildFrame(LevelsAt(rxid, seconds)));
    return frames;
}

std::vector<int> SimulatedReceivers::FellSilentBetween(double since, double now) const {
    std::lock_guard lock(m_mutex);
    std::vector<int> silent;
    for (const auto& [rxid, after] : m_silentAfter) {
        const std::optional<double> silentFrom = SilentFrom(rxid);
        if (silentFrom && *silentFrom > since && *silentFrom <= now) silent.push_back(rxid);
    }
    return silent;
}

std::vector<std::string> SimulatedReceivers::AnswerBandScan(const std::string& command) {
    const std::optional<int> rxid = QueriedRxid(command);
    if (!rxid || command.size() < kRxidAt + 6) return {};
    const int step = static_cast<int>(std::strtol(command.substr(kRxidAt + 3, 3).c_str(), nullptr, 16));
    if (step <= 0) return {};
    const StatusReply status = StatusOf(*rxid);
    std::vector<std::string> frames{BuildFrame(ScanStartReply{*rxid, 1, step})};
    for (int khz = kBaseKhz; khz <= kBaseKhz + kScanWidthKhz; khz += step) {
        LevelReply point;
        point.rxid = *rxid;
        const double offset = (khz - status.channelOrKhz) / 300.0;
        point.rf1Level = Level(kNoiseLevel + 8 * std::abs(Wave(khz / 1700.0)) + 150 * std::exp(-offset * offset));
        point.rf2Level = kNoiseLevel;
        point.mode = 1;
        point.channelOrKhz = khz;
        point.bandNo = status.bandNo;
        point.group = status.group;
        point.scanPoint = 1;
        frames.push_back(BuildFrame(point));
    }
    frames.push_back(BuildFrame(ScanEndReply{*rxid}));
    return frames;
}

std::vector<std::string> SimulatedReceivers::AnswerSetRxid(const std::string& command) {
    const std::optional<int> oldRxid = QueriedRxid(command);
    const std::optional<int> newRxid = command.size() >= kRxidAt + 4 ? QueriedRxid(command.substr(2)) : std::nullopt;
    if (!oldRxid || !newRxid) return {};
    return {BuildFrame(RxidChangeReply{*oldRxid, *newRxid, 1})};
}

}  // namespace testpeer
