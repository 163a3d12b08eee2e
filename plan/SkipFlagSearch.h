#pragma once
// The plan search as the entries for eleven and twelve carriers run it: the
// same candidate sets in the same order as RunPlanSearch, but a rejected set
// raises a skip flag that moves the level below the failing one, so every
// value of that level is tried again with the failing prefix before the
// failing level moves on. It reaches the same plan, partial plan, log rows,
// progress and messages, and examines more candidate sets. Between candidate
// sets it honours g_planPauseRequest and g_planStopRequest; it raises
// g_planFound when a plan is complete.

#include "plan/PlanSearchRequest.h"
#include "plan/PlanSearchSink.h"
#include "plan/WideSpacing.h"

// Walks with the incremental check and skips the sets that repeat a known
// failure one by one (clock, requests and budget are still read per set);
// the log and progress are written once, when it ends.
PlanSearchOutcome RunSkipFlagSearch(const PlanSearchRequest& request, PlanSearchSink& sink);
