#pragma once
// The raster of the plan search: the slice width, the centre of each level's
// slice and each level's window of candidates in kHz. Computed in IEEE double
// arithmetic in exactly the order written, truncating toward zero; the
// windows' edges depend on it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

constexpr int kPlanMaxLevels = 64;
constexpr int kPlanMaxCarriers = 12;

// The numbers of plan frequencies the search supports: 5 to 20, and the even
// numbers from 22 to 64.
bool IsSupportedLevelCount(int m);

// The search places six frequencies more than there are receivers.
constexpr int kPlanExtraLevels = 6;
// The numbers of receivers the search plans for: 1 to 14, and the even
// numbers from 16 to 58.
bool IsSupportedReceiverCount(int n);

struct PlanGeometry {
    int levels = 0;  // m
    double step = 0.0;  // slice width, MHz
    std::array<double, kPlanMaxLevels> centre{};  // MHz
    // Level L takes lo[L], lo[L] + step_kHz, ... while below hi[L] (kHz).
    std::array<std::int32_t, kPlanMaxLevels> lo{};
    std::array<std::int32_t, kPlanMaxLevels> hi{};
};

// The whole raster for a supported m and at most kPlanMaxCarriers carriers.
// Empty when a truncated value would not fit 32 bits.
std::optional<PlanGeometry> ComputePlanGeometry(double a, double b, int m, std::span<const double> carriers);
