/*
 * Feeds FrameSplitter one datagram at a time and checks which frames reach the callback, how many
 * each call hands on, and what text is kept for the next call. A frame may span several datagrams.
 * Text that cannot become a frame is dropped up to its '#', candidates are judged as
 * IsAcceptedFrame judges them, and the kept remainder has a size bound that must not cut a long
 * frame short.
 */
#include "link/DeviceFrame.h"
#include "link/FrameSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two frames that pass both checks, used as known-good input throughout.
const std::string kStop = "%K0211ABD9#";
const std::string kQuery = "%D030514DF9#";

struct SplitCase {
    const char* name;
    std::vector<std::string> datagrams;
    // What each OnReceiveData call returns: the number of frames it handed on.
    std::vector<int> countsPerDatagram;
    std::vector<std::string> frames;  // handed on, in order
    std::string remainder;            // kept at the end
};

std::vector<SplitCase> SplitCases() {
    const std::string badCrc = "%K0211ABD8#";
    // A rejected candidate costs only its own text up to its '#', so the next frame in the same
    // datagram still comes through. A '%' alone or "%K" is kept until more arrives. With "%%%",
    // only one stray '%' is skipped, and the candidate after it fails and is dropped as a whole.
    return {
        {"two frames in one datagram", {kStop + kQuery}, {2}, {kStop, kQuery}, ""},
        {"frame split inside its body", {"%D0305", "14DF9#"}, {0, 1}, {kQuery}, ""},
        {"first part alone stays as remainder", {"%D0305"}, {0}, {}, "%D0305"},
        {"garbage before a hash is dropped", {"x#%ABC"}, {0}, {}, "%ABC"},
        {"dropped garbage does not return when the frame completes", {"x#%D03", "0514DF9#"}, {0, 1}, {kQuery}, ""},
        {"stray percent before a frame", {"%" + kQuery}, {1}, {kQuery}, ""},
        {"text before a stray percent", {"zz%%D030514DF9#"}, {1}, {kQuery}, ""},
        {"wrong CRC costs only itself", {badCrc + kQuery}, {1}, {kQuery}, ""},
        {"hash without percent becomes the remainder", {"abc#", kStop}, {0, 1}, {kStop}, ""},
        {"trailing text is kept and skipped later", {kStop + "zz", kQuery}, {1, 1}, {kStop, kQuery}, ""},
        {"two characters or fewer are kept", {"%K", "0211ABD9#"}, {0, 1}, {kStop}, ""},
        {"eight-character candidate is rejected", {"%AB6AD0#" + kStop}, {1}, {kStop}, ""},
        {"lower-case CRC is rejected", {"%K0211abd9#"}, {0}, {}, ""},
        {"frame spread over three datagrams", {"%D0", "3051", "4DF9#"}, {0, 0, 1}, {kQuery}, ""},
        {"only one inner percent is skipped", {"%%%D030514DF9#"}, {0}, {}, ""},
    };
}

TEST(FrameSplitter, CutsFramesOutOfDatagramSequences) {
    for (const SplitCase& c : SplitCases()) {
        SCOPED_TRACE(c.name);
        // A fresh splitter for each row, so no remainder carries over from one row to the next.
        FrameSplitter splitter;
        std::vector<std::string> frames;
        std::vector<int> counts;
        for (const std::string& datagram : c.datagrams) {
            counts.push_back(splitter.OnReceiveData(datagram, [&](const std::string& f) { frames.push_back(f); }));
        }
        EXPECT_EQ(counts, c.countsPerDatagram);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(splitter.Remainder(), c.remainder);
    }
}

TEST(FrameSplitter, RemainderThatCanNeverCompleteIsBounded) {
    FrameSplitter splitter;
    const auto ignore = [](const std::string&) {};
    // A "%" followed by datagram after datagram without "#".
    splitter.OnReceiveData("%", ignore);
    for (int i = 0; i < 20; ++i) splitter.OnReceiveData(std::string(1000, 'A'), ignore);
    EXPECT_LE(splitter.Remainder().size(), FrameSplitter::REMAINDER_LIMIT);
    // Text without any "%" is bounded too.
    FrameSplitter garbage;
    for (int i = 0; i < 20; ++i) garbage.OnReceiveData(std::string(1000, 'z'), ignore);
    EXPECT_LE(garbage.Remainder().size(), FrameSplitter::REMAINDER_LIMIT);

    // The link still works afterwards.
    std::vector<std::string> frames;
    // Once the remainder has been trimmed, a whole frame sent in one datagram comes out alone and
    // unchanged.
    splitter.OnReceiveData(kStop, [&](const std::string& f) { frames.push_back(f); });
    EXPECT_EQ(frames, std::vector<std::string>{kStop});
}

TEST(FrameSplitter, KeepsALongFrameStartedAfterLongGarbage) {
    // The longest reply (a sweep) has 896 characters; one that begins after
    // a long run of unusable text still completes.
    std::string sweep = "%V";
    sweep += std::string(889, '0');
    sweep = BuildDeviceFrame(sweep);
    // "%V" plus 889 zeros is 891 characters. Four CRC digits and '#' bring it to 896.
    ASSERT_EQ(sweep.size(), 896u);
    FrameSplitter splitter;
    std::vector<std::string> frames;
    const auto collect = [&](const std::string& f) { frames.push_back(f); };
    // 2000 characters of unusable text come before the sweep, whose own 896 characters are split
    // over two datagrams at the 500th. Trimming the remainder must keep the sweep's start.
    splitter.OnReceiveData("%" + std::string(1000, 'A'), collect);
    splitter.OnReceiveData(std::string(1000, 'B') + sweep.substr(0, 500), collect);
    splitter.OnReceiveData(sweep.substr(500), collect);
    EXPECT_EQ(frames, std::vector<std::string>{sweep});
}

}  // namespace
