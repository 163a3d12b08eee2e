// Every test peer and plan-bench command line of README.md, read from the
// file itself and run as an operator pastes it, so that a line that stops
// doing what the README says fails here. The peer runs on this process's
// loopback slice on a free port (the options added after the line's own take
// precedence) and is ended once the line has shown what it is for.

#include "app/BandCatalog.h"
#include "app/DeviceTables.h"
#include "devices/DiscoveryFrames.h"
#include "devices/SelectDeviceModel.h"
#include "link/CommandFrames.h"
#include "link/ReplyDispatcher.h"
#include "platform/UdpSocket.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "tests/tools/PeerProgramIo.h"
#include "tests/tools/SourceTree.h"
#include "tools/testpeer/PeerCommandLine.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Limit for each single wait on the peer's output or on a datagram. plan-bench gets far longer,
// since each of its lines must run to its end.
constexpr int kWaitMs = 10000;
constexpr int kPlanBenchWaitMs = 120000;
// The program names as the README writes them. They are only matched as text in the README; the
// tests start the binaries named by SOREL_TESTPEER_PROGRAM and SOREL_PLAN_BENCH_PROGRAM.
constexpr const char* kPeer = "build/bin/sorel_testpeer";
constexpr const char* kPlanBench = "build/bin/plan-bench";
// The receivers the README's walk-through adds.
const std::vector<int> kReadmeReceivers{1, 2, 3};

// Splits on runs of whitespace; empty or blank text gives no words.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The arguments of every command line in the text that starts with the
// program: to the end of its line, or of its `quoted` span. A mention of the
// program's name alone is no command line.
std::vector<std::vector<std::string>> CommandLines(const std::string& text, const std::string& program) {
    std::vector<std::vector<std::string>> lines;
    // Searching again from one past each hit visits every occurrence of the name in the text.
    for (std::size_t at = text.find(program); at != std::string::npos; at = text.find(program, at + 1)) {
        const std::size_t from = at + program.size();
        // The span ends at the first newline or backtick after the name. When neither follows,
        // both finds give npos and substr takes the rest of the text. For 'Run `prog --a 1` now.'
        // the span is ' --a 1'.
        const std::size_t end = std::min(text.find('\n', from), text.find('`', from));
        std::vector<std::string> args = Words(text.substr(from, end - from));
        // A name followed straight away by a backtick or a line end, as in '`prog`' or a sentence
        // ending in 'prog', gives no words and is not kept.
        if (!args.empty()) lines.push_back(std::move(args));
    }
    return lines;
}

// Puts a space before each argument, so a program name followed by Joined(args) rebuilds the line
// for the trace.
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += " " + arg;
    return text;
}

bool Has(const std::vector<std::string>& args, const std::string& option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

// The word after the option, or nothing when the option is absent or is the last word.
std::optional<std::string> ValueOf(const std::vector<std::string>& args, const std::string& option) {
    const auto found = std::find(args.begin(), args.end(), option);
    if (found == args.end() || found + 1 == args.end()) return std::nullopt;
    return *(found + 1);
}

class ReadmeCommandLines : public testing::Test {
protected:
    // Every test of the fixture reads README.md from the source tree; an empty file stops the test
    // before any line is tried.
    void SetUp() override {
        m_readme = sourcetree::ReadFile(std::string(SOREL_SOURCE_DIR) + "/README.md");
        ASSERT_FALSE(m_readme.empty());
    }

    std::string m_readme;
};

// Plays the program against one peer line: the hello, then what the line's
// options promise.
class PeerLineRun {
public:
    explicit PeerLineRun(std::vector<std::string> args) : m_args(std::move(args)) {}

    // When Run stops early on a failed assertion, the peer is still running. Killing it here keeps
    // it from outliving the test, and the wait lets it end before the next line starts a peer.
    ~PeerLineRun() {
        if (m_peer.state() != QProcess::NotRunning) {
            m_peer.kill();
            m_peer.waitForFinished(kWaitMs);
        }
    }

    // Starts the peer with the README line's own words followed by the test's: this process's peer
    // loopback address, port 0 so that the peer picks a free port, and a 60 s duration that ends
    // the peer even if nothing else does.
    void Run() {
        QStringList args;
        for (const std::string& arg : m_args) args << QString::fromStdString(arg);
        args << "--address" << QString::fromStdString(linktest::PeerAddress()) << "--port" << "0" << "--duration"
             << "60";
        m_peer.start(SOREL_TESTPEER_PROGRAM, args);
        ASSERT_TRUE(m_peer.waitForStarted(kWaitMs));
        // The peer gets no typed commands: its standard input is closed at once.
        m_peer.closeWriteChannel();
        // With --port 0 this printed line is the only way to learn which port the peer bound.
        const auto listening = WaitForLine(QRegularExpression("^listening on ([0-9.]+):(\\d+)"));
        ASSERT_TRUE(listening) << Output();
        const auto match = QRegularExpression(R"(listening on ([0-9.]+):(\d+))").match(*listening);
        m_endpoint = {*platform::ParseIpv4(match.captured(1).toStdString()),
                      static_cast<std::uint16_t>(match.captured(2).toUInt())};

        ASSERT_TRUE(m_program.Open({linktest::ProgramAddress(), 0, false, false}));
        const platform::Ipv4Endpoint self = *m_program.LocalEndpoint();
        // The first frame is the host address frame carrying the socket's own endpoint. Any frame
        // starting '%X' counts as the hello answer, and every later check relies on it.
        Send(BuildHostAddressFrame(self.address, self.port));
        ASSERT_TRUE(Next([](const std::string& text) { return text.rfind("%X", 0) == 0; })) << "no hello answer";

        // The checks follow the line's options in this order. CarriersLieWhereAReceiverCanTakeThem
        // needs m_receiversAnswered, which only ReceiversStayOnline sets, so a line with
        // --sweep-carriers must also carry --answer-status. An ASSERT failing inside a check
        // returns only from that check, and Run goes on to the next.
        if (Has(m_args, "--answer-status")) ReceiversStayOnline();
        if (ValueOf(m_args, "--sweep-carriers")) CarriersLieWhereAReceiverCanTakeThem();
        if (Has(m_args, "--answer-band-scans")) ABandScanIsAccepted();
        if (Has(m_args, "--answer-discovery")) TheSearchFindsTheUnit();

        // terminate asks the peer to stop. A zero exit code shows that it ends cleanly on that
        // request, well before its 60 s duration.
        m_peer.terminate();
        ASSERT_TRUE(m_peer.waitForFinished(kWaitMs));
        EXPECT_EQ(m_peer.exitCode(), 0) << Output();
    }

private:
    // The receivers answer, and once the program lists them for live reports
    // (as it does after their answers) they keep reporting, so that the
    // program's offline check leaves them online.
    void ReceiversStayOnline() {
        // Queries each README receiver, then collects '%S' replies until every RXID has answered
        // at least once; Next skips any other datagram.
        for (int rxid : kReadmeReceivers) Send(BuildStatusQueryFrame(rxid, 1));
        std::set<int> answered;
        while (answered.size() < kReadmeReceivers.size()) {
            const auto status = Next([](const std::string& text) { return text.rfind("%S", 0) == 0; });
            ASSERT_TRUE(status) << "status replies from " << answered.size() << " receivers only";
            int rxid = -1;
            ASSERT_TRUE(ReplyDispatcher::ParseStatusReply(*status, rxid)) << *status;
            answered.insert(rxid);
        }
        // The port 1 report list names the same receivers, and then a '%B' level frame must arrive
        // from each of them.
        Send(BuildPortListFrame(1, kReadmeReceivers));
        std::set<int> reporting;
        while (reporting.size() < kReadmeReceivers.size()) {
            const auto levels = Next([](const std::string& text) { return text.rfind("%B", 0) == 0; });
            ASSERT_TRUE(levels) << "live levels from " << reporting.size() << " receivers only";
            // The RXID sits as two digits at offset 4 of the level frame.
            reporting.insert(std::stoi(levels->substr(4, 2)));
        }
        m_receiversAnswered = true;
    }

    // Set Frequency offers a receiver for each carrier: one that answered
    // and whose reported band covers it.
    void CarriersLieWhereAReceiverCanTakeThem() {
        // Runs the program's own device selection on the carriers. A temporary database with the
        // default catalogue is opened as the program's database, the band catalog is loaded, and
        // the device table is filled with the README receivers, each marked as answered.
        ASSERT_TRUE(m_receiversAnswered) << "carriers without receivers to set";
        const auto parsed = testpeer::ParsePeerCommandLine(m_args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        testsupport::TempDatabase database;
        database.AddDefaultCatalogue();
        ASSERT_TRUE(database.OpenAsProgramDatabase());
        LoadBandCatalog();
        {
            SharedTablesLock lock;
            g_deviceCount = 0;
            for (int rxid : kReadmeReceivers) {
                // g_linkData.status holds what parsing the status replies in ReceiversStayOnline
                // recorded, so each entry takes the name its receiver reported.
                DeviceEntry& entry = g_deviceTable[g_deviceCount++];
                entry.id = rxid;
                entry.answered = 1;
                entry.name = g_linkData.status[rxid].name;
            }
        }
        for (const testpeer::SweepCarrier& carrier : parsed.options->sweepCarriers) {
            // Each carrier is rounded to the channel grid. An offered list holding only
            // kNoDeviceItem means that no receiver can take that carrier.
            const std::vector<std::string> offered = SelectableDeviceItems(RoundToChannelGrid(carrier.frequencyKHz));
            EXPECT_NE(offered, std::vector<std::string>{kNoDeviceItem}) << carrier.frequencyKHz << " kHz";
        }
    }

    void ABandScanIsAccepted() {
        // Asks the first README receiver for a band scan; the peer must send a '%F' frame and then
        // a '%J' frame.
        Send(BuildBandScanFrame(kReadmeReceivers.front(), 1, 500, 0));
        EXPECT_TRUE(Next([](const std::string& text) { return text.rfind("%F", 0) == 0; })) << "no scan start";
        EXPECT_TRUE(Next([](const std::string& text) { return text.rfind("%J", 0) == 0; })) << "no scan end";
    }

    void TheSearchFindsTheUnit() {
        const platform::Ipv4Endpoint self = *m_program.LocalEndpoint();
        // The discovery probe carries the socket's own endpoint; any frame that IsDiscoveryAnswer
        // accepts counts as finding the unit.
        Send(BuildDiscoveryProbe(self.address, self.port));
        EXPECT_TRUE(Next([](const std::string& text) { return IsDiscoveryAnswer(text); })) << "no search answer";
    }

    void Send(const std::string& frame) {
        // An ASSERT here returns only from Send, so the caller goes on to its next wait, which
        // then fails for lack of a reply.
        ASSERT_TRUE(m_program.SendTo(frame.data(), frame.size(), m_endpoint)) << frame;
    }

    // The first datagram the predicate accepts, skipping others; nothing once kWaitMs passes with
    // no datagram.
    std::optional<std::string> Next(const std::function<bool(const std::string&)>& wanted) {
        return peerprogram::NextDatagram(m_program, wanted, kWaitMs);
    }

    std::optional<QString> WaitForLine(const QRegularExpression& pattern) {
        return peerprogram::WaitForLine(m_peer, m_lines, pattern, kWaitMs);
    }

    // Adds what the peer has left on stdout and stderr to the lines already read, and joins them
    // all for a failure message.
    std::string Output() {
        m_lines << QString::fromUtf8(m_peer.readAllStandardOutput()) << QString::fromUtf8(m_peer.readAllStandardError());
        return m_lines.join('\n').toStdString();
    }

    std::vector<std::string> m_args;
    QProcess m_peer;
    QStringList m_lines;
    platform::UdpSocket m_program;
    // The endpoint the peer printed; every frame is sent there.
    platform::Ipv4Endpoint m_endpoint;
    // Set only once every README receiver has answered and streamed levels.
    bool m_receiversAnswered = false;
};

TEST_F(ReadmeCommandLines, EveryTestPeerLineDoesWhatItsOptionsPromise) {
    const auto lines = CommandLines(m_readme, kPeer);
    ASSERT_FALSE(lines.empty()) << "README.md names no test peer command line";
    for (const std::vector<std::string>& args : lines) {
        SCOPED_TRACE(kPeer + Joined(args));
        testsupport::SharedStateReset sharedState;
        testsupport::MessageBoxRecorder boxes;
        // The run is a temporary, so its destructor ends any peer left running before the next
        // line gets fresh shared state and its own peer.
        PeerLineRun(args).Run();
    }
}

// Each plan-bench line runs to its end and prints a plan of n + 6
// frequencies for n receivers, as the README says.
TEST_F(ReadmeCommandLines, EveryPlanBenchLinePrintsAPlanOfNPlusSixFrequencies) {
    const auto lines = CommandLines(m_readme, kPlanBench);
    ASSERT_FALSE(lines.empty()) << "README.md names no plan-bench command line";
    for (const std::vector<std::string>& args : lines) {
        SCOPED_TRACE(kPlanBench + Joined(args));
        // The receiver count is read from the third word of the line, so a line needs at least
        // three words.
        ASSERT_GE(args.size(), 3u);
        QStringList arguments;
        for (const std::string& arg : args) arguments << QString::fromStdString(arg);
        QProcess bench;
        bench.start(SOREL_PLAN_BENCH_PROGRAM, arguments);
        ASSERT_TRUE(bench.waitForFinished(kPlanBenchWaitMs));
        EXPECT_EQ(bench.exitCode(), 0) << bench.readAllStandardError().toStdString();
        const std::string output = bench.readAllStandardOutput().toStdString();
        std::smatch plan;
        // The plan is the bracketed list after '"plan": [', and it may hold no ']' of its own.
        ASSERT_TRUE(std::regex_search(output, plan, std::regex(R"re("plan": \[([^\]]*)\])re"))) << output;
        const std::string listed = plan[1];
        // Each listed frequency is counted as a pair of quote marks: '"476.0", "493.5"' counts 2.
        const auto count = std::count(listed.begin(), listed.end(), '"') / 2;
        // When the third word is 4, the plan must list 10 frequencies.
        EXPECT_EQ(count, std::stoi(args[2]) + 6) << output;
    }
}

// In this sample the backticked line ends at its closing quote and the indented one at its
// newline. '`prog`' and the final 'prog' give no words, so exactly two lines are found.
TEST(ReadmeCommandLineParsing, TakesEachLineToItsEndOrClosingQuote) {
    const std::string text = "Run `prog --a 1` now.\n\n    prog --b 2 --c\nThe `prog` alone, and prog\n";
    const auto lines = CommandLines(text, "prog");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"--a", "1"}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{"--b", "2", "--c"}));
}

}  // namespace
