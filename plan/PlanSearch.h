#pragma once
// The frequency-plan search: m = n + 6 carriers between A and B (MHz), one per
// slice of the band on a raster of step_kHz, that pass the intermodulation
// check together with k fixed interfering carriers. Depth first, lowest level
// outermost, first complete set wins; gives up after 20 whole clock minutes.
// g_planResult holds the plan, or the longest partial plan accepted.

#include "plan/PlanSearchRequest.h"
#include "plan/PlanSearchSink.h"
#include "plan/PlanWalkStart.h"
#include "plan/WideSpacing.h"

// The search behind the entries for up to ten carriers.
PlanSearchOutcome RunPlanSearch(const PlanSearchRequest& request, PlanSearchSink& sink);

// Index of the later member of the first pair of candidates exactly 11,000 MHz
// apart, scanning the earlier member outermost and the later one inside
// (FindWideSpacedPairInScanOrder: a pair that ends at the last candidate is
// passed over), or -1. Without carriers only sets of 14 or more levels are
// tested. The search warns of the carriers' conflict when that index is k or
// less (a carrier or the first searched frequency) and moves the level it
// belongs to otherwise.
int FindWideSpacedPair(const double* candidates, int count, int k, int m);

// The search for any number of carriers, reporting to the display bar.
void FindFrequencyPlan(double A, double B, int n, int k, const double* F, int step_kHz, double guard);

// The entry for one count of carriers: k must be that count.
void FindFrequencyPlanForCarriers(int carriersOfEntry, double A, double B, int n, int k, const double* F,
                                  int step_kHz, double guard);

void FindFrequencyPlanK0(double A, double B, int n, int step_kHz, double guard);
void FindFrequencyPlanK5(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
