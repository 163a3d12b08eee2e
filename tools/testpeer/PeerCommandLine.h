#pragma once
// The test peer program's command line, checked as a whole before anything
// binds, so that a typo ends the program with a message instead of a peer
// that behaves differently from what was asked.

#include "tools/testpeer/SweepResponder.h"
#include "tools/testpeer/TestPeer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testpeer {

// Live level reports a second with --answer-status when --stream-hz is not given.
constexpr int kDefaultStreamHz = 5;

struct PeerCommandLine {
    TestPeer::Options peer;
    std::string programAddress;            // where to send before any hello; empty: learnt from the hello
    std::uint16_t programPort = 0;
    bool answerStatus = false;
    bool answerDiscovery = false;
    bool answerBandScans = false;
    bool receiveFirmware = false;
    std::optional<double> durationSeconds; // nothing: until interrupted
    int streamHz = 0;                      // live level replies per second and receiver; 0: none
    std::map<int, double> silentAfter;     // RXID -> seconds after its first answer
    std::vector<SweepCarrier> sweepCarriers; // answered sweeps show these; empty: sweeps unanswered
};

struct ParsedCommandLine {
    std::optional<PeerCommandLine> options;  // nothing on an error or for --help
    std::string error;                       // empty for --help
};

ParsedCommandLine ParsePeerCommandLine(const std::vector<std::string>& args);
std::string PeerUsage();

}  // namespace testpeer
