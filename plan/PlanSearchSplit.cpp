#include "plan/PlanSearchSplit.h"

#include "plan/PlanSearchFailure.h"

#include <algorithm>
#include <optional>
#include <thread>

namespace {

constexpr int kMostSplitDepth = 3;
// Few enough prefixes to list, each a few hundred bytes of results.
constexpr std::int64_t kMostSubtrees = 4096;

// The workers' walkers report nothing: the first walker's sink alone shows
// the search.
class SilentSink : public PlanSearchSink {
public:
    void PlanRowAccepted(int, const double*) override {}
    void LogCleared() override {}
    void ProgressChanged(int) override {}
    void MessageShown(const std::string&) override {}
};

std::int64_t WindowValues(const PlanGeometry& geometry, int level, int stepKhz) {
    const std::int64_t width = std::int64_t{geometry.hi[level]} - geometry.lo[level];
    return width > 0 ? (width - 1) / stepKhz + 1 : 0;
}

void AddSubtrees(const PlanGeometry& geometry, int stepKhz, int splitDepth, std::vector<std::int32_t>& prefix,
                 std::vector<std::vector<std::int32_t>>& subtrees) {
    const int level = static_cast<int>(prefix.size());
    if (level >= splitDepth) {
        subtrees.push_back(prefix);
        return;
    }
    for (std::int64_t v = geometry.lo[level]; v < geometry.hi[level]; v += stepKhz) {
        prefix.push_back(static_cast<std::int32_t>(v));
        AddSubtrees(geometry, stepKhz, splitDepth, prefix, subtrees);
        prefix.pop_back();
    }
}

}  // namespace

std::vector<std::vector<std::int32_t>> SubtreesAfter(const PlanGeometry& geometry, int stepKhz,
                                                     const std::int32_t* values, int depth, int splitDepth) {
    std::vector<std::vector<std::int32_t>> subtrees;
    std::vector<std::int32_t> prefix(values, values + depth);
    for (int level = depth - 1; level >= 0; --level) {
        for (std::int64_t v = std::int64_t{values[level]} + stepKhz; v < geometry.hi[level]; v += stepKhz) {
            prefix.resize(static_cast<std::size_t>(level));
            prefix.push_back(static_cast<std::int32_t>(v));
            AddSubtrees(geometry, stepKhz, splitDepth, prefix, subtrees);
        }
    }
    return subtrees;
}

PlanSearchSplit::PlanSearchSplit(const PlanGeometry& geometry, const PlanSearchRequest& request, PlanWalk walk,
                                 int threads, PlanSearchSink& sink)
    : m_geometry(geometry), m_request(request), m_walk(walk), m_threads(threads), m_sink(sink) {}

int PlanSearchSplit::SplitDepth(const PlanGeometry& geometry, int stepKhz) {
    int depth = 1;
    std::int64_t prefixes = WindowValues(geometry, 0, stepKhz);
    while (depth < kMostSplitDepth && depth < geometry.levels) {
        prefixes *= WindowValues(geometry, depth, stepKhz);
        if (prefixes > kMostSubtrees) break;
        ++depth;
    }
    return depth;
}

PlanSearchOutcome PlanSearchSplit::Finish(PlanWalker& first, PlanSearchOutcome sofar, const PlanTimeLimit& timeLimit) {
    m_subtrees = SubtreesAfter(m_geometry, m_request.stepKhz, first.LevelValues(), first.PrefixDepth(),
                               SplitDepth(m_geometry, m_request.stepKhz));
    m_parts.assign(m_subtrees.size(), Part{});
    SplitProgress display(m_sink, static_cast<int>(m_request.carriers.size()) + m_geometry.levels,
                          sofar.candidateSets);
    SubtreeShare share(&display);
    // The first part's prefix bounds the others from the start.
    share.Held(first.Recorded());
    std::vector<Tally> tallies(static_cast<std::size_t>(m_threads));
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(m_threads));
    for (int i = 1; i < m_threads; ++i) {
        try {
            workers.emplace_back([this, &share, &timeLimit, &tally = tallies[static_cast<std::size_t>(i)]] {
                Work(share, timeLimit, tally);
            });
        } catch (...) {
            // Refused by the system (std::system_error) or no memory for its
            // state (std::bad_alloc): the threads running take the subtrees.
            break;
        }
    }
    // Nothing leaves here before the workers are joined.
    PlanSearchOutcome rest;
    rest.exit = PlanExit::Stopped;
    int held = 0;  // g_planResult holds the first part's prefix, of this length
    int firstProgress = -1;
    bool restWalked = false;
    try {
        rest = first.RunRestOfPrefix(share, timeLimit);
        restWalked = true;
        held = first.Recorded();
        firstProgress = first.LastProgress();
        TakeSubtrees(first, share, timeLimit, tallies[0]);
    } catch (...) {
        if (!restWalked) {
            held = first.Recorded();
            firstProgress = first.LastProgress();
        }
        Failed(share);
    }
    for (std::thread& worker : workers) worker.join();

    PlanSearchOutcome outcome = sofar;
    outcome.candidateSets += rest.candidateSets;
    outcome.skippedSubtrees += rest.skippedSubtrees;
    for (const Tally& tally : tallies) {
        outcome.candidateSets += tally.sets;
        outcome.skippedSubtrees += tally.skipped;
    }
    outcome.threads = 1 + m_workersTakingPart.load();

    // Merged in walk order. A search cut short (time limit, stop request,
    // failure) ends where the first part not walked to its end stood.
    PlanExit exit = rest.exit == PlanExit::Found ? PlanExit::Found : PlanExit::Exhausted;
    bool allTried = rest.exit == PlanExit::Exhausted;
    int progress = allTried ? -1 : firstProgress;
    for (std::size_t i = 0; i < m_parts.size() && exit != PlanExit::Found; ++i) {
        const Part& part = m_parts[i];
        const int length = static_cast<int>(part.prefix.size());
        if (length > 0 && length >= held) {
            std::copy(part.prefix.begin(), part.prefix.end(), g_planResult.begin());
            held = length;
        }
        if (part.exit == PlanExit::Found) {
            exit = PlanExit::Found;
        } else if (part.exit != PlanExit::Exhausted && allTried) {
            allTried = false;
            progress = part.progress >= 0 ? part.progress : firstProgress;
        }
    }
    if (exit != PlanExit::Found && !allTried) {
        // At program exit nobody reads a failure.
        exit = share.StopSeen() ? PlanExit::Stopped : share.FailureSeen() ? PlanExit::Failed : PlanExit::Timeout;
    }
    if (exit == PlanExit::Found) progress = 100;
    return first.EndSplit(outcome, exit, progress, m_failure.load());
}

void PlanSearchSplit::Work(SubtreeShare& share, const PlanTimeLimit& timeLimit, Tally& tally) {
    SilentSink silent;
    std::optional<PlanWalker> walker;
    try {
        walker.emplace(m_geometry, m_request.carriers, m_request, silent, m_walk);
        walker->BuildTablesBeforeParts();
    } catch (...) {
        // No memory for the walker's tables: this thread has taken nothing,
        // and the others take every subtree, as fewer threads would.
        return;
    }
    m_workersTakingPart.fetch_add(1, std::memory_order_relaxed);
    // A failure inside a subtree taken loses that part: it ends the search,
    // not the program.
    try {
        TakeSubtrees(*walker, share, timeLimit, tally);
        tally.skipped += walker->CandidatesWithoutHope();
    } catch (...) {
        Failed(share);
    }
}

void PlanSearchSplit::Failed(SubtreeShare& share) {
    const char* expected = nullptr;
    m_failure.compare_exchange_strong(expected, PlanSearchFailureText(std::current_exception()));
    share.Fail();
}

void PlanSearchSplit::TakeSubtrees(PlanWalker& walker, SubtreeShare& share, const PlanTimeLimit& timeLimit,
                                   Tally& tally) {
    PlanResult record{};
    for (;;) {
        const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
        if (i >= m_subtrees.size()) return;
        const int part = static_cast<int>(i);
        // Parts are taken in walk order: every later one gives up too.
        if (share.GivesUp(part)) return;
        Part& result = m_parts[i];
        const PlanSearchOutcome outcome = walker.RunSubtree(part, m_subtrees[i], record, share, timeLimit);
        tally.sets += outcome.candidateSets;
        tally.skipped += outcome.skippedSubtrees;
        // The exit last: a part whose prefix could not be kept was not walked.
        result.prefix.assign(record.begin(), record.begin() + walker.Recorded());
        result.progress = walker.LastProgress();
        result.exit = outcome.exit;
    }
}
