// The costs of the drag's road that grow with a scene: one drop resolution (onto a point, onto the
// floor) and one world sort with 10,000 interactables in the scene, and a whole frame of a scene with
// 500 idle interactables.
// Goals on this machine: a drop under 50 us, a world sort of a 500-member group under 2 ms, an idle
// frame under 0.2 ms. Allocations per operation are printed beside the times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/core/camera_controller.hpp"
#include "game/core/core_registration.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/interaction_registration.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/app/install_runtime.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/tween/tween_service.hpp"
#include "scene/allocation_counter.hpp"
#include "support/drag_room.hpp"

namespace {

using namespace game;

/// A play scene without a window: the services, a background, a floor, a table with three points,
/// and `count` cups, `nearby` of them in a touching cluster around (0, 0) and the rest far away.
struct Scene {
    rt::World world;
    rt::Node* room = nullptr;
    PlacingObjectData* table = nullptr;
    std::vector<Interactable*> items;
    Interactable* dropped = nullptr;
    std::shared_ptr<rt::Picture> cupPicture = rt::Picture::FromMemory(
        "cup.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"></svg>");

    Scene(int count, int nearby) {
        rt::StaticsRegistry::ResetAll();
        RegisterCoreComponents();
        RegisterInteractionComponents();
        room = bench::MakeDragRoom(world);

        rt::Node* tableNode = world.CreateNode("TableArea", room);
        tableNode->SetPosition({-4, -1.25f, 0});
        auto* box = tableNode->AddComponent<rt::BoxCollider>();
        box->SetSize({3, 0.5f});
        for (int i = 0; i < 3; ++i)
            world.CreateNode("P" + std::to_string(i), tableNode)->SetLocalPosition({i - 1.0f, 0, 0});
        table = tableNode->AddComponent<PlacingObjectData>();
        table->isAutoGet = true;

        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(nearby))));
        for (int i = 0; i < count; ++i) {
            // The cluster: a grid of unit boxes 0.9 apart, each touching its neighbours. The rest: far
            // to the right, in rows that do not touch.
            rt::Vec3 at = i < nearby ? rt::Vec3{0.9f * static_cast<float>(i % side),
                                                0.9f * static_cast<float>(i / side), 0}
                                     : rt::Vec3{1000.0f + 3.0f * static_cast<float>(i % 100),
                                                3.0f * static_cast<float>(i / 100), 0};
            rt::Node* n = world.CreateNode("Cup" + std::to_string(i), room);
            n->SetPosition(at);
            auto* s = n->AddComponent<rt::SpriteRenderer>();
            s->picture = cupPicture;
            s->sortingOrder = i % 7;
            n->AddComponent<rt::BoxCollider>()->SetSize({1, 1});
            auto* it = n->AddComponent<Interactable>();
            it->arrayOfAreasToCollideWith = {box};
            items.push_back(it);
        }

        bench::AddDragObjects(world);

        // The object that is dropped: a cup that was lifted and let go over the table.
        rt::Node* n = world.CreateNode("Dropped");
        n->AddComponent<rt::SpriteRenderer>()->picture = cupPicture;
        n->AddComponent<rt::BoxCollider>()->SetSize({1, 1});
        dropped = n->AddComponent<Interactable>();
        dropped->arrayOfAreasToCollideWith = {box};
        world.ResumeWaking();
        world.Frame(1.0 / 60);
        ItemMover::stop = false;
    }
    ~Scene() { rt::StaticsRegistry::ResetAll(); }
};

void BM_DropOntoAPoint(benchmark::State& state) {
    rt::LogCapture quiet;
    Scene scene(static_cast<int>(state.range(0)), 0);
    rt::Node& cup = scene.dropped->GetNode();
    auto& tweens = rt::TweenService::Of(scene.world);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        cup.SetParent(nullptr);
        cup.SetPosition({-4.2f, -1.2f, 0});
        scene.dropped->InteractedWith();
        benchmark::DoNotOptimize(cup.Parent());
        // Undo the snap for the next round: kill its move and let the pool take the record back.
        rt::Tween::KillAll(cup);
        tweens.Update();
    }
    state.counters["allocs/drop"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetLabel("snap onto the nearest free point, undo included");
}
BENCHMARK(BM_DropOntoAPoint)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Let go over nothing but the floor line: the rays down find it and the cup falls onto it.
void BM_DropOntoTheFloor(benchmark::State& state) {
    rt::LogCapture quiet;
    Scene scene(static_cast<int>(state.range(0)), 0);
    rt::Node& cup = scene.dropped->GetNode();
    auto& tweens = rt::TweenService::Of(scene.world);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        cup.SetParent(nullptr);
        cup.SetPosition({6.0f, 1.0f, 0});
        scene.dropped->InteractedWith();
        benchmark::DoNotOptimize(cup.Parent());
        rt::Tween::KillAll(cup);
        tweens.Update();
        ItemMover::stop = false;
    }
    state.counters["allocs/drop"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetLabel("fall onto the floor line below, undo included");
}
BENCHMARK(BM_DropOntoTheFloor)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WorldSortOfAGroup(benchmark::State& state) {
    rt::LogCapture quiet;
    const int group = static_cast<int>(state.range(1));
    Scene scene(static_cast<int>(state.range(0)), group);
    Interactable* corner = scene.items.front();
    for (auto _ : state) corner->ChangeMySortingOrderAccordingToWorld();
    state.counters["group"] = group;
    state.counters["last order"] = scene.items[static_cast<size_t>(group - 1)]->GetHighestSortingOrder();
}
BENCHMARK(BM_WorldSortOfAGroup)->Args({10000, 500})->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
    rt::LogCapture quiet;
    Scene scene(static_cast<int>(state.range(0)), 0);
    for (int i = 0; i < 10; ++i) scene.world.Frame(1.0 / 60);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) scene.world.Frame(1.0 / 60);
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
