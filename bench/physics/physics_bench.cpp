// Collision costs: a radius-0.1 overlap query (what every press and drop asks) as the scene grows,
// with the growth from 100 to 10,000 colliders as a ratio (goal: 3 or less, logarithmic); and one
// fixed step with 1,000 moving colliders: poses re-fitted into the tree and trigger pairs updated
// (goal: under 0.5 ms). Both also report heap allocations (goal: none in steady state). A bare
// b2DynamicTree on the same boxes gives the baseline growth that the tree alone shows on this machine.
#include <benchmark/benchmark.h>
#include <box2d/b2_dynamic_tree.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/random.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/circle_collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/scene/world.hpp"
#include "scene/allocation_counter.hpp"

namespace {

std::string Name(int i) {
    std::string s = "C";
    s += std::to_string(i);
    return s;
}

// `count` colliders on a square grid `kSpacing` apart (boxes and circles in turn, each turned a
// little), so the density, and with it the number of results per query, stays the same at every size.
constexpr float kSpacing = 1.0f;

struct GridScene {
    rt::World world;
    rt::PhysicsWorld& physics = rt::PhysicsWorld::Of(world);
    std::vector<rt::Vec2> probes;
    std::vector<rt::Collider*> out;
    float extent = 0;

    explicit GridScene(int count) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        extent = static_cast<float>(side) * kSpacing;
        for (int i = 0; i < count; ++i) {
            rt::Node* n = world.CreateNode(Name(i));
            n->SetLocalPosition(
                {static_cast<float>(i % side) * kSpacing, static_cast<float>(i / side) * kSpacing, 0});
            n->SetLocalEuler({0, 0, static_cast<float>(i % 90)});
            if (i % 2 == 0)
                n->AddComponent<rt::BoxCollider>()->SetSize({0.7f, 0.5f});
            else
                n->AddComponent<rt::CircleCollider>()->SetRadius(0.35f);
        }
        rt::Random random(7);
        for (int i = 0; i < 4096; ++i)
            probes.push_back({random.Range(0.0f, extent), random.Range(0.0f, extent)});
        out.reserve(64);
    }
    int Query(size_t i) { return physics.OverlapCircle(probes[i & 4095], 0.1f, out); }
};

void BM_OverlapCircle(benchmark::State& state) {
    GridScene scene(static_cast<int>(state.range(0)));
    size_t i = 0;
    int found = 0;
    for (int k = 0; k < 100; ++k) found += scene.Query(i++);  // warm the buffers
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) found += scene.Query(i++);
    state.counters["allocs_per_query"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["found_per_query"] =
        static_cast<double>(found) / static_cast<double>(state.iterations() + 100);
}
BENCHMARK(BM_OverlapCircle)->Arg(100)->Arg(1000)->Arg(10000);

// Both sizes in one run, interleaved in batches so that machine noise hits them alike: the time of
// a query among 100 and among 10,000, and how much it grows.
template <class Scene>
void TimeGrowth(benchmark::State& state, Scene& small, Scene& large) {
    using Clock = std::chrono::steady_clock;
    Clock::duration smallTime{}, largeTime{};
    int64_t queries = 0;
    size_t i = 0;
    constexpr int kBatch = 256;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int k = 0; k < kBatch; ++k) benchmark::DoNotOptimize(small.Query(i + static_cast<size_t>(k)));
        auto t1 = Clock::now();
        for (int k = 0; k < kBatch; ++k) benchmark::DoNotOptimize(large.Query(i + static_cast<size_t>(k)));
        auto t2 = Clock::now();
        smallTime += t1 - t0;
        largeTime += t2 - t1;
        i += kBatch;
        queries += kBatch;
    }
    const double ns100 =
        std::chrono::duration<double, std::nano>(smallTime).count() / static_cast<double>(queries);
    const double ns10000 =
        std::chrono::duration<double, std::nano>(largeTime).count() / static_cast<double>(queries);
    state.counters["ns_per_query_100"] = ns100;
    state.counters["ns_per_query_10000"] = ns10000;
    state.counters["ratio_10000_to_100"] = ns10000 / ns100;
}

void BM_OverlapCircleGrowth(benchmark::State& state) {
    GridScene small(100), large(10000);
    TimeGrowth(state, small, large);
}
BENCHMARK(BM_OverlapCircleGrowth);

// The baseline: Box2D's bare tree holding the same world boxes, asked the same boxes, nothing else
// (no shape test, no filter, no ordering). Its own growth from 100 to 10,000 bounds what ours can be.
void BM_BareTreeGrowth(benchmark::State& state) {
    struct Bare {
        b2DynamicTree tree;
        std::vector<rt::Vec2> probes;
        explicit Bare(GridScene& scene) : probes(scene.probes) {
            std::vector<rt::Collider*> all;
            scene.physics.OverlapCircle({scene.extent * 0.5f, scene.extent * 0.5f}, scene.extent, all,
                                        rt::QueryFilter::Everything());
            for (rt::Collider* c : all) {
                rt::Bounds b = c->Bounds();
                b2AABB box;
                box.lowerBound = {b.min.x, b.min.y};
                box.upperBound = {b.max.x, b.max.y};
                tree.CreateProxy(box, c);
            }
        }
        int Query(size_t i) {
            struct Count {
                int n = 0;
                bool QueryCallback(int32) { return ++n, true; }
            } count;
            const rt::Vec2 p = probes[i & 4095];
            b2AABB box;
            box.lowerBound = {p.x - 0.1f, p.y - 0.1f};
            box.upperBound = {p.x + 0.1f, p.y + 0.1f};
            tree.Query(&count, box);
            return count.n;
        }
    };
    GridScene smallScene(100), largeScene(10000);
    Bare small(smallScene), large(largeScene);
    TimeGrowth(state, small, large);
}
BENCHMARK(BM_BareTreeGrowth);

// `count` colliders wandering on small circles over a field where they keep meeting; a quarter are
// triggers. One iteration is one fixed step: every object moves, then the collision step runs.
void BM_MovingCollidersStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rt::World world;
    rt::PhysicsWorld& physics = rt::PhysicsWorld::Of(world);
    std::vector<rt::Node*> nodes;
    std::vector<rt::Vec3> homes;
    rt::Random random(11);
    const float side = std::sqrt(static_cast<float>(count)) * 1.2f;
    for (int i = 0; i < count; ++i) {
        rt::Node* n = world.CreateNode(Name(i));
        rt::Vec3 home{random.Range(0.0f, side), random.Range(0.0f, side), 0};
        n->SetLocalPosition(home);
        rt::Collider* c = nullptr;
        if (i % 2 == 0) {
            auto* b = n->AddComponent<rt::BoxCollider>();
            b->SetSize({0.6f, 0.4f});
            c = b;
        } else {
            auto* k = n->AddComponent<rt::CircleCollider>();
            k->SetRadius(0.3f);
            c = k;
        }
        c->SetTrigger(i % 4 == 0);
        nodes.push_back(n);
        homes.push_back(home);
    }
    int step = 0;
    auto move = [&] {
        const float t = 0.02f * static_cast<float>(step++);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const float phase = t * 2.5f + static_cast<float>(i);
            nodes[i]->SetLocalPosition(homes[i] + rt::Vec3{std::cos(phase), std::sin(phase), 0} * 0.8f);
            nodes[i]->SetLocalEuler({0, 0, phase * 20});
        }
    };
    for (int k = 0; k < 200; ++k) {  // warm up: contacts and buffers reach their working size
        move();
        physics.StepTriggers();
    }
    size_t contacts = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        move();
        physics.StepTriggers();
        contacts += physics.ContactCount();
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["trigger_pairs"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MovingCollidersStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
