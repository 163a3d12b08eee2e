#pragma once
// A long depth-first plan search on several threads, with the results of one.
//
// The walk the search began with stops after so many candidate sets
// (PlanWalker::StopForSplitAfter) holding a prefix of its levels. What
// is left of it, in walk order: the rest of the subtree below that prefix,
// which it walks on itself; then the later values of each level of the
// prefix, deepest level first, each the root of a subtree. Subtrees rooted
// above the split depth are cut into those of their prefixes down to it, so
// that there are many more than threads. Each thread walks subtrees with a
// walker of its own, taking the next one in walk order when it is done.
//
// Each subtree keeps the last of its longest accepted prefixes. Merged in walk
// order, a later one at least as long as the one held replaces it, as in the
// one-thread walk, and the first complete plan wins: the plan, the partial
// plan, the exit, the rows, the progress position and the warning are the
// one-thread walk's, whatever the threads. The parts share the longest prefix
// any of them holds and pass over subtrees that cannot reach it: no set there
// can be the last of the longest, nor complete. Sets examined differ.
//
// A subtree whose prefix fails above its root's level keeps the prefix that
// passed, as the one set the one-thread walk examines for that failing
// prefix does, and so do all subtrees between the two: the merge is the same.
//
// A part that sees the stop request, or fails (an exception: out of memory,
// say), ends every part, and no further subtree is taken; the search ends
// Stopped, or Failed with a message for the operator. A thread that cannot
// be started, or cannot build its walker's tables, has taken no subtree: it
// gives way, and the threads that did start walk them all, with the same
// results. Every thread it started has ended when Finish returns, which
// says how many took part.

#include "plan/PlanGeometry.h"
#include "plan/PlanResult.h"
#include "plan/PlanWalker.h"
#include "plan/PlanSearchRequest.h"
#include "plan/PlanTimeLimit.h"

#include <atomic>
#include <cstdint>
#include <vector>

class PlanSearchSplit {
public:
    // The first walker reports to `sink`; while the parts run, so does the
    // display of them all (SplitProgress).
    PlanSearchSplit(const PlanGeometry& geometry, const PlanSearchRequest& request, PlanWalk walk, int threads,
                    PlanSearchSink& sink);

    // How many levels the subtrees' prefixes take at least: up to three, as
    // long as their prefixes stay few enough to list.
    static int SplitDepth(const PlanGeometry& geometry, int stepKhz);

    // Walks what is left after `first` stopped for the split and reports the
    // merged ending to the first walker's sink; `sofar` counts the sets
    // examined before.
    PlanSearchOutcome Finish(PlanWalker& first, PlanSearchOutcome sofar, const PlanTimeLimit& timeLimit);

private:
    struct Part {
        PlanExit exit = PlanExit::Stopped;  // Stopped: not walked to its end
        std::vector<double> prefix;         // the last of its longest accepted
        int progress = -1;
    };
    struct Tally {
        std::int64_t sets = 0;
        std::int64_t skipped = 0;
    };
    void Work(SubtreeShare& share, const PlanTimeLimit& timeLimit, Tally& tally);
    void TakeSubtrees(PlanWalker& walker, SubtreeShare& share, const PlanTimeLimit& timeLimit, Tally& tally);
    // In a catch block: the first failure's message is kept, and every part ends.
    void Failed(SubtreeShare& share);

    const PlanGeometry& m_geometry;
    const PlanSearchRequest& m_request;
    PlanWalk m_walk;
    int m_threads;
    PlanSearchSink& m_sink;
    std::vector<std::vector<std::int32_t>> m_subtrees;
    std::vector<Part> m_parts;
    std::atomic<std::size_t> m_next{0};
    std::atomic<int> m_workersTakingPart{0};  // started threads whose walker was built
    std::atomic<const char*> m_failure{nullptr};
};

// The roots of the subtrees left after the walk's prefix of `depth` levels
// (values in kHz), in walk order; a root above splitDepth levels is cut into
// the prefixes of splitDepth levels below it.
std::vector<std::vector<std::int32_t>> SubtreesAfter(const PlanGeometry& geometry, int stepKhz,
                                                     const std::int32_t* values, int depth, int splitDepth);
