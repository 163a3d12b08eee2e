#pragma once
// The plan search as stated, kept as the reference for the program's search:
// every candidate set is checked from count 1 with the literal check, and the
// sink hears every plan row, emptied log and progress position as they
// happen. Same request, same results, only slower.

#include "plan/PlanSearch.h"
#include "plan/PlanSearchSink.h"

namespace plantest {

PlanSearchOutcome RunLiteralPlanSearch(const PlanSearchRequest& request, PlanSearchSink& sink);

}  // namespace plantest
