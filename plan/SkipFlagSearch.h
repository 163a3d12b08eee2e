#pragma once
// The plan search as the entries for eleven and twelve carriers run it: the
// same candidate sets in the same order as RunPlanSearch, but a rejected set
// raises a skip flag that moves the level below the failing one, so every
// value of that level is tried again with the failing prefix before the
// failing level moves on. It reaches the same plan, partial plan, log rows,
// progress and messages, and examines more candidate sets. Between candidate
// sets it honours g_planPauseRequest and g_planStopRequest; it raises
// g_planFound when a plan is complete.

#include "plan/PlanGeometry.h"
#include "plan/PlanSearch.h"
#include "plan/PlanSearchSink.h"

// The later index b of the first pair found exactly 11,000 MHz apart (later
// minus earlier, in truncated kHz), scanning a = 0, 1, ... outermost and
// b = a + 1, ... inside; pairs whose later member is the last candidate are
// passed over. -1 when there is none. As in FindWideSpacedPair, an index of k
// or less is the carriers' conflict.
int FindWideSpacedPairInScanOrder(const double* candidates, int count);

// Walks with the incremental check and skips the sets that repeat a known
// failure one by one (clock, requests and budget are still read per set);
// the log and progress are written once, when it ends.
PlanSearchOutcome RunSkipFlagSearch(const PlanSearchRequest& request, PlanSearchSink& sink);
