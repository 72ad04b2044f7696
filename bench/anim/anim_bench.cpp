// Stepping many animators each frame: the cost per animator and the heap allocations per frame (the
// goal is none in steady state), with tracks on the object and a child, and events every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/anim/anim_registration.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/scene/world.hpp"
#include "scene/allocation_counter.hpp"

namespace {

// Counts the animation events it hears.
class Ticker : public rt::Component {
    RT_COMPONENT(Ticker)
public:
    int ticks = 0;
    static void Describe(rt::KindBuilder<Ticker>& k) { k.Method("Tick", &Ticker::Tick); }
    void Tick(int n) { ticks += n; }
};

// A looping clip: the object slides and turns, its child "Arm" swells. `eventsPerSecond` ticks spread
// over the clip (a 1/15 s clip at 60 frames a second wraps every fourth frame).
std::shared_ptr<rt::AnimationClip> MakeClip(float length, int events) {
    auto c = std::make_shared<rt::AnimationClip>();
    c->name = "Wiggle";
    c->length = length;
    c->loop = true;
    c->tracks = {
        {"", rt::TrackProperty::LocalPosition, {{0, rt::Vec3{0, 0, 0}}, {length / 2, rt::Vec3{1, 0, 0}}, {length, rt::Vec3{0, 0, 0}}}},
        {"", rt::TrackProperty::LocalEuler, {{0, rt::Vec3{0, 0, -10}}, {length, rt::Vec3{0, 0, 10}}}},
        {"Arm", rt::TrackProperty::LocalScale, {{0, rt::Vec3{1, 1, 1}}, {length, rt::Vec3{1.5f, 1.5f, 1}}}},
    };
    for (int i = 0; i < events; ++i)
        c->events.push_back({length * static_cast<float>(i) / static_cast<float>(events), "Tick", rt::MethodArg{1}});
    return c;
}

void StepAnimators(benchmark::State& state, float clipLength, int events) {
    rt::RegisterAnimComponents();
    rt::ComponentRegistry::Instance().Add<Ticker>();
    const auto count = static_cast<int>(state.range(0));
    rt::World world;
    auto clip = MakeClip(clipLength, events);
    std::vector<Ticker*> tickers;
    for (int i = 0; i < count; ++i) {
        rt::Node* n = world.CreateNode("Hero");
        world.CreateNode("Arm", n);
        world.SuspendWaking();
        tickers.push_back(n->AddComponent<Ticker>());
        n->AddComponent<rt::Animator>()->clips = {clip};
        world.ResumeWaking();
    }
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["per_animator"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (events > 0 && tickers[0]->ticks == 0) state.SkipWithError("no event fired");
}

void BM_AnimatorsOneSecondClip(benchmark::State& state) { StepAnimators(state, 1.0f, 2); }
void BM_AnimatorsShortClipEventsEveryFrame(benchmark::State& state) { StepAnimators(state, 1.0f / 15, 4); }

}  // namespace

BENCHMARK(BM_AnimatorsOneSecondClip)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorsShortClipEventsEveryFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
