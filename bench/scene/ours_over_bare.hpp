#pragma once
// One benchmark iteration times our frame and then a bare baseline of the same work, back to back, so
// machine noise hits both alike; the counters give each in milliseconds and ours over bare.
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

template <class Ours, class Bare>
void TimeOursOverBare(benchmark::State& state, Ours&& ours, Bare&& bare) {
    using Clock = std::chrono::steady_clock;
    double oursMs = 0, bareMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        bare();
        const auto t2 = Clock::now();
        oursMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        bareMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["ratio"] = bareMs > 0 ? oursMs / bareMs : 0;
}

}  // namespace bench
