#pragma once
// Number formats of the plan search, independent of the user's locale: the
// search runs inside a Qt program, which adopts the user's locale for printf.

#include <array>
#include <string>

constexpr int kPlanLogColumns = 11;
constexpr int kPlanLogValuesPerColumn = 10;

using PlanLogRow = std::array<std::string, kPlanLogColumns>;

// "%0.<decimals>f" as the C locale writes it.
std::string FormatFixed(double value, int decimals);

// "%0.3f" as the C locale writes it.
std::string FormatMhz(double mhz);

// The value written with three decimals and read back: the nearest whole kHz
// for values on the 1-kHz raster.
double RoundToThreeDecimals(double mhz);

// A plan row: column 0 the count, columns 1 to 10 the frequencies in groups of
// ten, each "%0.3f+". Frequencies from the 101st on are not shown.
PlanLogRow FormatPlanRow(int count, const double* frequencies);

// A trace row: the text in column 0, the other columns empty.
PlanLogRow FormatTraceRow(const std::string& text);
