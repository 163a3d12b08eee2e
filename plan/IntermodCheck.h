#pragma once
// The intermodulation check: may the first count frequencies of a candidate
// plan be used together? It is incremental: for one candidate array the calls
// go count = 1, 2, 3, ... and each call adds what the newest frequency
// contributes to tables that describe the earlier ones. A call with count = 1
// starts over; after a false result the caller starts over before it grows
// the set again.
//
// All frequencies are doubles in MHz; every step is an IEEE double operation
// in the order written, and truncation goes toward zero. Which sets pass at
// exactly the guard distance or a banned spacing depends on that order.

#include "plan/PlanSearchSink.h"

#include <cstdint>

struct IntermodTerm {
    double value;        // MHz
    std::int32_t order;  // 1 a frequency, 2 twice a frequency, 3 a third-order product
};

constexpr int kCheckMaxFrequencies = 128;
// Frequencies beyond this are refused: every kHz difference the check forms
// then fits 32 bits.
constexpr double kCheckMaxMhz = 100000.0;

constexpr int kHarmonicTableSize = 2000;
// Each call keeps at most four products per earlier frequency, so a prefix of
// 128 frequencies keeps at most 4 * (127 * 128 / 2) products: the table holds
// them all, whatever the window keeps.
constexpr int kProductTableSize = 4 * (kCheckMaxFrequencies * (kCheckMaxFrequencies - 1) / 2);

// For every frequency of the current prefix, in the order added: the
// frequency (order 1), then twice the frequency (order 2).
extern IntermodTerm g_harmonicTable[kHarmonicTableSize];
extern int g_harmonicCount;
// The harmonics as they stood when the current call began.
extern IntermodTerm g_harmonicSnapshot[kHarmonicTableSize];
// The third-order products kept for the current prefix, in the order kept.
extern IntermodTerm g_productTable[kProductTableSize];
extern int g_productCount;

// Every frequency of p[0..count-1] is protected.
bool CheckPlanPrefix(int count, const double* p, double guard);

// p[0..k-1] are interfering carriers: they take part in every product but
// need no protection.
bool CheckPlanPrefixWithInterferers(int count, const double* p, int k, double guard);

// The check behind both entries, reporting accepted prefixes to the given
// sink (the entries above report to the display bar).
bool CheckPlanPrefixTo(int count, const double* p, int k, double guard, PlanSearchSink& sink);

// Smallest and largest of values[0..count-1] for count 1 to 128; 0.0 for any
// other count. The caller's array is left as it is.
double MinOfFrequencies(const double* values, int count);
double MaxOfFrequencies(const double* values, int count);
