// How a running plan search ends when the program asks it to, or when a
// thread of it fails: every walk and every thread of a split search reads
// the stop request, a stopped or failed part ends them all, and the search
// says so (Stopped silently, Failed with a message) instead of running on or
// ending the program; a thread that fails before it takes a part gives way.
#include "plan/PlanSearch.h"

#include "PlanTestSupport.h"
#include "ReadCountingClock.h"
#include "ThreadAllocationFailure.h"
#include "tests/plan/EquivalenceSupport.h"
#include "plan/PlanFlags.h"
#include "plan/PlanGeometry.h"
#include "plan/PlanSearchFailure.h"
#include "plan/PlanWalkStart.h"
#include "plan/PlanWalker.h"
#include "platform/Clock.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr std::int64_t kSplitWhenDue = -1;

// 28 receivers on 470-510 MHz without carriers: about a billion candidate
// sets, minutes on one thread. Its time limit, on a clock that counts its
// readings, cuts it after two million readings (a few million sets) whatever
// the machine: a search that does not end as asked ends by it instead
// ("timeout").
PlanSearchRequest LongSearch(int threads, std::int64_t splitAfterSets, double limitSeconds = 2000.0) {
    PlanSearchRequest request;
    request.a = 470;
    request.b = 510;
    request.n = 28;
    request.threads = threads;
    if (splitAfterSets != kSplitWhenDue) request.splitAfterSets = splitAfterSets;
    request.limitSeconds = limitSeconds;
    return request;
}
constexpr std::int64_t kLimitReadings = 2'000'000;

TEST(PlanSearchStop, ARequestRaisedBeforeTheSearchEndsItAtOnceAndIsLowered) {
    struct Case {
        const char* name;
        int threads;
        std::int64_t splitAfterSets;
    };
    for (const Case& c : {Case{"one thread", 1, kSplitWhenDue}, Case{"two threads", 2, kSplitWhenDue},
                          Case{"eight threads, split after the first set", 8, 1}}) {
        SCOPED_TRACE(c.name);
        testsupport::SharedStateReset sharedState;
        plantest::ReadCountingClock clock;
        const platform::ScopedClock scoped(clock);
        plantest::RecordingSink sink;
        g_planStopRequest = true;
        const PlanSearchOutcome outcome = RunPlanSearch(LongSearch(c.threads, c.splitAfterSets), sink);
        EXPECT_EQ(PlanExitName(outcome.exit), "stopped");
        EXPECT_EQ(outcome.candidateSets, 0);
        EXPECT_FALSE(g_planStopRequest) << "the search lowers the request once it has ended";
        EXPECT_TRUE(sink.messages.empty());
    }
}

// Raises the stop request the first time the bar is given a position: with
// the walk split after its first set, that is while the threads search.
class StopOnFirstProgress : public plantest::RecordingSink {
public:
    void ProgressChanged(int position) override {
        if (!m_raised.exchange(true)) g_planStopRequest = true;
        LoggingPlanSink::ProgressChanged(position);
    }

private:
    std::atomic<bool> m_raised{false};
};

TEST(PlanSearchStop, ASplitSearchAskedToStopWhileItsThreadsSearchEndsStopped) {
    testsupport::SharedStateReset sharedState;
    plantest::ReadCountingClock clock;
    const platform::ScopedClock scoped(clock);
    StopOnFirstProgress sink;
    const PlanSearchOutcome outcome = RunPlanSearch(LongSearch(2, 1), sink);
    EXPECT_EQ(PlanExitName(outcome.exit), "stopped") << "every thread reads the stop request";
    EXPECT_EQ(outcome.threads, 2);
    EXPECT_LT(outcome.candidateSets, kLimitReadings) << "the search ended well before its time limit";
    EXPECT_FALSE(g_planStopRequest) << "the search lowers the request once it has ended";
    EXPECT_TRUE(sink.messages.empty());
}

// Fails as a thread of the search does without memory: the first time the
// bar is given a position, on any thread or only on a thread the search
// started.
class FailingSink : public plantest::RecordingSink {
public:
    explicit FailingSink(bool workersOnly) : m_workersOnly(workersOnly) {}
    void ProgressChanged(int position) override {
        const bool worker = std::this_thread::get_id() != m_caller;
        if ((worker || !m_workersOnly) && !m_failed.exchange(true)) throw std::bad_alloc();
        LoggingPlanSink::ProgressChanged(position);
    }

private:
    const bool m_workersOnly;
    const std::thread::id m_caller = std::this_thread::get_id();
    std::atomic<bool> m_failed{false};
};

TEST(PlanSearchFailure, AFailingThreadEndsTheSearchWithAMessageNotTheProgram) {
    struct Case {
        const char* name;
        int threads;
        std::int64_t splitAfterSets;
        bool workersOnly;
    };
    const std::vector<Case> cases = {
        {"one thread", 1, kSplitWhenDue, false},
        {"the first of two threads, after the split", 2, 1, false},
        {"a thread the search started", 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SharedStateReset sharedState;
        plantest::ReadCountingClock clock;
        const platform::ScopedClock scoped(clock);
        FailingSink sink(c.workersOnly);
        // The bar is given a position every 2^19 sets of both threads, from
        // either; the limit leaves dozens of chances for a thread the
        // search started.
        constexpr double kLimitSeconds = 20000.0;
        std::optional<PlanSearchOutcome> outcome;
        EXPECT_NO_THROW(outcome = RunPlanSearch(LongSearch(c.threads, c.splitAfterSets, kLimitSeconds), sink));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(PlanExitName(outcome->exit), "failed");
        EXPECT_EQ(sink.messages, std::vector<std::string>{"The plan search failed: out of memory."});
    }
}

template <std::int64_t SplitAfterSets>
PlanSearchOutcome RunSplitAfter(const PlanSearchRequest& request, PlanSearchSink& sink) {
    PlanSearchRequest split = request;
    split.splitAfterSets = SplitAfterSets;
    return RunPlanSearch(split, sink);
}

// What building a walker for the search allocates: its own tables, not those
// its walk builds as it goes.
std::int64_t BytesOfAWalker(const plantest::SearchCase& search) {
    PlanSearchRequest request;
    request.a = search.a;
    request.b = search.b;
    request.n = search.n;
    const std::optional<PlanGeometry> geometry =
        ComputePlanGeometry(request.a, request.b, request.n + kPlanExtraLevels, request.carriers);
    if (!geometry) return -1;
    plantest::RecordingSink sink;
    const std::int64_t before = plantest::ThreadAllocationFailure::BytesAllocatedHere();
    { const PlanWalker walker(*geometry, request.carriers, request, sink); }
    return plantest::ThreadAllocationFailure::BytesAllocatedHere() - before;
}

// A thread the search started that cannot build the tables its walker needs
// has taken no subtree: the threads that did start walk them all, and the
// search ends as on one thread. (A failure inside a part taken ends it
// "failed": AFailingThreadEndsTheSearchWithAMessageNotTheProgram.)
TEST(PlanSearchFailure, AThreadThatCannotBuildItsTablesGivesWay) {
    enum class Fails { AtOnce, AfterItsWalker };
    struct Case {
        const char* name;
        int threads;
        int failing;
        Fails fails;
    };
    const std::vector<Case> cases = {
        {"both threads the search started, at once", 3, 2, Fails::AtOnce},
        {"one of two threads the search started, at once", 3, 1, Fails::AtOnce},
        {"all seven threads the search started, past their walkers", 8, 7, Fails::AfterItsWalker},
        {"one of two threads the search started, past its walker", 3, 1, Fails::AfterItsWalker},
    };
    // 20 receivers on 470-495 MHz without carriers, every set tried after
    // about 2.5 million sets on one thread; split after a thousand.
    plantest::SearchCase search{470, 495, 20, {}};
    testsupport::SharedStateReset sharedState;
    search.threads = 1;
    const plantest::Observed one = plantest::Observe(&RunSplitAfter<1000>, search);
    ASSERT_EQ(PlanExitName(one.outcome.exit), "exhausted");
    // Past that, a walk builds the bound's tables.
    const std::int64_t walkerBytes = BytesOfAWalker(search);
    ASSERT_GT(walkerBytes, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search.threads = c.threads;
        std::optional<plantest::Observed> observed;
        {
            const plantest::ThreadAllocationFailure failure(c.failing, c.fails == Fails::AtOnce ? 0 : walkerBytes);
            EXPECT_NO_THROW(observed = plantest::Observe(&RunSplitAfter<1000>, search));
            EXPECT_EQ(failure.FailedThreads(), c.failing) << "threads whose tables could not be built";
        }
        ASSERT_TRUE(observed);
        plantest::ExpectSameEnding(one, *observed);
        EXPECT_EQ(observed->outcome.threads, c.threads - c.failing) << "threads that took part";
    }
}

TEST(PlanSearchFailure, TheMessageSaysWhatFailed) {
    const auto textOf = [](auto exception) { return std::string(PlanSearchFailureText(std::make_exception_ptr(exception))); };
    EXPECT_EQ(textOf(std::bad_alloc()), "The plan search failed: out of memory.");
    EXPECT_EQ(textOf(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
              "The plan search failed: the system refused a thread or a lock.");
    EXPECT_EQ(textOf(std::runtime_error("table")), "The plan search failed.");
}

}  // namespace
