#pragma once
// Per-frame wall time samples of a benchmark loop, reported as median and 99th percentile
// counters next to Google Benchmark's mean. Storage is reserved up front so sampling does
// not allocate inside the measured loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

class FrameStats {
  public:
    explicit FrameStats(size_t capacity = 1 << 20) { m_samples.reserve(capacity); }
    // Times one call of `f`; returns its microseconds.
    template <class F>
    double Time(F&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        if (m_samples.size() < m_samples.capacity()) m_samples.push_back(us);
        return us;
    }
    // Adds "<prefix>median_us" and "<prefix>p99_us".
    void Report(benchmark::State& state, const std::string& prefix = "") {
        if (m_samples.empty()) return;
        std::sort(m_samples.begin(), m_samples.end());
        auto at = [&](double q) { return m_samples[size_t(q * double(m_samples.size() - 1))]; };
        state.counters[prefix + "median_us"] = at(0.5);
        state.counters[prefix + "p99_us"] = at(0.99);
    }

  private:
    std::vector<double> m_samples;
};

}  // namespace bench
