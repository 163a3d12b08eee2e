#pragma once
// The skip-flag search as stated, kept as the reference for the program's:
// every candidate set is built by the skip-flag cursor and checked from count
// 1 with the literal check; the sink hears every plan row, emptied log and
// progress position as they happen. Unlike the program's entries it honours
// the request's budget of candidate sets (tests only).

#include "plan/PlanSearch.h"
#include "plan/PlanSearchSink.h"

namespace plantest {

PlanSearchOutcome RunLiteralSkipFlagSearch(const PlanSearchRequest& request, PlanSearchSink& sink);

}  // namespace plantest
