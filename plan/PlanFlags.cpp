#include "plan/PlanFlags.h"

std::atomic<bool> g_planBusy{false};
std::atomic<bool> g_showDisplayBar{false};
std::atomic<bool> g_hideDisplayBar{false};
