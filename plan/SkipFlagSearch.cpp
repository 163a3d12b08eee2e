/*
 * Delegates to the shared plan walk in its skip-flag mode.
 */
#include "plan/SkipFlagSearch.h"

#include "plan/PlanWalkStart.h"

PlanSearchOutcome RunSkipFlagSearch(const PlanSearchRequest& request, PlanSearchSink& sink) {
    return RunPlanWalk(request, sink, PlanWalk::SkipFlags);
}
