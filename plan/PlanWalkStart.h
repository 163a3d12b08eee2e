#pragma once
// How every plan search starts: g_planResult emptied, the request checked,
// the levels laid out, and the walk chosen; long depth-first searches go on
// over several threads (PlanSearchSplit).

#include "plan/PlanGeometry.h"
#include "plan/PlanSearchRequest.h"
#include "plan/PlanSearchSink.h"

#include <optional>

// The levels, or nullopt with outcome.exit saying how the search ends at once.
std::optional<PlanGeometry> BeginPlanSearch(const PlanSearchRequest& request, PlanSearchOutcome& outcome);

// Whether the search can work on the request's limits, carriers, raster,
// guard, time limit and threads (the count of receivers is not judged here).
bool IsWorkablePlanRequest(const PlanSearchRequest& request);

// The threads a search takes when the request names none: one for each
// processor the process may use (UsableProcessors) but one, which is left to
// the UI; at least one.
int DefaultPlanSearchThreads();

// Checks the request, lays out the levels and walks them; the entries run
// their searches through here. A failure in the walk (an exception: out of
// memory, say) ends the search Failed with a message for the operator.
PlanSearchOutcome RunPlanWalk(const PlanSearchRequest& request, PlanSearchSink& sink, PlanWalk walk);
