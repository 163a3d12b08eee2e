/*
 * Defines the flags shared by the worker and the timer; every one starts lowered.
 */
#include "plan/PlanFlags.h"

std::atomic<bool> g_planBusy{false};
std::atomic<bool> g_showDisplayBar{false};
std::atomic<bool> g_hideDisplayBar{false};
std::atomic<bool> g_planStopRequest{false};
std::atomic<bool> g_planPauseRequest{false};
std::atomic<bool> g_planFound{false};
