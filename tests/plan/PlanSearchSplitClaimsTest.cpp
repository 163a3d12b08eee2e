// What the split of a long plan search claims beyond its results, which the
// equivalence tables cannot see: a search shorter than the split threshold
// stays on one thread, set count included; every thread asked for takes
// part; a part after a complete plan, or after the end-all signal, walks no
// set; a part writes only its own result; and the display bar follows the
// sets of every thread.
#include "plan/PlanSearch.h"
#include "plan/PlanSearchSplit.h"
#include "plan/PlanWalker.h"
#include "plan/SplitProgress.h"
#include "plan/SubtreeShare.h"

#include "PlanTestSupport.h"
#include "plan/PlanGeometry.h"
#include "plan/PlanTimeLimit.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// 20 receivers on 470-495 MHz without carriers: every set tried after
// 2,487,041 sets on one thread, between 2^20 and 2^22.
PlanSearchRequest MidSizedSearch(int threads) {
    PlanSearchRequest request;
    request.a = 470;
    request.b = 495;
    request.n = 20;
    request.threads = threads;
    return request;
}

int HeldLength() {
    const auto end = std::find_if(g_planResult.begin(), g_planResult.end(), [](double f) { return !(f > 0.0); });
    return static_cast<int>(end - g_planResult.begin());
}

TEST(PlanSearchSplitClaims, ASearchShorterThanTheThresholdRunsOnOneThreadWithItsSetCount) {
    testsupport::SharedStateReset sharedState;
    plantest::RecordingSink oneSink;
    const PlanSearchOutcome one = RunPlanSearch(MidSizedSearch(1), oneSink);
    ASSERT_EQ(PlanExitName(one.exit), "exhausted");
    ASSERT_GT(one.candidateSets, std::int64_t{1} << 20);
    ASSERT_LT(one.candidateSets, std::int64_t{1} << 22);
    for (const int threads : {2, 8}) {
        plantest::RecordingSink sink;
        const PlanSearchOutcome outcome = RunPlanSearch(MidSizedSearch(threads), sink);
        EXPECT_EQ(outcome.candidateSets, one.candidateSets)
            << "kPlanSplitAfterSets: a search of " << one.candidateSets << " sets, under 2^22, split on " << threads
            << " threads";
        EXPECT_EQ(outcome.threads, 1) << "kPlanSplitAfterSets: split on " << threads << " threads";
    }
}

TEST(PlanSearchSplitClaims, EveryThreadAskedForTakesPart) {
    testsupport::SharedStateReset sharedState;
    for (const int threads : {2, 3, 8}) {
        PlanSearchRequest request = MidSizedSearch(threads);
        request.splitAfterSets = 2;
        plantest::RecordingSink sink;
        EXPECT_EQ(RunPlanSearch(request, sink).threads, threads) << "threads that took part in the split search";
    }
}

// The walker of a part on its own, as a thread of the split runs it.
struct PartFixture {
    PartFixture(double a, double b, int n, std::vector<double> carrierList = {})
        : carriers(std::move(carrierList)), geometry(ComputePlanGeometry(a, b, n + 6, {})) {
        request.a = a;
        request.b = b;
        request.n = n;
        request.carriers = carriers;
    }
    PlanSearchOutcome RunSubtree(int part, const std::vector<std::int32_t>& prefix) {
        PlanWalker walker(*geometry, carriers, request, sink);
        const PlanSearchOutcome outcome = walker.RunSubtree(part, prefix, record, share, timeLimit);
        recorded = walker.Recorded();
        return outcome;
    }

    std::vector<double> carriers;
    std::optional<PlanGeometry> geometry;
    PlanSearchRequest request;
    plantest::RecordingSink sink;
    SubtreeShare share;
    PlanTimeLimit timeLimit{std::nullopt};
    PlanResult record{};
    int recorded = 0;
};

// A part gives up before its first set once an earlier part holds a complete
// plan or the parts were told to end: what it would walk changes no result,
// so only the wasted walk would show it.
TEST(PlanSearchSplitClaims, APartAfterACompletePlanOrTheEndAllSignalWalksNoSet) {
    struct Case {
        const char* name;
        void (*signal)(SubtreeShare&);
        int part;
    };
    const std::vector<Case> cases = {
        {"an earlier part found a plan", [](SubtreeShare& share) { share.Found(3); }, 4},
        {"the first part found a plan", [](SubtreeShare& share) { share.Found(-1); }, 0},
        {"the time limit ran out in another part", [](SubtreeShare& share) { share.EndAll(); }, 0},
        {"another part saw the stop request", [](SubtreeShare& share) { share.Stop(); }, 0},
        {"another part failed", [](SubtreeShare& share) { share.Fail(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SharedStateReset sharedState;
        PartFixture fixture(470, 495, 20);
        ASSERT_TRUE(fixture.geometry);
        c.signal(fixture.share);
        const PlanSearchOutcome outcome = fixture.RunSubtree(c.part, {fixture.geometry->lo[0]});
        EXPECT_EQ(outcome.candidateSets, 0) << "the part walked on";
        EXPECT_EQ(PlanExitName(outcome.exit), "stopped");
    }
}

// The signal a part passes on: a complete plan ends the later parts, not the
// earlier ones, which may hold the plan that comes first.
TEST(PlanSearchSplitClaims, APartThatCompletesAPlanEndsTheLaterPartsOnly) {
    testsupport::SharedStateReset sharedState;
    PartFixture fixture(470, 480, 1);
    ASSERT_TRUE(fixture.geometry);
    const PlanSearchOutcome outcome = fixture.RunSubtree(5, {fixture.geometry->lo[0]});
    ASSERT_EQ(PlanExitName(outcome.exit), "found");
    EXPECT_TRUE(fixture.share.GivesUp(6)) << "a later part walks on after a complete plan";
    EXPECT_FALSE(fixture.share.GivesUp(4));
}

// A part keeps its prefixes in its own record, also where a candidate at or
// below 0 MHz keeps the held length from being tracked (the search refuses
// such a carrier before it walks): g_planResult is the merged result's alone.
TEST(PlanSearchSplitClaims, APartWritesOnlyItsOwnResult) {
    testsupport::SharedStateReset sharedState;
    PartFixture fixture(470, 480, 1, {-5.0});
    ASSERT_TRUE(fixture.geometry);
    g_planResult.fill(7.0);
    fixture.RunSubtree(0, {fixture.geometry->lo[0]});
    EXPECT_TRUE(std::all_of(g_planResult.begin(), g_planResult.end(), [](double f) { return f == 7.0; }))
        << "a part wrote g_planResult";
    EXPECT_GE(fixture.recorded, 2);
    EXPECT_EQ(fixture.record[0], -5.0);
}

// Records the positions the bar shows and from which threads.
class ProgressRecorder : public plantest::RecordingSink {
public:
    void ProgressChanged(int position) override {
        std::lock_guard lock(m_mutex);
        positions.push_back(position);
        LoggingPlanSink::ProgressChanged(position);
    }
    std::vector<int> positions;

private:
    std::mutex m_mutex;
};

// Split after a thousand sets, when the walk holds 19 of its 26 frequencies,
// the search reaches 22 within its next few hundred thousand sets and tries
// its last about two million sets later: the bar, brought up to date every
// 2^19 sets of all threads together, shows 22 before the search ends.
TEST(PlanSearchSplitClaims, TheBarFollowsTheSetsOfEveryThread) {
    testsupport::SharedStateReset sharedState;
    constexpr std::int64_t kSplitAfter = 1000;
    PlanSearchRequest untilSplit = MidSizedSearch(1);
    untilSplit.maxCandidateSets = kSplitAfter;
    plantest::RecordingSink oneSink;
    RunPlanSearch(untilSplit, oneSink);
    const int heldAtSplit = HeldLength();

    PlanSearchRequest request = MidSizedSearch(2);
    request.splitAfterSets = kSplitAfter;
    ProgressRecorder sink;
    const PlanSearchOutcome outcome = RunPlanSearch(request, sink);
    ASSERT_EQ(outcome.threads, 2);
    ASSERT_EQ(PlanExitName(outcome.exit), "exhausted");
    const int longest = 100 * HeldLength() / 26;
    ASSERT_LT(100 * heldAtSplit / 26, longest) << "the case holds its longest prefix before the split";
    ASSERT_FALSE(sink.positions.empty());
    // The last position is the last set's, shown as the search ends.
    const std::vector<int> whileSearching(sink.positions.begin(), sink.positions.end() - 1);
    EXPECT_TRUE(std::is_sorted(whileSearching.begin(), whileSearching.end()));
    EXPECT_NE(std::find(whileSearching.begin(), whileSearching.end(), longest), whileSearching.end())
        << "the bar stood still while the threads searched: " << testing::PrintToString(sink.positions);
}

// The marks are passed by the sets of all parts together, each part telling
// its own in batches far smaller than the sets between two marks: no part
// need pass one alone.
TEST(SplitProgress, ShowsTheLongestHeldEachTimeTheSetsOfAllPartsPassAMark) {
    ProgressRecorder sink;
    SplitProgress progress(sink, 20, 1000);
    constexpr std::int64_t kBatch = kPlanSetsBetweenDisplays / 8;
    int held = 8;
    for (int batch = 0; batch < 64; ++batch) {
        if (batch % 10 == 0) ++held;
        progress.Examined(kBatch, held);
    }
    // Eight marks passed, each showing the longest prefix held then.
    EXPECT_EQ(sink.positions, (std::vector<int>{45, 50, 55, 60, 60, 65, 70, 75}));
    EXPECT_EQ(progress.Sets(), 1000 + 64 * kBatch);
}

}  // namespace
