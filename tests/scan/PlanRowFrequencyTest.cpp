// A double-clicked plan row's MHz text becomes whole kHz with the fraction
// dropped, as it reaches the receiver choice.

#include "scan/MultiBandSetupModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(PlanRowFrequency, TheFractionOfAKilohertzIsDropped) {
    const struct {
        const char* text;
        std::optional<int> kHz;
    } cases[] = {
        {"470.125", 470125},
        {"477.500", 477500},
        {"512.050", 512049},   // 512.05 is a little below itself as a double
        {"470.0259", 470025},  // never up to the next kHz
        {"470.9999", 470999},
        {"0.000", 0},
        {"", std::nullopt},
        {"MHz", std::nullopt},
        {"-470.125", std::nullopt},
        {"1e300", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PlanRowFrequencyKHz(c.text), c.kHz) << c.text;
}

}  // namespace
