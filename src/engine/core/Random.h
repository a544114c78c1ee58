#pragma once
// The run's seeded random source: the same seed replays the same run.
#include <cstdint>
#include <random>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) : m_gen(seed) {}
    void Seed(uint64_t seed) { m_gen.seed(seed); }
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(m_gen);
    }
    // Float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // Float in [0, 1).
    float Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(m_gen); }
    uint64_t NextU64() { return m_gen(); }

  private:
    std::mt19937_64 m_gen;
};

}  // namespace eng
