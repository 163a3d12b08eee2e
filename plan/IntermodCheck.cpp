#include "plan/IntermodCheck.h"

#include "plan/DisplayBarSink.h"
#include "plan/PlanFormat.h"
#include "plan/PlanResult.h"

#include <algorithm>
#include <array>
#include <cmath>

IntermodTerm g_harmonicTable[kHarmonicTableSize];
int g_harmonicCount = 0;
IntermodTerm g_harmonicSnapshot[kHarmonicTableSize];
IntermodTerm g_productTable[kProductTableSize];
int g_productCount = 0;

namespace {

bool IsUsableFrequency(double mhz) { return std::isfinite(mhz) && std::fabs(mhz) <= kCheckMaxMhz; }

// Truncation toward zero of a kHz value the caller has bounded.
std::int32_t TruncKhz(double khz) { return static_cast<std::int32_t>(khz); }

bool AppendHarmonics(double frequency) {
    if (g_harmonicCount + 2 > kHarmonicTableSize) return false;
    g_harmonicTable[g_harmonicCount++] = IntermodTerm{frequency, 1};
    g_harmonicTable[g_harmonicCount++] = IntermodTerm{2 * frequency, 2};
    return true;
}

bool AppendProduct(double value) {
    if (g_productCount >= kProductTableSize) return false;
    g_productTable[g_productCount++] = IntermodTerm{RoundToThreeDecimals(value), 3};
    return true;
}

// Two frequencies exactly 110 MHz apart, or the later one exactly 0.910 MHz
// above the earlier one.
bool HasBannedSpacing(int count, const double* p) {
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            const std::int32_t d = TruncKhz(p[a] * 1000 - p[b] * 1000);
            const double spacing = d * 0.001;
            if (spacing == -0.91 || spacing == 110.0 || spacing == -110.0) return true;
        }
    }
    return false;
}

// Forms the products of x with every earlier frequency. Products that involve
// an interfering carrier are kept wherever they fall: a carrier stays for the
// whole search, so a product dropped now would never be formed again. Products
// among plan frequencies are kept only near the prefix.
bool FormProducts(int count, const double* p, int k, double x) {
    const int snapshotCount = g_harmonicCount;
    std::copy(g_harmonicTable, g_harmonicTable + snapshotCount, g_harmonicSnapshot);

    const double lo = MinOfFrequencies(p, count) - 1.0;
    const double hi = MaxOfFrequencies(p, count) + 1.0;
    const bool xIsCarrier = count - 1 < k;

    for (int r = 0; r < snapshotCount; ++r) {
        const IntermodTerm& e = g_harmonicSnapshot[r];
        const bool involvesCarrier = xIsCarrier || r / 2 < k;
        for (int c = 1; c <= 2; ++c) {
            if (e.order + c != 3) continue;
            const double sum = e.value + c * x;
            if (involvesCarrier || (lo <= sum && sum <= hi)) {
                if (!AppendProduct(sum)) return false;
            }
            double difference = e.value - c * x;
            if (difference < 0) difference = -difference;
            if (involvesCarrier || (lo <= difference && difference < hi)) {
                if (!AppendProduct(difference)) return false;
            }
        }
    }
    return true;
}

bool HasGuardConflict(int count, const double* p, int firstProtected, double guard) {
    for (int q = 0; q < g_productCount; ++q) {
        const double product = g_productTable[q].value;
        for (int j = firstProtected; j < count; ++j) {
            const std::int32_t d = TruncKhz(p[j] * 1000 - product * 1000);
            if (std::fabs(d * 0.001) < guard) return true;
        }
    }
    return false;
}

// The longest accepted prefix, the latest of equal length; the entries past
// kPlanResultWritten keep what they hold.
void RecordBestPrefix(int count, const double* p) {
    int held = 0;
    while (held < kPlanResultSize && g_planResult[held] > 0.0) ++held;
    if (count >= held) std::copy(p, p + std::min(count, kPlanResultWritten), g_planResult.begin());
}

}  // namespace

bool CheckPlanPrefixTo(int count, const double* p, int k, double guard, PlanSearchSink& sink) {
    if (count < 1 || count > kCheckMaxFrequencies || p == nullptr || k < 0) return false;
    if (!std::isfinite(guard)) return false;
    if (!std::all_of(p, p + count, IsUsableFrequency)) return false;

    if (count == 1) {
        g_harmonicCount = 0;
        g_productCount = 0;
        AppendHarmonics(p[0]);
        return true;
    }

    if (HasBannedSpacing(count, p)) return false;

    const int productCountAtEntry = g_productCount;
    const double x = p[count - 1];
    // The tables are sized for every prefix the calling order can build; a
    // caller that breaks that order is refused rather than overrunning them.
    if (!FormProducts(count, p, k, x) || !AppendHarmonics(x)) {
        g_productCount = productCountAtEntry;
        return false;
    }

    if (HasGuardConflict(count, p, std::min(k, count), guard)) {
        g_productCount = productCountAtEntry;
        return false;
    }

    RecordBestPrefix(count, p);
    sink.PlanRowAccepted(count, p);
    return true;
}

bool CheckPlanPrefix(int count, const double* p, double guard) {
    return CheckPlanPrefixTo(count, p, 0, guard, DisplayBarPlanSink());
}

bool CheckPlanPrefixWithInterferers(int count, const double* p, int k, double guard) {
    return CheckPlanPrefixTo(count, p, k, guard, DisplayBarPlanSink());
}

double MinOfFrequencies(const double* values, int count) {
    if (values == nullptr || count < 1 || count > kCheckMaxFrequencies) return 0.0;
    std::array<double, kCheckMaxFrequencies> copy{};
    std::copy(values, values + count, copy.begin());
    std::sort(copy.begin(), copy.begin() + count);
    return copy[0];
}

double MaxOfFrequencies(const double* values, int count) {
    if (values == nullptr || count < 1 || count > kCheckMaxFrequencies) return 0.0;
    std::array<double, kCheckMaxFrequencies> copy{};
    std::copy(values, values + count, copy.begin());
    std::sort(copy.begin(), copy.begin() + count);
    return copy[count - 1];
}
