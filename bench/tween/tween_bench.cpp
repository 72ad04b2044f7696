// Advancing many live tweens each frame: the cost per tween and the heap allocations per frame (the
// goal is none in steady state).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "scene/allocation_counter.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/tween/tween_service.hpp"

namespace {

// (Built with += : GCC 12 at -O3 warns falsely about "N" + std::to_string(i).)
std::string Name(int i) {
    std::string s = "N";
    s += std::to_string(i);
    return s;
}

enum class Kind { LocalMove, WorldMoveUnderParent, Rotate, Float };

void Report(benchmark::State& state, uint64_t allocsBefore, int count) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations());
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// `count` endless yoyo tweens, one per node, advanced by whole World frames at 60 a second.
void AdvanceLiveTweens(benchmark::State& state, Kind kind) {
    const auto count = static_cast<int>(state.range(0));
    rt::World world;
    rt::Node* parent = world.CreateNode("Parent");
    parent->SetLocalPosition({1, 2, 0});
    std::vector<float> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        rt::Node* n = world.CreateNode(Name(i), kind == Kind::WorldMoveUnderParent ? parent : nullptr);
        const float f = static_cast<float>(i % 100);
        rt::Tween t;
        switch (kind) {
            case Kind::LocalMove: t = rt::Tween::LocalMove(n, {f, -f, 0}, 1.5f); break;
            case Kind::WorldMoveUnderParent: t = rt::Tween::Move(n, {f, -f, 0}, 1.5f); break;
            case Kind::Rotate: t = rt::Tween::LocalRotate(n, rt::Vec3{0, 0, f}, 1.5f); break;
            case Kind::Float: {
                float* v = &values[static_cast<size_t>(i)];
                t = rt::Tween::ToFloat(n, [v] { return *v; }, [v](float x) { *v = x; }, f, 1.5f);
                break;
            }
        }
        t.SetLoops(-1, rt::LoopType::Yoyo).SetEase(rt::Ease::InOutSine).SetDelay(0.001f * static_cast<float>(i % 7));
    }
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
    if (rt::TweenService::Of(world).ActiveCount() != static_cast<size_t>(count)) state.SkipWithError("tweens missing");
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) world.Frame(1.0 / 60);
    Report(state, before, count);
    benchmark::DoNotOptimize(values.data());
}

void BM_AdvanceLocalMoves(benchmark::State& s) { AdvanceLiveTweens(s, Kind::LocalMove); }
void BM_AdvanceWorldMovesUnderAParent(benchmark::State& s) { AdvanceLiveTweens(s, Kind::WorldMoveUnderParent); }
void BM_AdvanceLocalRotations(benchmark::State& s) { AdvanceLiveTweens(s, Kind::Rotate); }
void BM_AdvanceFloatSetters(benchmark::State& s) { AdvanceLiveTweens(s, Kind::Float); }
BENCHMARK(BM_AdvanceLocalMoves)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceWorldMovesUnderAParent)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceLocalRotations)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceFloatSetters)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Short tweens finishing and being replaced all the time (about 170 a frame out of 10,000): freed
// slots are reused, so once ten seconds of frames have taken the pool and its lists to their peak
// size, this allocates nothing either.
void BM_ChurnOfShortTweens(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    rt::World world;
    std::vector<rt::Node*> nodes;
    for (int i = 0; i < count; ++i) nodes.push_back(world.CreateNode(Name(i)));
    std::vector<rt::Tween> tweens(nodes.size());
    auto refill = [&] {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (!tweens[i].IsActive())
                tweens[i] = rt::Tween::LocalMoveX(nodes[i], static_cast<float>(i % 13), 0.5f + 0.5f * static_cast<float>(i % 3));
    };
    for (int i = 0; i < 600; ++i) {
        refill();
        world.Frame(1.0 / 60);
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        refill();
        world.Frame(1.0 / 60);
    }
    Report(state, before, count);
}
BENCHMARK(BM_ChurnOfShortTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
