/*
 * Simulates receivers addressed by RXID 0 to 63: command frames come in and built reply frames go
 * out. A receiver is stored in m_receivers only once a setting command addresses it; until then
 * its status comes from StatusOf. An empty optional in m_receivers marks an RXID vacated by a
 * move. m_firstAnswer holds when each RXID first answered a status query; that time starts its
 * silence countdown and lets it stream levels, and m_reportLists decides which of those RXIDs
 * actually stream. All shared maps are guarded by m_mutex, and the Locked helpers assume it is
 * held.
 */
#include "tools/testpeer/SimulatedReceivers.h"

#include "link/CommandFrames.h"
#include "link/DeviceFrame.h"
#include "link/ReplyFields.h"
#include "tools/testpeer/TestPeer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace testpeer {

namespace {

constexpr int kMaxRxid = 63;
constexpr int kBaseKhz = 470000;
constexpr std::size_t kRxidAt = 4;  // "%D" and two length digits come first
constexpr int kNoVolume = 0xFF;    // a receiver without a volume setting reports this

// Last field positions of the commands (counted from the letter, as in replies).
constexpr int kSetNameEnd = 11;       // RXID 3-4, name 5-10, port 11
constexpr int kSettingsEnd = 15;      // RXID 3-4, mode, squelch, A, volume 8-9, B, RX lock, C, port, TX lock, D
constexpr int kSetFrequencyEnd = 13;  // RXID 3-4, mode 5, value 6-10, port 11, group 12-13
constexpr int kMoveRxidEnd = 7;       // old RXID 3-4, new RXID 5-6, port 7
constexpr int kSyncEnd = 5;           // RXID 3-4, port 5
constexpr std::size_t kCrcAndEnd = 5;      // four CRC digits and "#"
constexpr std::size_t kListMinLength = 12;  // "%L", length, port, count, CRC, "#"

// Band scans run from kBaseKhz up to 40000 kHz above it; kNoiseLevel is the floor of every scan
// point and the whole second RF level.
constexpr int kScanWidthKhz = 40000;
constexpr int kNoiseLevel = 45;

// The live levels drift through middle - swing .. middle + swing.
constexpr double kRfMiddle = 150, kRfSwing = 60;
constexpr double kAfMiddle = 110, kAfSwing = 90;

// Rounds to the nearest integer and clamps to a level byte: 301.4 gives 255 and -3.6 gives 0.
int Level(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); }

// Meter thresholds at even steps inside the drift range: the lowest levels
// light no cell, the highest all of them.
template <std::size_t N>
std::array<int, N> SpreadThresholds(double middle, double swing) {
    std::array<int, N> thresholds{};
    // With N = 6, middle 150 and swing 60, the steps are 120/7 apart and give 107, 124, 141, 159,
    // 176 and 193, none of them at either end of the 90..210 drift range.
    for (std::size_t k = 0; k < N; ++k)
        thresholds[k] = Level(middle - swing + 2 * swing * static_cast<double>(k + 1) / (N + 1));
    return thresholds;
}

// One full sine cycle per unit of input, so the argument counts cycles, not radians.
double Wave(double cycles) { return std::sin(2.0 * std::numbers::pi * cycles); }

// Two decimal digits at `at`; nothing when the text is shorter or holds others.
std::optional<int> TwoDigits(const std::string& text, std::size_t at) {
    if (text.size() < at + 2) return std::nullopt;
    const char tens = text[at];
    const char ones = text[at + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    return (tens - '0') * 10 + (ones - '0');
}

}  // namespace

SimulatedReceivers::SimulatedReceivers(std::map<int, double> silentAfter) : m_silentAfter(std::move(silentAfter)) {}

std::optional<int> SimulatedReceivers::QueriedRxid(const std::string& query) {
    // kRxidAt skips "%", the letter and the two length digits, so "%D0312..." reads "12". Values
    // 64 to 99 are rejected.
    const std::optional<int> rxid = TwoDigits(query, kRxidAt);
    if (!rxid || *rxid > kMaxRxid) return std::nullopt;
    return rxid;
}

StatusReply SimulatedReceivers::StatusOf(int rxid) {
    StatusReply status;
    status.rxid = rxid;
    status.mode = 1;
    status.bandNo = 101;  // band A of the default database, 470 to 510 MHz
    // The default direct frequency differs by the RXID in kHz: RXID 5 sits at 470005.
    status.channelOrKhz = kBaseKhz + rxid;
    char name[8];
    std::snprintf(name, sizeof name, "RX%02d", rxid);
    status.name = name;
    status.volume = kNoVolume;
    status.rfThresholds = SpreadThresholds<6>(kRfMiddle, kRfSwing);
    status.afThresholds = SpreadThresholds<7>(kAfMiddle, kAfSwing);
    return status;
}

LevelReply SimulatedReceivers::LevelsAt(const StatusReply& status, double seconds) {
    // Each receiver on its own phase, slow enough to follow by eye.
    const int rxid = status.rxid;
    // RF1 advances one cycle every 5 seconds, offset by 0.37 cycle per RXID, and RF2 trails it by
    // 0.2 cycle. AF runs at 1.3 cycles per second with its own per-RXID offset.
    const double phase = seconds / 5.0 + rxid * 0.37;
    LevelReply levels;
    levels.rxid = rxid;
    levels.rf1Level = Level(kRfMiddle + kRfSwing * Wave(phase));
    levels.rf2Level = Level(kRfMiddle + kRfSwing * Wave(phase + 0.2));
    levels.afLevel = Level(kAfMiddle + kAfSwing * Wave(seconds * 1.3 + rxid * 0.11));
    // The battery cycles over RXIDs: RXID 0 gives 7, RXID 4 gives 3, and RXID 5 gives 7 again.
    levels.battery = 7 - rxid % 5;
    // Exactly one antenna flag is set, for the higher RF level; a tie picks A.
    levels.antennaA = levels.rf1Level >= levels.rf2Level;
    levels.antennaB = !levels.antennaA;
    levels.mode = status.mode;
    levels.channelOrKhz = status.channelOrKhz;
    levels.bandNo = status.bandNo;
    levels.group = status.group;
    return levels;
}

// Silence starts at the first answer plus the configured delay: a first answer at 12.0 s with a 30
// s delay goes silent at 42.0 s. An RXID with no delay, or one that has not answered yet, gets
// nothing and so keeps answering.
std::optional<double> SimulatedReceivers::SilentFrom(int rxid) const {
    const auto silence = m_silentAfter.find(rxid);
    const auto first = m_firstAnswer.find(rxid);
    if (silence == m_silentAfter.end() || first == m_firstAnswer.end()) return std::nullopt;
    return first->second + silence->second;
}

bool SimulatedReceivers::AnswersLocked(int rxid, double seconds) const {
    const std::optional<double> silentFrom = SilentFrom(rxid);
    return !silentFrom || seconds < *silentFrom;
}

bool SimulatedReceivers::Answers(int rxid, double seconds) const {
    std::lock_guard lock(m_mutex);
    return AnswersLocked(rxid, seconds);
}

std::optional<StatusReply> SimulatedReceivers::CurrentStatusLocked(int rxid) const {
    const auto found = m_receivers.find(rxid);
    // An RXID never stored reports the StatusOf defaults, while a stored empty optional, left by a
    // move, gives nothing.
    return found == m_receivers.end() ? std::optional<StatusReply>(StatusOf(rxid)) : found->second;
}

std::optional<StatusReply> SimulatedReceivers::CurrentStatus(int rxid) const {
    std::lock_guard lock(m_mutex);
    return CurrentStatusLocked(rxid);
}

StatusReply* SimulatedReceivers::Addressed(int rxid, double seconds) {
    if (!AnswersLocked(rxid, seconds)) return nullptr;
    // try_emplace stores the default status only on the first address, so later settings build on
    // earlier ones. For a vacated RXID it finds the empty entry and returns null. The pointer goes
    // into m_receivers, and callers use it only under the same lock.
    std::optional<StatusReply>& receiver = m_receivers.try_emplace(rxid, StatusOf(rxid)).first->second;
    return receiver ? &*receiver : nullptr;
}

std::vector<std::string> SimulatedReceivers::AnswerStatusQuery(const std::string& query, double seconds) {
    // The RXID is parsed before locking because parsing touches no shared state.
    const auto rxid = QueriedRxid(query);
    if (!rxid) return {};
    std::lock_guard lock(m_mutex);
    const std::optional<StatusReply> status = CurrentStatusLocked(*rxid);
    if (!status) return {};
    // The first answer always goes out: it starts the receiver's count.
    const bool first = m_firstAnswer.emplace(*rxid, seconds).second;
    // emplace keeps the earlier time for an RXID that has already answered, so the countdown
    // starts only once; later queries are refused after the silence begins.
    if (!first && !AnswersLocked(*rxid, seconds)) return {};
    return {BuildFrame(*status)};
}

std::vector<std::string> SimulatedReceivers::AnswerStopReports(const std::string& command, double) {
    // Only an exact match with the frame BuildStopReportsFrame produces counts. Emptying both
    // lists stops LevelFramesAt from streaming until a new '%L' arrives.
    if (command != BuildStopReportsFrame()) return {};
    std::lock_guard lock(m_mutex);
    for (std::set<int>& list : m_reportLists) list.clear();
    return {};
}

std::vector<std::string> SimulatedReceivers::AnswerPortList(const std::string& command, double) {
    if (command.size() < kListMinLength || !PassesFrameCheck(command)) return {};
    // The decimal length field counts the port, the count and the RXIDs; it
    // takes three digits from 49 RXIDs on.
    const std::string body = command.substr(2, command.size() - 2 - kCrcAndEnd);
    std::string list;
    // Tries a two-digit and then a three-digit length field, accepting each only when it equals
    // the count of characters after it. For port 0, count 02 and RXIDs 05 and 07, the body
    // "070020507" matches with width 2 and leaves list "0020507".
    for (std::size_t width : {2u, 3u}) {
        char length[8];
        std::snprintf(length, sizeof length, "%02zu", body.size() - width);
        if (body.size() > width && body.compare(0, width, length) == 0) list = body.substr(width);
    }
    // The list must be exactly a port digit, two count digits and that many two-digit RXIDs. A
    // count that disagrees with the length, or a port other than 0 or 1, drops the whole command.
    const std::optional<int> count = TwoDigits(list, 1);
    if (!count || list.size() != 3 + 2 * static_cast<std::size_t>(*count) || (list[0] != '0' && list[0] != '1'))
        return {};
    const int port = list[0] - '0';
    std::set<int> listed;
    // Any bad RXID rejects the list before the lock is taken, so the old list stays. Duplicates
    // collapse in the set.
    for (std::size_t at = 3; at < list.size(); at += 2) {
        const std::optional<int> rxid = TwoDigits(list, at);
        if (!rxid || *rxid > kMaxRxid) return {};
        listed.insert(*rxid);
    }
    std::lock_guard lock(m_mutex);
    // Replaces that port's list rather than merging with it.
    m_reportLists[static_cast<std::size_t>(port)] = std::move(listed);
    return {};
}

std::vector<std::string> SimulatedReceivers::LevelFramesAt(double seconds) const {
    // Statuses are copied under the lock and the frames are built after it is released, so
    // building frames does not hold the lock.
    std::vector<StatusReply> streaming;
    {
        std::lock_guard lock(m_mutex);
        // Only RXIDs that have answered a status query can stream even when listed, and a vacated
        // RXID has no status and is skipped.
        for (const auto& [rxid, first] : m_firstAnswer) {
            const bool listed = m_reportLists[0].contains(rxid) || m_reportLists[1].contains(rxid);
            const std::optional<StatusReply> status = CurrentStatusLocked(rxid);
            if (listed && status && AnswersLocked(rxid, seconds)) streaming.push_back(*status);
        }
    }
    std::vector<std::string> frames;
    for (const StatusReply& status : streaming) frames.push_back(BuildFrame(LevelsAt(status, seconds)));
    return frames;
}

std::vector<std::string> SimulatedReceivers::AnswerSetName(const std::string& command, double seconds) {
    const ReplyFields fields(command);
    int rxid = 0;
    // When ReadRxid fails, no reply is sent.
    if (!fields.ReadRxid(kSetNameEnd, rxid)) return {};
    std::lock_guard lock(m_mutex);
    StatusReply* receiver = Addressed(rxid, seconds);
    if (!receiver) return {};
    // Keeps the six characters at positions 5-10 as sent and echoes the stored name in 'M'.
    receiver->name = std::string(fields.Text(5, 6));
    return {BuildFrame(NameReply{rxid, receiver->name})};
}

std::vector<std::string> SimulatedReceivers::AnswerSettings(const std::string& command, double seconds) {
    const ReplyFields fields(command);
    int rxid = 0;
    if (!fields.ReadRxid(kSettingsEnd, rxid)) return {};
    std::lock_guard lock(m_mutex);
    StatusReply* receiver = Addressed(rxid, seconds);
    if (!receiver) return {};
    receiver->mode = fields.HexDigit(5);
    receiver->squelch = fields.HexDigit(6);
    receiver->settingA = fields.HexDigit(7);
    // A receiver reporting kNoVolume keeps that value whatever the command carries. Position 13,
    // the port, is not read.
    if (receiver->volume != kNoVolume) receiver->volume = fields.Byte(8);
    receiver->settingB = fields.HexDigit(10);
    receiver->rxLock = fields.HexDigit(11);
    receiver->settingC = fields.HexDigit(12);
    receiver->txLock = fields.HexDigit(14);
    receiver->settingD = fields.HexDigit(15);
    const StatusReply& r = *receiver;
    return {BuildFrame(SettingsReply{rxid, r.mode, r.squelch, r.settingA, r.volume, r.settingB, r.rxLock,
                                     r.settingC, r.txLock, r.settingD})};
}

std::vector<std::string> SimulatedReceivers::AnswerSetFrequency(const std::string& command, double seconds) {
    const ReplyFields fields(command);
    int rxid = 0;
    if (!fields.ReadRxid(kSetFrequencyEnd, rxid)) return {};
    std::lock_guard lock(m_mutex);
    StatusReply* receiver = Addressed(rxid, seconds);
    if (!receiver) return {};
    receiver->mode = fields.HexDigit(5);
    // The channel or kHz comes from positions 6-10 as five hex digits, and the group from 12-13.
    // The 'H' confirmation goes out before the full 'S' status.
    receiver->channelOrKhz = static_cast<int>(fields.Hex(6, 5));
    receiver->group = fields.Byte(12);
    return {BuildFrame(SettingDoneReply{rxid, receiver->mode, receiver->channelOrKhz}), BuildFrame(*receiver)};
}

std::vector<std::string> SimulatedReceivers::AnswerMoveRxid(const std::string& command, double seconds) {
    const ReplyFields fields(command);
    int oldRxid = 0;
    if (!fields.ReadRxid(kMoveRxidEnd, oldRxid)) return {};
    // substr(2) shifts the frame so that the new RXID at indices 6-7 lands where QueriedRxid
    // reads: "%I050312..." gives 12.
    const std::optional<int> newRxid = QueriedRxid(command.substr(2));
    if (!newRxid) return {};
    std::lock_guard lock(m_mutex);
    StatusReply* receiver = Addressed(oldRxid, seconds);
    if (!receiver) return {};
    const std::vector<std::string> confirmed{BuildFrame(RxidChangeReply{oldRxid, *newRxid, 1})};
    // Moving to the same RXID confirms the move without changing any state.
    if (*newRxid == oldRxid) return confirmed;
    StatusReply moved = *receiver;
    moved.rxid = *newRxid;
    // The old RXID is marked vacant rather than erased, so CurrentStatusLocked and Addressed
    // refuse it instead of recreating a default receiver there. Any receiver already stored at the
    // new RXID is overwritten.
    m_receivers[oldRxid] = std::nullopt;
    m_receivers[*newRxid] = moved;
    // Its reports and its silence belong to the receiver, not to the number.
    for (std::map<int, double>* byRxid : {&m_firstAnswer, &m_silentAfter}) {
        // Erasing the target first lets emplace succeed, so the moved receiver's first-answer time
        // and silence delay replace the new RXID's. A receiver without such entries leaves the new
        // RXID with none.
        byRxid->erase(*newRxid);
        if (const auto node = byRxid->extract(oldRxid)) byRxid->emplace(*newRxid, node.mapped());
    }
    for (std::set<int>& list : m_reportLists) {
        // Only the lists that held the old RXID gain the new one.
        if (list.erase(oldRxid) > 0) list.insert(*newRxid);
    }
    return {confirmed.front(), BuildFrame(moved)};
}

std::vector<std::string> SimulatedReceivers::AnswerSync(const std::string& command, double seconds) const {
    const ReplyFields fields(command);
    int rxid = 0;
    if (!fields.ReadRxid(kSyncEnd, rxid)) return {};
    std::lock_guard lock(m_mutex);
    // A sync is answered for an RXID never queried too, as long as it is neither vacant nor
    // silent; no state changes.
    if (!CurrentStatusLocked(rxid) || !AnswersLocked(rxid, seconds)) return {};
    return {BuildFrame(SyncReply{rxid, 1})};
}

void SimulatedReceivers::Install(TestPeer& peer, std::function<double()> now) {
    using Answer = std::vector<std::string> (SimulatedReceivers::*)(const std::string&, double);
    const std::pair<char, Answer> commands[] = {
        {'D', &SimulatedReceivers::AnswerStatusQuery}, {'N', &SimulatedReceivers::AnswerSetName},
        {'Z', &SimulatedReceivers::AnswerSettings},    {'C', &SimulatedReceivers::AnswerSetFrequency},
        {'I', &SimulatedReceivers::AnswerMoveRxid},    {'K', &SimulatedReceivers::AnswerStopReports},
        {'L', &SimulatedReceivers::AnswerPortList},
    };
    for (const auto& [letter, answer] : commands) {
        peer.SetResponder(letter, [this, now, answer](const std::string& command) {
            return (this->*answer)(command, now());
        });
    }
    // AnswerSync is const, so its member pointer does not fit the Answer type and is registered on
    // its own.
    peer.SetResponder('E', [this, now](const std::string& command) { return AnswerSync(command, now()); });
}

std::vector<int> SimulatedReceivers::FellSilentBetween(double since, double now) const {
    std::lock_guard lock(m_mutex);
    std::vector<int> silent;
    for (const auto& [rxid, after] : m_silentAfter) {
        const std::optional<double> silentFrom = SilentFrom(rxid);
        // The window is half-open: with since 40 and now 42, a silence starting at 42 is reported
        // and one starting at 40 is not.
        if (silentFrom && *silentFrom > since && *silentFrom <= now) silent.push_back(rxid);
    }
    return silent;
}

std::vector<std::string> SimulatedReceivers::AnswerBandScan(const std::string& command, const StatusReply& status) {
    const std::optional<int> rxid = QueriedRxid(command);
    // The step is read from indices 7-9, which the length check guarantees: a step of "064" is 100
    // kHz and gives 401 points from 470000 to 510000.
    if (!rxid || command.size() < kRxidAt + 6) return {};
    const int step = static_cast<int>(std::strtol(command.substr(kRxidAt + 3, 3).c_str(), nullptr, 16));
    // A zero, negative or non-hex step is refused, which also keeps the loop below finite.
    if (step <= 0) return {};
    std::vector<std::string> frames{BuildFrame(ScanStartReply{*rxid, 1, step})};
    for (int khz = kBaseKhz; khz <= kBaseKhz + kScanWidthKhz; khz += step) {
        LevelReply point;
        point.rxid = *rxid;
        double carrier = 0;
        if (status.mode == 1) {
            // Only a receiver in mode 1, a direct frequency, shows a carrier. It is a bell of
            // height 150 centred on channelOrKhz, falling to about 55 at 300 kHz away.
            const double offset = (khz - status.channelOrKhz) / 300.0;
            carrier = 150 * std::exp(-offset * offset);
        }
        // Adds up to 8 of ripple above the noise floor; Level clamps the sum at 255.
        point.rf1Level = Level(kNoiseLevel + 8 * std::abs(Wave(khz / 1700.0)) + carrier);
        point.rf2Level = kNoiseLevel;
        point.mode = 1;  // each point is reported at its frequency, whatever the receiver was set to
        point.channelOrKhz = khz;
        point.bandNo = status.bandNo;
        point.group = status.group;
        point.scanPoint = 1;
        frames.push_back(BuildFrame(point));
    }
    // The 'F' start, all scan points and the 'J' end are returned together, in that order.
    frames.push_back(BuildFrame(ScanEndReply{*rxid}));
    return frames;
}

std::vector<std::string> SimulatedReceivers::AnswerBandScan(const std::string& command) {
    const std::optional<int> rxid = QueriedRxid(command);
    // Uses the default status for that RXID, ignoring anything set on it.
    return rxid ? AnswerBandScan(command, StatusOf(*rxid)) : std::vector<std::string>{};
}

std::vector<std::string> SimulatedReceivers::AnswerBandScanNow(const std::string& command) const {
    const std::optional<int> rxid = QueriedRxid(command);
    // Locks only inside CurrentStatus, then builds the frames unlocked.
    const std::optional<StatusReply> status = rxid ? CurrentStatus(*rxid) : std::nullopt;
    return status ? AnswerBandScan(command, *status) : std::vector<std::string>{};
}

std::vector<std::string> SimulatedReceivers::AnswerSetRxid(const std::string& command) {
    const std::optional<int> oldRxid = QueriedRxid(command);
    // The new RXID is read from indices 6-7, so the command needs at least eight characters.
    // Unlike AnswerMoveRxid, this changes no state.
    const std::optional<int> newRxid = command.size() >= kRxidAt + 4 ? QueriedRxid(command.substr(2)) : std::nullopt;
    if (!oldRxid || !newRxid) return {};
    return {BuildFrame(RxidChangeReply{*oldRxid, *newRxid, 1})};
}

}  // namespace testpeer
