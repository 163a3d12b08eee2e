// The Calculate worker on its own: the listed rows of a result, the messages
// to the dialog, and the stop at program exit.

#include "plan/PlanFlags.h"
#include "plan/PlanResult.h"
#include "plan/PlanRunClock.h"
#include "plan/PlanWalkStart.h"
#include "platform/Clock.h"
#include "scan/InterferencePeaks.h"
#include "scan/PlanCalculation.h"
#include "tests/support/EventLoop.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

constexpr auto kCalculationWait = std::chrono::seconds(60);

TEST(PlanCalculation, ListsTheEntriesAboveZeroFromTheFirstSearchedOnWithoutGapsInTheNumbers) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> entries;  // index, value
        int carriers;
        std::vector<PlanListRow> rows;
    };
    const std::vector<Case> cases = {
        {"empty", {}, 0, {}},
        {"carriers are not listed even above zero", {{0, 476.0}, {1, 478.2}, {2, 482.6}}, 1,
         {{"1", "478.200"}, {"2", "482.600"}}},
        {"empty and negative entries are skipped", {{0, 470.5}, {1, 0.0}, {2, -3.0}, {3, 471.25}, {127, 509.9}}, 0,
         {{"1", "470.500"}, {"2", "471.250"}, {"3", "509.900"}}},
        {"all carriers", {{0, 476.0}, {1, 478.2}}, 2, {}},
    };
    for (const Case& c : cases) {
        PlanResult result{};
        for (const auto& [index, value] : c.entries) result[index] = value;
        EXPECT_EQ(ListPlanResult(result, c.carriers), c.rows) << c.name;
    }
}

// Records the messages a dialog gets.
class RecordingWindow : public platform::MessageWindow {
public:
    LRESULT OnMessage(UINT message, WPARAM, LPARAM) override {
        messages.push_back(message);
        return 0;
    }
    std::vector<UINT> messages;
};

TEST(PlanCalculation, TellsTheDialogThatTheListEmptiesAndThatThePlanIsListed) {
    testsupport::SharedStateReset sharedState;
    RecordingWindow dialog;
    ASSERT_TRUE(ThePlanCalculation().Start({470, 510, 1, {}}, dialog.Handle()));
    ASSERT_TRUE(ThePlanCalculation().WaitUntilIdle(kCalculationWait));
    testsupport::PumpPending();
    EXPECT_EQ(dialog.messages, (std::vector<UINT>{WM_PLAN_LIST_CLEARED, WM_PLAN_LISTED}));
    EXPECT_EQ(ThePlanCalculation().ListedPlan().size(), 7u);
    EXPECT_FALSE(g_planBusy);
}

// The display bar times each calculation: counting from its start, done at its end.
TEST(PlanCalculation, MarksTheStartAndTheEndOfItsSearchForTheDisplayBar) {
    testsupport::SharedStateReset sharedState;
    const std::int64_t before = platform::CurrentClock().MonotonicMs();
    EXPECT_EQ(g_planRunClock.At(before).phase, PlanRunClock::Phase::Idle);
    RecordingWindow dialog;
    ASSERT_TRUE(ThePlanCalculation().Start({470, 510, 1, {}}, dialog.Handle()));
    ASSERT_TRUE(ThePlanCalculation().WaitUntilIdle(kCalculationWait));
    const std::int64_t after = platform::CurrentClock().MonotonicMs();
    const PlanRunClock::State state = g_planRunClock.At(after + 60'000);
    EXPECT_EQ(state.phase, PlanRunClock::Phase::Done);
    EXPECT_LE(state.elapsedMs, after - before) << "the run ended within the wait";
    EXPECT_EQ(PlanRunText(state).rfind("Done in ", 0), 0u);
}

TEST(PlanCalculation, IsRefusedWhileAnotherPlanSearchRuns) {
    testsupport::SharedStateReset sharedState;
    RecordingWindow dialog;
    g_planBusy = true;  // the plan display's own search holds the flag
    EXPECT_FALSE(ThePlanCalculation().Start({470, 510, 1, {}}, dialog.Handle()));
    testsupport::PumpPending();
    EXPECT_TRUE(dialog.messages.empty());
    EXPECT_TRUE(g_planBusy) << "the flag stays with the search that holds it";
}

// The carriers go to the search as the exact decimals of their kHz values: a
// carrier swept at 488800 kHz plans as 488.8 typed would, not as the nearest
// single-precision value 488.79998779. The search's grid is cut to tenths, so
// the two forms can list different plans; this case is one of them.
TEST(PlanCalculation, CarriersAreTheExactDecimalsOfTheirSweptKHzAndPlanAsTyped) {
    SweepSnapshot sweep;
    for (const double peak : {475.2, 488.8, 501.3}) {
        sweep.Append(30, peak - 0.05);
        sweep.Append(120, peak);
        sweep.Append(30, peak + 0.05);
    }
    const std::vector<double> carriers = FindInterferencePeaks(sweep);
    ASSERT_EQ(carriers, (std::vector<double>{475.2, 488.8, 501.3}));

    RecordingWindow dialog;
    const auto plan = [&](const std::vector<double>& peaks) {
        EXPECT_TRUE(ThePlanCalculation().Start({470, 510, 4, peaks}, dialog.Handle()));
        EXPECT_TRUE(ThePlanCalculation().WaitUntilIdle(kCalculationWait));
        testsupport::PumpPending();
        return ThePlanCalculation().ListedPlan();
    };
    const std::vector<PlanListRow> exact = plan(carriers);
    std::vector<double> widened;
    for (const double peak : carriers) widened.push_back(static_cast<double>(static_cast<float>(peak)));
    const std::vector<PlanListRow> fromFloats = plan(widened);
    g_showDisplayBar = false;
    g_hideDisplayBar = false;
    g_planResult.fill(0.0);

    ASSERT_EQ(exact.size(), fromFloats.size());
    const auto differs = std::find_if(exact.begin(), exact.end(), [&](const PlanListRow& row) {
        return row != fromFloats[static_cast<std::size_t>(&row - exact.data())];
    });
    ASSERT_NE(differs, exact.end()) << "the single-precision carriers plan the same here";
    EXPECT_EQ(differs->frequency, "490.300");
    EXPECT_EQ(fromFloats[static_cast<std::size_t>(differs - exact.begin())].frequency, "490.200");
}

TEST(PlanCalculation, ProgramExitEndsTheCalculationAndLeavesNoStopRequest) {
    testsupport::SharedStateReset sharedState;
    ASSERT_TRUE(ThePlanCalculation().Start({470, 480, 9, {}}, platform::kNoWindow));
    EXPECT_TRUE(ThePlanCalculation().StopForExit(kCalculationWait));
    EXPECT_FALSE(g_planBusy);
    EXPECT_FALSE(g_planStopRequest);
    EXPECT_TRUE(ThePlanCalculation().StopForExit(kCalculationWait)) << "nothing runs: nothing to stop";
    EXPECT_FALSE(g_planStopRequest);
}

// The threads of this process now.
std::size_t ProcessThreads() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Quitting three seconds into 28 receivers on 470-510 MHz without carriers
// (minutes of search): the search ends when asked, every thread of it, within
// the program's wait at exit.
TEST(PlanCalculation, QuittingDuringALongSearchLeavesNoThreadOfIt) {
    testsupport::SharedStateReset sharedState;
    const std::size_t before = ProcessThreads();
    ASSERT_TRUE(ThePlanCalculation().Start({470, 510, 28, {}}, platform::kNoWindow));
    // The worker, and once the walk has split, the threads of the split.
    const std::size_t searching = before + static_cast<std::size_t>(DefaultPlanSearchThreads());
    const auto deadline = std::chrono::steady_clock::now() + kCalculationWait;
    while (ProcessThreads() < searching && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ProcessThreads(), searching) << "the search has split";
    constexpr auto kProgramExitWait = std::chrono::seconds(2);
    const bool ended = ThePlanCalculation().StopForExit(kProgramExitWait);
    EXPECT_TRUE(ended) << "the search ran on when asked to stop";
    EXPECT_EQ(ProcessThreads(), before) << "threads of the search outlived it";
    EXPECT_FALSE(g_planStopRequest);
    // A search that ran on is waited for, so that it does not outlive the test.
    if (!ended) ThePlanCalculation().StopForExit(std::chrono::hours(1));
}

}  // namespace
