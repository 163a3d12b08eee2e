#pragma once
// The receivers the test peer plays: each answers its status query with a
// direct frequency of 470 MHz plus its RXID in kHz and the name "RXnn",
// then, while streaming, sends live levels that drift slowly so that a view
// shows movement; its status carries meter thresholds spread over the range
// the levels drift through, so every meter cell lights and goes out in turn.
// A receiver given a silence time answers nothing once that time has passed
// since its first answer, so the program's offline check can be watched
// however long the operator takes to connect. Times are seconds on one
// clock (the peer's, from its start); the peer's thread answers, the main
// thread streams.

#include "tools/testpeer/ReplyBuilders.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testpeer {

class SimulatedReceivers {
public:
    explicit SimulatedReceivers(std::map<int, double> silentAfter = {});

    // The RXID a status query asks for ("%D" + length + RXID + ...), nothing
    // when the frame is too short or the RXID is not 0 to 63.
    static std::optional<int> QueriedRxid(const std::string& query);
    static StatusReply StatusOf(int rxid);
    static LevelReply LevelsAt(int rxid, double seconds);

    // False once the receiver's silence time has passed since its first answer.
    bool Answers(int rxid, double seconds) const;
    // The reply frames to a status query at that time; the receiver is
    // streamed from then on.
    std::vector<std::string> AnswerStatusQuery(const std::string& query, double seconds);
    // One level reply for every answered receiver that has not fallen silent.
    std::vector<std::string> LevelFramesAt(double seconds) const;
    // The answer to a band-scan command ("%A07" RXID, flag, step in kHz as
    // three hex digits, port): the scan accepted, one scan point per step
    // over 40 MHz up from 470 MHz with a carrier at the receiver's own
    // frequency, and the end. Nothing for a malformed command.
    static std::vector<std::string> AnswerBandScan(const std::string& command);
    // The answer to a set-RXID command ("%I05" old RXID, new RXID, port): the
    // move confirmed in the guarded form a unit sends ('P' with digit 1).
    // Nothing for a malformed command or an RXID outside 0 to 63.
    static std::vector<std::string> AnswerSetRxid(const std::string& command);
    // Receivers whose silence began after `since` and by `now` (for a notice);
    // a receiver that never answered has not begun to count.
    std::vector<int> FellSilentBetween(double since, double now) const;

private:
    std::optional<double> SilentFrom(int rxid) const;  // call with m_mutex held

    const std::map<int, double> m_silentAfter;
    mutable std::mutex m_mutex;
    std::map<int, double> m_firstAnswer;  // RXID -> time of its first status reply
};

}  // namespace testpeer
