#pragma once
// One benchmark iteration times our frame and then a bare baseline of the same work, back to back, so
// machine noise hits both alike; the counters give each in milliseconds and ours over bare.
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// `between` runs after ours and before bare, outside both timings (the bare loop's own set-up for the
// frame ours just drew).
template <class Ours, class Between, class Bare>
void TimeOursOverBare(benchmark::State& state, Ours&& ours, Between&& between, Bare&& bare) {
    using Clock = std::chrono::steady_clock;
    double oursMs = 0, bareMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        between();
        const auto t2 = Clock::now();
        bare();
        const auto t3 = Clock::now();
        oursMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        bareMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["ratio"] = bareMs > 0 ? oursMs / bareMs : 0;
}

template <class Ours, class Bare>
void TimeOursOverBare(benchmark::State& state, Ours&& ours, Bare&& bare) {
    TimeOursOverBare(
        state, ours, [] {}, bare);
}

}  // namespace bench
