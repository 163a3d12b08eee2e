// The test peer as a program: plays the networked unit on a loopback address
// until it is interrupted (or for --duration), printing one line for every
// datagram it receives. See PeerUsage() for the options and for the
// commands read from standard input while there is one (raw, reply, quit).
// --answer-discovery answers the search's probes; --receive-firmware takes a
// firmware update and prints whether the image arrived intact.
#include "tools/testpeer/BandScanResponder.h"
#include "tools/testpeer/DiscoveryResponder.h"
#include "tools/testpeer/FirmwareReceiver.h"
#include "tools/testpeer/PeerCommandLine.h"
#include "tools/testpeer/SimulatedReceivers.h"
#include "tools/testpeer/TestPeer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnSignal(int) { g_interrupted = 1; }

constexpr int kLoopMs = 20;

void PrintLine(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// Standard input without blocking: it may be a terminal, a pipe, or closed
// at once (started from a script or in the background).
class CommandInput {
public:
    // The complete lines that arrived; false once the input has ended.
    bool Read(std::vector<std::string>& lines) {
        if (m_ended) return false;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, 0) <= 0) return true;
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_ended = true;
            return false;
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
            lines.push_back(m_pending.substr(0, end));
            m_pending.erase(0, end + 1);
        }
        return true;
    }

private:
    std::string m_pending;
    bool m_ended = false;
};

// Runs one command line; false for quit.
bool RunCommand(testpeer::TestPeer& peer, const std::string& line) {
    if (line == "quit") return false;
    if (line.empty()) return true;
    bool sent = false;
    if (line.rfind("raw ", 0) == 0) sent = peer.SendRaw(line.substr(4));
    else if (line.rfind("reply ", 0) == 0 && line.size() > 6) sent = peer.SendReply(line[6], line.substr(7));
    PrintLine(sent ? "sent" : "not sent (unknown command or no program endpoint yet)");
    return true;
}

std::string Describe(const testpeer::PeerCommandLine& options) {
    std::string text = "answering the hello";
    if (!options.peer.answerHello) text = "not answering the hello";
    if (options.answerStatus) text += ", every status query, setting and sync";
    if (options.answerDiscovery) text += ", the search's probes";
    if (options.answerBandScans) text += ", band scans";
    if (options.receiveFirmware) text += ", firmware updates";
    if (!options.sweepCarriers.empty())
        text += ", sweeps with " + std::to_string(options.sweepCarriers.size()) + " carriers";
    if (options.streamHz > 0) text += ", streaming live levels " + std::to_string(options.streamHz) + " times a second";
    else if (options.answerStatus) text += ", no live levels";
    for (const auto& [rxid, after] : options.silentAfter) {
        char silence[64];
        std::snprintf(silence, sizeof silence, ", RX%02d silent %g s after its first answer", rxid, after);
        text += silence;
    }
    if (options.durationSeconds) {
        char duration[48];
        std::snprintf(duration, sizeof duration, "; ending after %g s", *options.durationSeconds);
        text += duration;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const testpeer::ParsedCommandLine parsed = testpeer::ParsePeerCommandLine({argv + 1, argv + argc});
    if (!parsed.options) {
        if (!parsed.error.empty()) std::fprintf(stderr, "sorel_testpeer: %s\n", parsed.error.c_str());
        std::fputs(testpeer::PeerUsage().c_str(), parsed.error.empty() ? stdout : stderr);
        return parsed.error.empty() ? 0 : 2;
    }
    const testpeer::PeerCommandLine& options = *parsed.options;

    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    testpeer::SimulatedReceivers receivers(options.silentAfter);
    testpeer::BandScanResponder bandScans(receivers);

    // Declared before the peer, so the peer's thread has ended when it goes.
    testpeer::FirmwareReceiver firmware;
    testpeer::TestPeer peer;
    std::string error;
    if (!peer.Start(options.peer, &error)) {
        std::fprintf(stderr, "sorel_testpeer: %s\n", error.c_str());
        return 1;
    }
    if (options.answerStatus) receivers.Install(peer, elapsed);
    if (options.answerDiscovery) testpeer::AnswerDiscovery(peer);
    if (!options.sweepCarriers.empty()) testpeer::SweepResponder({.carriers = options.sweepCarriers}).Install(peer);
    if (options.answerBandScans) {
        peer.SetResponder('A', [&bandScans, elapsed](const std::string& command) {
            bandScans.Take(command, elapsed());
            return std::vector<std::string>{};  // the main loop sends the scan's frames in turn
        });
    }
    firmware.onFinished = [](bool intact, std::size_t length) {
        PrintLine("firmware: " + std::to_string(length) + " bytes, " +
                  (intact ? "image intact" : "image check failed"));
    };
    if (options.receiveFirmware) firmware.Attach(peer);
    if (!options.programAddress.empty() && !peer.SetProgramEndpoint(options.programAddress, options.programPort)) {
        std::fprintf(stderr, "sorel_testpeer: the program must be on a loopback address\n");
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    PrintLine("listening on " + peer.Address() + ":" + std::to_string(peer.Port()) + ", " + Describe(options));

    CommandInput input;
    double streamedAt = 0;
    double checkedSilenceAt = -1;  // a silence from the start is told too
    bool quit = false;
    while (!g_interrupted && !quit) {
        const double now = elapsed();
        if (options.durationSeconds && now >= *options.durationSeconds) break;
        for (const testpeer::ReceivedDatagram& datagram : peer.TakeReceived()) PrintLine("<- " + datagram.text);
        for (int rxid : receivers.FellSilentBetween(checkedSilenceAt, now)) {
            char notice[48];
            std::snprintf(notice, sizeof notice, "RX%02d falls silent", rxid);
            PrintLine(notice);
        }
        checkedSilenceAt = now;
        if (options.streamHz > 0 && now - streamedAt >= 1.0 / options.streamHz) {
            streamedAt = now;
            for (const std::string& frame : receivers.LevelFramesAt(now)) peer.SendRaw(frame);
        }
        for (const std::string& frame : bandScans.FramesDueAt(now)) peer.SendRaw(frame);
        std::vector<std::string> lines;
        input.Read(lines);
        for (const std::string& line : lines) {
            if (!RunCommand(peer, line)) quit = true;
        }
        peer.WaitForReceived(1, kLoopMs);
    }
    for (const testpeer::ReceivedDatagram& datagram : peer.TakeReceived()) PrintLine("<- " + datagram.text);
    peer.Stop();
    return 0;
}
