#pragma once
// Helpers shared by the plan tests: a sink that records what the operator
// would see (LoggingPlanSink), and frequencies on the 1-kHz raster as the search passes them.

#include "plan/LoggingPlanSink.h"
#include "plan/PlanResult.h"

#include <string>
#include <vector>

namespace plantest {

// t kHz as the search hands it to the check: t * 0.001 MHz.
inline double Khz(int khz) { return khz * 0.001; }

using RecordingSink = LoggingPlanSink;

// The positive entries of g_planResult from index `from` on, formatted "%0.3f".
std::vector<std::string> ListedPlan(int from);

// Every found frequency at or after index k, against every 2 f1 - f2 of the
// whole set (carriers included), in whole kHz: the pairs closer than the
// guard, as "protected=..., product=2*a-b" texts.
std::vector<std::string> GuardViolations(const std::vector<double>& set, int k, int guardKhz);

}  // namespace plantest
