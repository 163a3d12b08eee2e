/*
 * Wraps one seeded 64-bit Mersenne Twister, so a seed repeats every choice that derived test
 * makers draw.
 */
#pragma once
// Random choices for making test cases, from one seed.

#include <cstdint>
#include <initializer_list>
#include <random>

namespace plantest {

class RandomPicker {
public:
    explicit RandomPicker(std::uint64_t seed) : m_random(seed) {}

protected:
    int Whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    template <typename T>
    T Pick(std::initializer_list<T> values, std::initializer_list<int> weights) {
        std::discrete_distribution<int> choose(weights.begin(), weights.end());
        return *(values.begin() + choose(m_random));
    }

private:
    std::mt19937_64 m_random;
};

}  // namespace plantest
