#pragma once
// The plan-search entries for one to twelve interfering carriers (the entries
// for none and for five are declared with the search), and the choice of entry
// by the number of carriers that the Calculate worker took from the sweep.
//
// Each entry reads exactly its own count of carriers from F. Called with
// another k it lists nothing: FindFrequencyPlanK1 returns leaving everything
// as it was, the others empty g_planResult. The entries for 1 to 10 carriers
// run RunPlanSearch; those for 11 and 12 run RunSkipFlagSearch.

#include "plan/PlanSearch.h"
#include "plan/PlanSearchSink.h"

void FindFrequencyPlanK1(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK2(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK3(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK4(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK6(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK7(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK8(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK9(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK10(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK11(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
void FindFrequencyPlanK12(double A, double B, int n, int k, const double* F, int step_kHz, double guard);

constexpr int kPlanEntryMaxCarriers = 12;

// Calls the entry for k carriers (0 to 12) with F[0..k-1]; for any other k
// g_planResult is emptied and nothing else happens.
void RunPlanEntryForCarrierCount(int k, double A, double B, int n, const double* F, int step_kHz, double guard);

// The routine the entry for request.carriers.size() carriers runs, reporting
// to the given sink (for benchmarks and tests).
PlanSearchOutcome RunPlanEntry(const PlanSearchRequest& request, PlanSearchSink& sink);
