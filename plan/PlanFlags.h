#pragma once
// Flags between the plan calculation's worker and the main frame's timer:
// raised by one thread, seen and lowered by the other.

#include <atomic>

extern std::atomic<bool> g_planBusy;          // a calculation runs; a second one is refused
extern std::atomic<bool> g_showDisplayBar;    // the frame shows the plan display bar on its next tick
extern std::atomic<bool> g_hideDisplayBar;    // the frame hides it on its next tick

// Requests to a running search, tested where it reads its clock, once per
// candidate set. The stop is raised only at program exit: every walk and
// every thread of a split search reads it, and the search lowers it once it
// has ended; nothing raises the pause.
extern std::atomic<bool> g_planStopRequest;   // the search ends without a message and lowers it
extern std::atomic<bool> g_planPauseRequest;  // the search waits while it is raised
extern std::atomic<bool> g_planFound;         // raised when a search completes a plan; never lowered
