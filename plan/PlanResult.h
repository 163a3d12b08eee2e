#pragma once
// The best plan of the running or last calculation, in MHz. The interfering
// carriers come first; an entry of 0 or less is empty.

#include <array>

constexpr int kPlanResultSize = 128;
// An accepted prefix is written to the first entries only, up to this many.
constexpr int kPlanResultWritten = 120;

using PlanResult = std::array<double, kPlanResultSize>;

// Emptied when a search starts, written by the check when it accepts a prefix
// at least as long as the one held, listed by the Calculate worker afterwards.
extern PlanResult g_planResult;
