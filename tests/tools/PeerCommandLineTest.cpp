/*
 * Checks the test peer's command-line parser and its help text against each other and against the
 * simulated receivers. Each test calls ParsePeerCommandLine with a word list and reads either the
 * parsed options or the exact error string; no options together with an empty error is the help
 * case. The help tests read PeerUsage with regular expressions, so they fix its layout: an
 * explained line starts with two spaces, the name and an optional value, at least two spaces, then
 * a lowercase word. One test builds a frame from the help's own reply example, which ties the help
 * text to BuildReply.
 */
#include "tools/testpeer/PeerCommandLine.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using testpeer::ParsePeerCommandLine;
using testpeer::SweepCarrier;

// With no arguments the peer answers the hello and nothing else: no status answers, no streaming,
// no silences, no discovery and no firmware. The address and port expected here are the parser's
// defaults as these checks pin them.
TEST(PeerCommandLineTest, DefaultsRunUntilInterruptedAnsweringOnlyTheHello) {
    const auto parsed = ParsePeerCommandLine({});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->peer.address, "127.0.0.2");
    EXPECT_EQ(parsed.options->peer.port, 39020);
    EXPECT_TRUE(parsed.options->peer.answerHello);
    EXPECT_FALSE(parsed.options->answerStatus);
    // durationSeconds is checked for presence, not value: an empty duration means the run has no
    // end of its own.
    EXPECT_FALSE(parsed.options->durationSeconds);
    EXPECT_EQ(parsed.options->streamHz, 0);
    EXPECT_TRUE(parsed.options->silentAfter.empty());
    EXPECT_FALSE(parsed.options->answerDiscovery);
    EXPECT_FALSE(parsed.options->receiveFirmware);
}

// Gives every option once, so an option that is dropped or misread shows up here. --port 0 is
// accepted for the peer itself, and --silent clears answerHello.
TEST(PeerCommandLineTest, ReadsEveryOption) {
    const auto parsed = ParsePeerCommandLine({"--address", "127.0.0.9", "--port", "0", "--program", "127.0.0.1:40000",
                                              "--silent", "--answer-status", "--stream-hz", "10", "--silence",
                                              "3:20", "--silence", "7:0.5", "--duration", "2.5",
                                              "--answer-discovery", "--receive-firmware"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const testpeer::PeerCommandLine& options = *parsed.options;
    EXPECT_EQ(options.peer.address, "127.0.0.9");
    EXPECT_EQ(options.peer.port, 0);
    EXPECT_EQ(options.programAddress, "127.0.0.1");
    EXPECT_EQ(options.programPort, 40000);
    EXPECT_FALSE(options.peer.answerHello);
    EXPECT_TRUE(options.answerStatus);
    EXPECT_EQ(options.streamHz, 10);
    // Repeated --silence options collect into one map keyed by RXID: '3:20' and '7:0.5' become {3:
    // 20.0, 7: 0.5}.
    EXPECT_EQ(options.silentAfter, (std::map<int, double>{{3, 20.0}, {7, 0.5}}));
    EXPECT_EQ(options.durationSeconds, 2.5);
    EXPECT_TRUE(options.answerDiscovery);
    EXPECT_TRUE(options.receiveFirmware);
}

TEST(PeerCommandLineTest, SweepCarriersAreTakenAtTheNearestKHz) {
    // Carriers are given in MHz and kept as kHz rounded to the nearest: 493.5004 MHz is 493500.4
    // kHz and becomes 493500, and 502.0996 MHz is 502099.6 kHz and becomes 502100, where cutting
    // off the fraction would give 502099.
    const auto parsed = ParsePeerCommandLine({"--sweep-carriers", "476.0,493.5004,502.0996"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    std::vector<int> khz;
    for (const SweepCarrier& carrier : parsed.options->sweepCarriers) khz.push_back(carrier.frequencyKHz);
    EXPECT_EQ(khz, (std::vector<int>{476000, 493500, 502100}));
}

// A unit keeps reporting the receivers it lists: answered receivers report
// live levels unless the operator asks for none.
TEST(PeerCommandLineTest, AnsweredReceiversReportLiveLevelsUnlessToldOtherwise) {
    struct Case {
        std::vector<std::string> args;
        int streamHz;
    };
    // --answer-status alone turns streaming on at kDefaultStreamHz, and so does adding carriers.
    // An explicit --stream-hz wins, even 0. With only --answer-band-scans, streamHz stays 0.
    const Case cases[] = {
        {{"--answer-status"}, testpeer::kDefaultStreamHz},
        {{"--answer-status", "--sweep-carriers", "476.0"}, testpeer::kDefaultStreamHz},
        {{"--answer-status", "--stream-hz", "20"}, 20},
        {{"--answer-status", "--stream-hz", "0"}, 0},
        {{"--answer-band-scans"}, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ParsePeerCommandLine(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->streamHz, c.streamHz) << c.args.back();
    }
    // The default must be positive, or the first two cases would pass while answered receivers
    // stayed silent.
    EXPECT_GT(testpeer::kDefaultStreamHz, 0);
}

// --program without :PORT takes the peer's own port, so 39021 here comes from --port and not from
// a default.
TEST(PeerCommandLineTest, ProgramWithoutPortTakesThePeersPort) {
    const auto parsed = ParsePeerCommandLine({"--port", "39021", "--program", "127.0.0.1"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->programPort, 39021);
}

// --help ends parsing with neither options nor an error, even after a valid option; an empty error
// is how a caller tells help apart from a refusal.
TEST(PeerCommandLineTest, HelpIsNoError) {
    const auto parsed = ParsePeerCommandLine({"--answer-status", "--help"});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, "");
    EXPECT_NE(testpeer::PeerUsage().find("--stream-hz"), std::string::npos);
}

// Every refusal gives no options and exactly this message, naming the option, the range or form it
// takes, and the rejected text as typed. Numbers must be whole and in range, so '12ab' and '2.5'
// are refused rather than read up to the first non-digit. The program's port may not be 0,
// although the peer's may. --stream-hz and --silence are refused without --answer-status, even
// with a value of 0.
TEST(PeerCommandLineTest, RefusesWhatItCannotDo) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--port"}, "--port needs a value"},
        {{"--port", "65536"}, "--port takes 0 to 65535, not 65536"},
        {{"--port", "12ab"}, "--port takes 0 to 65535, not 12ab"},
        {{"--program", "127.0.0.1:0"}, "--program takes ADDRESS[:PORT], not 127.0.0.1:0"},
        {{"--answer-status", "--stream-hz", "-1"}, "--stream-hz takes 0 to 50, not -1"},
        {{"--answer-status", "--stream-hz", "51"}, "--stream-hz takes 0 to 50, not 51"},
        {{"--answer-status", "--stream-hz", "2.5"}, "--stream-hz takes 0 to 50, not 2.5"},
        {{"--answer-status", "--silence", "64:1"}, "--silence takes RXID:SECONDS (RXID 0 to 63), not 64:1"},
        {{"--answer-status", "--silence", "3"}, "--silence takes RXID:SECONDS (RXID 0 to 63), not 3"},
        {{"--answer-status", "--silence", "3:-1"}, "--silence takes RXID:SECONDS (RXID 0 to 63), not 3:-1"},
        {{"--answer-status", "--silence", "3:nan"}, "--silence takes RXID:SECONDS (RXID 0 to 63), not 3:nan"},
        {{"--duration", "0"}, "--duration takes a positive number of seconds, not 0"},
        {{"--duration", "5s"}, "--duration takes a positive number of seconds, not 5s"},
        // Levels and silence belong to receivers whose status is answered.
        {{"--sweep-carriers", "476,abc"}, "--sweep-carriers takes frequencies in MHz such as 476.0,493.5, not 476,abc"},
        {{"--sweep-carriers", "-3"}, "--sweep-carriers takes frequencies in MHz such as 476.0,493.5, not -3"},
        {{"--stream-hz", "10"}, "--stream-hz needs --answer-status"},
        {{"--stream-hz", "0"}, "--stream-hz needs --answer-status"},
        {{"--silence", "3:1"}, "--silence needs --answer-status"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParsePeerCommandLine(c.args);
        EXPECT_FALSE(parsed.options) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

// The commands typed while the peer runs are each explained in words, and
// the help's example of a reply is the frame the peer sends.
TEST(PeerCommandLineTest, HelpExplainsEachTypedCommandOnALineOfItsOwn) {
    // Each typed command must open a line after two spaces, be padded by at least two spaces and
    // be followed by a lowercase word and more text, so a command that is listed but not explained
    // fails.
    const std::string usage = testpeer::PeerUsage();
    for (const char* command : {"raw TEXT", "reply LFIELDS", "quit"}) {
        const std::regex explained("\\n  " + std::string(command) + " {2,}[a-z]+ \\S+");
        EXPECT_TRUE(std::regex_search(usage, explained)) << command << "\n" << usage;
    }
    // The help's example reads 'reply XWORD sends %PREFIX, its check and #'. Its first letter and
    // the rest of the word go to BuildReply, and the frame must start with the quoted prefix and
    // end in '#'.
    std::smatch example;
    ASSERT_TRUE(std::regex_search(usage, example, std::regex(R"(reply (\w)(\w+) sends (%\w+), its check and #)")))
        << usage;
    const std::string frame = testpeer::BuildReply(example[1].str()[0], example[2].str());
    // rfind with a start position of 0 only matches at the start, so this is a starts-with check.
    EXPECT_EQ(frame.rfind(example[3].str(), 0), 0u) << frame;
    EXPECT_EQ(frame.back(), '#') << frame;
}

// Every option the usage line offers is explained on a line of its own,
// starting with the option and its value, then words.
TEST(PeerCommandLineTest, HelpExplainsEachOptionOfTheUsageLine) {
    const std::string usage = testpeer::PeerUsage();
    // The usage line is everything before the first line that begins with two spaces and '--',
    // where the option explanations start.
    const std::string usageLine = usage.substr(0, usage.find("\n  --"));
    std::vector<std::string> options;
    // Options on the usage line are written in brackets, so '[--port' yields '--port'; an option
    // outside brackets is not collected.
    const std::regex option(R"(\[(--[a-z-]+))");
    for (auto it = std::sregex_iterator(usageLine.begin(), usageLine.end(), option); it != std::sregex_iterator(); ++it)
        options.push_back((*it)[1]);
    // At least 12 options must be found, so a reshaped usage line that the pattern no longer reads
    // cannot pass with nothing checked.
    EXPECT_GE(options.size(), 12u) << usageLine;
    for (const std::string& name : options) {
        // The optional group admits one value word after the name, as in '--port PORT', before the
        // padding.
        const std::regex explained("\\n  " + name + "( \\S+)? {2,}[a-z]+ \\S+");
        EXPECT_TRUE(std::regex_search(usage, explained)) << name << " is not explained\n" << usage;
    }
}

// The help promises what the receivers report: their band and frequency.
TEST(PeerCommandLineTest, HelpNamesTheBandAndFrequencyTheReceiversReport) {
    const std::string usage = testpeer::PeerUsage();
    std::smatch found;
    // The help names one band and a base frequency in MHz. Receiver RXID must report that band and
    // the base times 1000 plus RXID in kHz; for RXID 12 and a base of B MHz that is B*1000 + 12.
    ASSERT_TRUE(std::regex_search(usage, found, std::regex(R"(band (\d+), direct frequency (\d+) MHz \+ RXID kHz)")))
        << usage;
    for (int rxid : {0, 12, 63}) {
        const testpeer::StatusReply status = testpeer::SimulatedReceivers::StatusOf(rxid);
        EXPECT_EQ(std::stoi(found[1]), status.bandNo) << usage;
        EXPECT_EQ(std::stoi(found[2]) * 1000 + rxid, status.channelOrKhz) << usage;
    }
    // The help must also mention sync.
    EXPECT_NE(usage.find("sync"), std::string::npos) << usage;
}

}  // namespace
