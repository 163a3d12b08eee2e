/*
 * Defines the one result array, zeroed, so every entry starts empty.
 */
#include "plan/PlanResult.h"

PlanResult g_planResult{};
