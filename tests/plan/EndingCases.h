/*
 * Keeps a fixed table of named searches, each pairing a SearchCase with the PlanExit it is
 * expected to end in, so tests can loop over one shared list. The table is a function-local static
 * built on the first call and handed out by const reference, so every caller sees the same vector.
 */
#pragma once
// Searches that end by themselves, one of each way: a plan found, every set
// tried, the carriers' own conflict, for each count of carriers. The
// equivalence tests of the skipping and the threaded search walk them.

#include "plan/PlanSearch.h"
#include "reference/SearchObservation.h"

#include <vector>

namespace plantest {

// One expected ending: the search to run and the exit it must reach.
struct EndingCase {
    // Label for the case; every name in the table is distinct, and the number after K always
    // equals the length of its carrier list, so FoundK3 has three.
    const char* name;
    SearchCase search;
    // Found, Exhausted or Itself, the only three exits the table uses.
    PlanExit exit;
};

inline const std::vector<EndingCase>& EndingCases() {
    // Initialised once, even if first reached from several threads, as the language guarantees for
    // local statics. Each Itself case puts a later carrier above an earlier one by 110 MHz (480.0
    // and 590.0; 487 and 597) or by 0.91 MHz (480.0 and 480.91), spacings the prefix check refuses
    // among carriers.
    static const std::vector<EndingCase> table = {
        {"FoundK0", {470, 480, 1, {}}, PlanExit::Found},
        {"FoundK0Fourteen", {470, 487, 11, {}}, PlanExit::Found},
        {"ExhaustedK0", {470, 480, 9, {}}, PlanExit::Exhausted},
        {"ExhaustedK0Narrow", {470, 474, 2, {}}, PlanExit::Exhausted},
        {"FoundK1", {470, 490, 6, {478.3}}, PlanExit::Found},
        {"FoundK2", {470, 483, 2, {475.0, 479.5}}, PlanExit::Found},
        {"ExhaustedK2", {470, 480, 8, {472.5, 476.1}}, PlanExit::Exhausted},
        {"FoundK3", {470, 495, 8, {473.3, 480.8, 488.6}}, PlanExit::Found},
        {"ExhaustedK3", {470, 484, 9, {473.3, 478.8, 481.6}}, PlanExit::Exhausted},
        {"FoundK4", {470, 500, 9, {472.5, 481.1, 489.9, 495.5}}, PlanExit::Found},
        {"ExhaustedK4", {470, 484, 8, {472.5, 481.1, 489.9, 495.5}}, PlanExit::Exhausted},
        {"FoundK5", {600, 640, 6, {605.3, 611.1, 620.0, 630.2, 633.3}}, PlanExit::Found},
        {"ExhaustedK5", {600, 613, 6, {605.3, 611.1, 620.0, 630.2, 633.3}}, PlanExit::Exhausted},
        {"FoundK5AfterSkips", {600, 618, 8, {605.3, 611.1, 620.0, 630.2, 633.3}}, PlanExit::Found},
        {"FoundK6", {500, 530, 5, {502.2, 507.7, 511.3, 519.9, 524.4, 528.8}}, PlanExit::Found},
        {"FoundK7", {500, 535, 6, {501.1, 504.4, 509.9, 515.5, 520.2, 526.6, 531.3}}, PlanExit::Found},
        {"ExhaustedK7", {500, 515, 6, {501.1, 504.4, 509.9, 510.5, 512.2, 513.6, 514.3}}, PlanExit::Exhausted},
        {"FoundK8", {470, 510, 8, {471.7, 476.2, 480.9, 485.5, 490.1, 495.6, 500.3, 505.8}}, PlanExit::Found},
        {"FoundK9", {470, 510, 6, {470.9, 474.4, 478.8, 483.3, 487.7, 492.2, 496.6, 501.1, 505.5}}, PlanExit::Found},
        {"FoundK10",
         {470, 512, 6, {471.1, 475.2, 479.3, 483.4, 487.5, 491.6, 495.7, 499.8, 503.9, 508.0}},
         PlanExit::Found},
        {"FoundK10AfterSkips",
         {470, 490, 5, {471.1, 473.2, 475.3, 477.4, 479.5, 481.6, 483.7, 485.8, 487.9, 489.0}},
         PlanExit::Found},
        {"ExhaustedK10",
         {470, 486, 4, {471.1, 473.2, 475.3, 477.4, 479.5, 481.6, 483.7, 485.8, 487.9, 489.0}},
         PlanExit::Exhausted},
        {"ExhaustedK8StepTwoHundred",
         {704, 711, 2, {709.5, 702.4, 711.2, 709.2, 709.4, 712.4, 702.9, 710.4}, 200},
         PlanExit::Exhausted},
        {"ItselfK2", {470, 500, 2, {480.0, 590.0}}, PlanExit::Itself},
        {"ItselfK6", {470, 500, 4, {471.0, 475.0, 480.0, 480.91, 490.0, 495.0}}, PlanExit::Itself},
        {"ItselfK10", {470, 500, 4, {471, 473, 475, 477, 479, 481, 483, 485, 487, 597}}, PlanExit::Itself},
    };
    // A reference to the one vector, which lives until program exit.
    return table;
}

}  // namespace plantest
