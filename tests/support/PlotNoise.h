#pragma once
// Real-looking data for the plot tests and the paint benchmark: a noise
// floor with a few carriers, and RF level recordings.

#include "scan/PlotModel.h"

#include <cmath>
#include <cstdint>

namespace plottest {

// A repeatable pseudo-random value in [0, 1).
class PlotNoise {
public:
    double Next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    std::uint64_t m_state = 0x5eed;
};

// count samples across [lowMHz, highMHz]: a floor near floorLevel with a
// carrier every carrierStep samples rising by carrierHeight.
inline void AddSweep(PlotModel& plot, int count, double lowMHz, double highMHz, float floorLevel,
                     float carrierHeight, int carrierStep = 97) {
    PlotNoise noise;
    for (int i = 0; i < count; ++i) {
        const double f = lowMHz + (highMHz - lowMHz) * i / (count - 1);
        const int fromCarrier = std::abs(i % carrierStep - carrierStep / 2);
        const double carrier = fromCarrier < 4 ? carrierHeight * (1.0 - fromCarrier / 4.0) : 0.0;
        plot.AddValue(1, static_cast<float>(floorLevel + noise.Next() * 6.0 + carrier), static_cast<float>(f));
    }
}

// count samples of three trend series: two antennas drifting around 40 and
// 55 dBuV and a squelch of 20.
inline void AddRecording(PlotModel& plot, int count) {
    PlotNoise noise;
    for (int i = 0; i < count; ++i) {
        plot.AddValue(1, static_cast<float>(40 + 15 * std::sin(i / 40.0) + noise.Next() * 4), 0.0f);
        plot.AddValue(2, static_cast<float>(55 + 10 * std::cos(i / 55.0) + noise.Next() * 4), 0.0f);
        plot.AddValue(3, 20.0f, 0.0f);
    }
}

}  // namespace plottest
