/*
 * Turns the test peer's argument list into a PeerCommandLine or an error message in one pass:
 * flags set a field, and options in kValueOptions consume the next argument and validate it
 * through small parsers that return nullopt on any malformed text. Rules that tie options to
 * --answer-status are applied only after the whole list is read, so their order on the command
 * line does not matter. --help yields neither options nor an error, which lets the caller tell it
 * apart from a failure.
 */
#include "tools/testpeer/PeerCommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace testpeer {

namespace {

// These are inclusive upper bounds for --silence RXIDs and --stream-hz rates.
constexpr int kMaxRxid = 63;
constexpr int kMaxStreamHz = 50;
// The comparison is exclusive, so 16000 itself is refused.
constexpr double kMaxCarrierMHz = 16000.0;  // six hex digits of kHz
// These options take the following argument as their value; any other argument that matches no
// flag is unknown.
constexpr std::array<std::string_view, 7> kValueOptions = {"--address",  "--port",     "--program",
                                                           "--stream-hz", "--silence", "--duration",
                                                           "--sweep-carriers"};

std::optional<long> WholeNumber(const std::string& text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading minus but no plus sign or spaces, the end check refuses
    // trailing text such as "5s", and an empty string is refused too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Parses a non-negative decimal number and also serves Carriers for MHz values.
std::optional<double> Seconds(const std::string& text) {
    std::size_t used = 0;
    double value = 0;
    try {
        // stod skips leading whitespace and throws on text with no number or out of range; both
        // cases become nullopt.
        value = std::stod(text, &used);
    } catch (...) {
        return std::nullopt;
    }
    // Trailing text such as "2x", infinity, NaN and negatives are refused, but 0 passes, so
    // callers needing a positive value check that themselves.
    if (used != text.size() || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

std::optional<std::uint16_t> Port(const std::string& text) {
    const auto value = WholeNumber(text);
    // 0 is allowed here because --port uses it to mean any free port; --program refuses it on its
    // own.
    if (!value || *value < 0 || *value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

ParsedCommandLine Error(std::string text) { return {std::nullopt, std::move(text)}; }

// "476.0,493.5" (MHz) as carriers at the nearest kHz; nothing when a value is no frequency.
std::optional<std::vector<SweepCarrier>> Carriers(const std::string& text) {
    std::vector<SweepCarrier> carriers;
    std::size_t at = 0;
    // Using <= lets a trailing comma produce one more, empty, value, which Seconds refuses; an
    // empty text fails the same way, so the whole list is rejected.
    while (at <= text.size()) {
        // npos becomes text.size(), so the last value runs to the end of the text.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const auto mhz = Seconds(text.substr(at, comma - at));
        if (!mhz || *mhz <= 0 || *mhz >= kMaxCarrierMHz) return std::nullopt;
        // 493.5 MHz becomes 493500 kHz.
        carriers.push_back({static_cast<int>(std::lround(*mhz * 1000.0))});
        // After the last value this moves past the end, which ends the loop.
        at = comma + 1;
    }
    return carriers;
}

}  // namespace

// ParsePeerCommandLine reports --help as no options with an empty error, leaving the caller to
// print this text.
std::string PeerUsage() {
    return "usage: sorel_testpeer [--address 127.x.y.z] [--port N] [--program 127.x.y.z[:N]] [--silent]\n"
           "                      [--answer-status] [--stream-hz N] [--silence RXID:S]... [--duration S]\n"
           "                      [--answer-discovery] [--receive-firmware] [--sweep-carriers F1,F2,...]\n"
           "                      [--answer-band-scans]\n"
           "  --address A       bind the loopback address A (default 127.0.0.2)\n"
           "  --port N          bind UDP port N (default 39020, the link port; 0: any free port, as printed)\n"
           "  --program A[:N]   send everything to the program at A, port N (default: the peer's port),\n"
           "                    from the start, instead of where the program's hello says it listens\n"
           "  --silent          leave the hello unanswered (what other options answer is still answered)\n"
           "  --answer-status   answer every status query (band 101, direct frequency 470 MHz + RXID kHz, name RXnn),\n"
           "                    apply and confirm every name, settings, frequency and RXID set, reporting the\n"
           "                    new status after a frequency or RXID, answer every sync with success, and\n"
           "                    report live levels as a unit does (see --stream-hz)\n"
           "  --stream-hz N     live level reports a second for each receiver (0 to 50; default 5 with\n"
           "                    --answer-status). A receiver reports once it has answered its status query,\n"
           "                    while the program lists it for live reports (the program lists every receiver\n"
           "                    that answered). 0: no live levels, so the program takes every receiver offline\n"
           "  --silence RXID:S  receiver RXID answers nothing from S seconds after its first answer\n"
           "  --duration S      end after S seconds (default: run until interrupted)\n"
           "  --answer-discovery  answer the network search's probes\n"
           "  --answer-band-scans  answer each band scan with its points over 470 to 510 MHz, one every 10 ms,\n"
           "                    and its end; the same command during the scan ends it at once\n"
           "  --receive-firmware  take a firmware update and print whether the image arrived intact\n"
           "  --sweep-carriers F1,F2,...  answer sweep requests with sweeps showing carriers at F1, F2 (MHz),\n"
           "                    the marker on the strongest (peak) or on the requested point (manual)\n"
           "While it runs, the peer takes commands typed on its standard input, one a line:\n"
           "  raw TEXT          send TEXT to the program as one datagram, exactly as typed\n"
           "  reply LFIELDS     send a reply frame: its letter L and fields, with the check digits and\n"
           "                    the closing # added (reply S01 sends %S01, its check and #)\n"
           "  quit              end the peer\n";
}

ParsedCommandLine ParsePeerCommandLine(const std::vector<std::string>& args) {
    PeerCommandLine options;
    bool streamHzGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help stops parsing even after valid options, so errors further on go unreported.
        if (arg == "--help" || arg == "-h") return {std::nullopt, ""};
        if (arg == "--silent") {
            options.peer.answerHello = false;
            continue;
        }
        if (arg == "--answer-status") {
            options.answerStatus = true;
            continue;
        }
        if (arg == "--answer-band-scans") {
            options.answerBandScans = true;
            continue;
        }
        if (arg == "--answer-discovery") {
            options.answerDiscovery = true;
            continue;
        }
        if (arg == "--receive-firmware") {
            options.receiveFirmware = true;
            continue;
        }
        if (std::find(kValueOptions.begin(), kValueOptions.end(), arg) == kValueOptions.end())
            return Error("unknown option " + arg);
        // The value is the next argument whatever it looks like, so "--port --silent" fails as a
        // bad port, not as a missing value.
        if (i + 1 >= args.size()) return Error(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--address") {
            options.peer.address = value;
        } else if (arg == "--port") {
            const auto port = Port(value);
            if (!port) return Error("--port takes 0 to 65535, not " + value);
            options.peer.port = *port;
        } else if (arg == "--program") {
            const std::size_t colon = value.find(':');
            // Without a colon, substr(0, npos) takes the whole text as the address.
            options.programAddress = value.substr(0, colon);
            options.programPort = options.peer.port;
            if (colon != std::string::npos) {
                const auto port = Port(value.substr(colon + 1));
                // A destination port of 0 is refused, and so is an empty port after the colon.
                if (!port || *port == 0) return Error("--program takes ADDRESS[:PORT], not " + value);
                options.programPort = *port;
            }
        } else if (arg == "--stream-hz") {
            const auto hz = WholeNumber(value);
            if (!hz || *hz < 0 || *hz > kMaxStreamHz) return Error("--stream-hz takes 0 to 50, not " + value);
            options.streamHz = static_cast<int>(*hz);
            streamHzGiven = true;
        } else if (arg == "--silence") {
            const std::size_t colon = value.find(':');
            const auto rxid = WholeNumber(value.substr(0, colon));
            // Without a colon the seconds are missing and the option fails.
            const auto after = colon == std::string::npos ? std::nullopt : Seconds(value.substr(colon + 1));
            if (!rxid || *rxid < 0 || *rxid > kMaxRxid || !after)
                return Error("--silence takes RXID:SECONDS (RXID 0 to 63), not " + value);
            // A repeated RXID keeps the last value given.
            options.silentAfter[static_cast<int>(*rxid)] = *after;
        } else if (arg == "--sweep-carriers") {
            const auto carriers = Carriers(value);
            if (!carriers) return Error("--sweep-carriers takes frequencies in MHz such as 476.0,493.5, not " + value);
            options.sweepCarriers = *carriers;
        } else {  // --duration
            const auto seconds = Seconds(value);
            // Zero is refused here although Seconds allows it.
            if (!seconds || *seconds <= 0) return Error("--duration takes a positive number of seconds, not " + value);
            options.durationSeconds = seconds;
        }
    }
    // Levels are streamed for the receivers whose status was answered; a
    // unit keeps reporting the receivers it lists, and so does the peer
    // unless told otherwise.
    if (streamHzGiven && !options.answerStatus) return Error("--stream-hz needs --answer-status");
    // This runs after the loop so the default follows --answer-status wherever it appears.
    if (!streamHzGiven && options.answerStatus) options.streamHz = kDefaultStreamHz;
    // An empty map means --silence was never given.
    if (!options.silentAfter.empty() && !options.answerStatus) return Error("--silence needs --answer-status");
    return {options, ""};
}

}  // namespace testpeer
