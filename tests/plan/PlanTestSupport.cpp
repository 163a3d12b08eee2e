/*
 * Turns the shared g_planResult array into formatted text and checks a frequency set for
 * third-order products, working in whole kHz so that comparisons with the guard are exact
 * integers.
 */
#include "PlanTestSupport.h"

#include "plan/PlanFormat.h"

#include <cmath>
#include <cstdlib>

namespace plantest {

std::vector<std::string> ListedPlan(int from) {
    std::vector<std::string> plan;
    for (int i = from; i < kPlanResultSize; ++i) {
        if (g_planResult[i] > 0.0) plan.push_back(FormatMhz(g_planResult[i]));
    }
    return plan;
}

std::vector<std::string> GuardViolations(const std::vector<double>& set, int k, int guardKhz) {
    std::vector<long long> khz;
    // Rounding rather than truncating keeps values like 470.65 MHz, whose product with 1000 can
    // fall just below 470650, on the right kHz.
    for (const double mhz : set) khz.push_back(std::llround(mhz * 1000));
    std::vector<std::string> violations;
    const int size = static_cast<int>(khz.size());
    for (int a = 0; a < size; ++a) {
        for (int b = 0; b < size; ++b) {
            if (a == b) continue;
            const long long product = 2 * khz[a] - khz[b];
            for (int j = k; j < size; ++j) {
                // Strictly closer than the guard: a product exactly guardKhz away is not reported;
                // both 2a-b and 2b-a are tried.
                if (std::llabs(khz[j] - product) < guardKhz) {
                    violations.push_back("protected=" + std::to_string(khz[j]) + ", product=2*" +
                                         std::to_string(khz[a]) + "-" + std::to_string(khz[b]));
                }
            }
        }
    }
    return violations;
}

}  // namespace plantest
