// One World::Frame over many idle components: the fixed cost every game object pays per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "allocation_counter.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/time/behaviour.hpp"

namespace {

// (Built with += : GCC 12 at -O3 warns falsely about "N" + std::to_string(i).)
std::string Name(int i) {
    std::string s = "N";
    s += std::to_string(i);
    return s;
}

class Idle : public rt::Behaviour {
    RT_COMPONENT(Idle)
public:
    void Update() override {}
};

// 10,000 idle behaviours, one per node, at 60 frames a second (so fixed steps run too, 5 in 6 frames).
void BM_FrameOfIdleComponents(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    rt::World world;
    for (int i = 0; i < count; ++i) world.CreateNode(Name(i))->AddComponent<Idle>();
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);  // starts, and warms every buffer
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfIdleComponents)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
