#pragma once
// The receivers the test peer plays: each answers its status query with a
// direct frequency of 470 MHz plus its RXID in kHz and the name "RXnn",
// then, while the unit's report lists name it ('%L', which the program sends
// after each status reply; '%K' empties them), sends live levels that drift
// slowly so that a view shows movement; its status carries meter thresholds
// spread over the range the levels drift through, so every meter cell
// lights and goes out in turn.
// A receiver given a silence time answers nothing once that time has passed
// since its first answer, so the program's offline check can be watched
// however long the operator takes to connect.
//
// A receiver keeps what it is set to: a new name ('M' confirms it), new
// settings ('T' echoes them), a new channel or frequency ('H' confirms it,
// then the receiver reports its status again) and a new RXID ('P' confirms
// the move, then the receiver reports its status under the new RXID and the
// old one is vacant). Its status, levels and band scans show what it was set
// to. Times are seconds on one clock (the peer's, from its start); the
// peer's thread answers, the main thread streams.

#include "tools/testpeer/ReplyBuilders.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testpeer {

class TestPeer;

class SimulatedReceivers {
public:
    explicit SimulatedReceivers(std::map<int, double> silentAfter = {});

    // The RXID a status query asks for ("%D" + length + RXID + ...), nothing
    // when the frame is too short or the RXID is not 0 to 63.
    static std::optional<int> QueriedRxid(const std::string& query);
    // The status a receiver has before anything is set on it.
    static StatusReply StatusOf(int rxid);
    // Live levels of a receiver in that status.
    static LevelReply LevelsAt(const StatusReply& status, double seconds);
    static LevelReply LevelsAt(int rxid, double seconds) { return LevelsAt(StatusOf(rxid), seconds); }

    // The status the receiver at this RXID has now; nothing when it moved away.
    std::optional<StatusReply> CurrentStatus(int rxid) const;
    // False once the receiver's silence time has passed since its first answer.
    bool Answers(int rxid, double seconds) const;
    // The reply frames to a status query at that time.
    std::vector<std::string> AnswerStatusQuery(const std::string& query, double seconds);
    // "%K0211": every receiver stops its live reports. No answer.
    std::vector<std::string> AnswerStopReports(const std::string& command, double seconds);
    // "%L": the receivers of one port that report live from now on, in place
    // of that port's earlier list. No answer; a malformed list changes nothing.
    std::vector<std::string> AnswerPortList(const std::string& command, double seconds);
    // One level reply for every answered receiver in the report lists that
    // has not fallen silent.
    std::vector<std::string> LevelFramesAt(double seconds) const;

    // The answers to the commands that set a receiver up; nothing for a
    // frame whose check fails, a vacant RXID or a silent receiver.
    // "%N09": the name (six bytes as sent) kept and confirmed with 'M'.
    std::vector<std::string> AnswerSetName(const std::string& command, double seconds);
    // "%Z0D": mode, squelch, locks and setting digits kept and echoed with
    // 'T'; the volume only when the receiver has one.
    std::vector<std::string> AnswerSettings(const std::string& command, double seconds);
    // "%C0B": mode, channel or kHz and group kept, confirmed with 'H', and
    // the new status reported with 'S'.
    std::vector<std::string> AnswerSetFrequency(const std::string& command, double seconds);
    // "%I05": the receiver moves to the new RXID (its place in the report
    // lists and its silence go with it), the move confirmed in the guarded form a unit sends ('P'
    // with digit 1) and its status reported under the new RXID.
    std::vector<std::string> AnswerMoveRxid(const std::string& command, double seconds);
    // "%E03": the receiver pairs with its transmitter; 'G' with result 1.
    std::vector<std::string> AnswerSync(const std::string& command, double seconds) const;

    // The answer to a band-scan command ("%A07" RXID, flag, step in kHz as
    // three hex digits, port) for a receiver in that status: the scan
    // accepted, one scan point per step over 40 MHz up from 470 MHz with a
    // carrier at the receiver's direct frequency (none when it is set to a
    // channel), and the end. Nothing for a malformed command.
    static std::vector<std::string> AnswerBandScan(const std::string& command, const StatusReply& status);
    static std::vector<std::string> AnswerBandScan(const std::string& command);
    // The same for the receiver at the command's RXID as it is now; nothing
    // for a vacant RXID.
    std::vector<std::string> AnswerBandScanNow(const std::string& command) const;
    // The answer to a set-RXID command ("%I05" old RXID, new RXID, port): the
    // move confirmed in the guarded form a unit sends ('P' with digit 1).
    // Nothing for a malformed command or an RXID outside 0 to 63.
    static std::vector<std::string> AnswerSetRxid(const std::string& command);
    // Answers the peer's status queries, setting commands and syncs from now
    // on, at the times `now` gives; the receivers outlive the peer's thread.
    void Install(TestPeer& peer, std::function<double()> now);

    // Receivers whose silence began after `since` and by `now` (for a notice);
    // a receiver that never answered has not begun to count.
    std::vector<int> FellSilentBetween(double since, double now) const;

private:
    // Calls with m_mutex held.
    std::optional<double> SilentFrom(int rxid) const;
    bool AnswersLocked(int rxid, double seconds) const;
    std::optional<StatusReply> CurrentStatusLocked(int rxid) const;
    // The receiver a command addresses, when it may answer; nothing otherwise.
    StatusReply* Addressed(int rxid, double seconds);

    std::map<int, double> m_silentAfter;
    mutable std::mutex m_mutex;
    std::map<int, double> m_firstAnswer;  // RXID -> time of its first status reply
    std::array<std::set<int>, 2> m_reportLists;  // per port: the RXIDs that report live
    // Receivers set up since the start; nothing marks an RXID moved away from.
    std::map<int, std::optional<StatusReply>> m_receivers;
};

}  // namespace testpeer
