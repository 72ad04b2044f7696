// A character let go with something in each hand, among 1,000 interactables: the character drop finds
// the seat under it, snaps the character onto the seat's point, plays the seat's pose and switches its
// hands off; on a seat that asks for it the character first lets go of both items, and each item runs
// a drop of its own. Goal: under 100 us a drop. Allocations per drop are printed beside the times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/character_manager.hpp"
#include "game/characters/characters_registration.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/core_registration.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/interaction_registration.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/app/install_runtime.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/tween/tween_service.hpp"
#include "scene/allocation_counter.hpp"
#include "support/drag_room.hpp"

namespace {

using namespace game;

std::shared_ptr<rt::AnimationClip> Clip(const std::string& name) {
    auto c = std::make_shared<rt::AnimationClip>();
    c->name = name;
    c->length = 0.3f;
    return c;
}

/// A play scene without a window: a floor line, a chair and a stool that lets go of what hands hold,
/// 1,000 cups standing far away, and Mia (a character in parts, as the rooms draw them) holding a book
/// in her left hand and a cup in her right.
struct Scene {
    rt::World world;
    PlacingObjectData* chair = nullptr;
    PlacingObjectData* stool = nullptr;
    CharacterManager* mia = nullptr;
    std::vector<Interactable*> held;
    std::shared_ptr<rt::Picture> picture = rt::Picture::FromMemory(
        "part.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"></svg>");

    rt::SpriteRenderer* Sprite(rt::Node* n, int order) {
        auto* s = n->AddComponent<rt::SpriteRenderer>();
        s->picture = picture;
        s->sortingOrder = order;
        return s;
    }

    PlacingObjectData* Area(const std::string& name, rt::Node* parent, rt::Vec3 at, rt::Vec2 size) {
        rt::Node* n = world.CreateNode(name, parent);
        n->SetPosition(at);
        auto* box = n->AddComponent<rt::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        world.CreateNode("Point", n);
        auto* area = n->AddComponent<PlacingObjectData>();
        area->isAutoGet = true;
        return area;
    }

    Scene() {
        rt::StaticsRegistry::ResetAll();
        RegisterCoreComponents();
        RegisterInteractionComponents();
        RegisterCharacterComponents();
        rt::Node* room = bench::MakeDragRoom(world);

        chair = Area("Chair", room, {4, -2, 0}, {1.8f, 1.6f});
        chair->clipToPlay = Clip("Sit");
        stool = Area("Stool", room, {-4, -2, 0}, {1.8f, 1.6f});
        stool->clipToPlay = Clip("Sit");
        stool->ResetHandItemsOnPlace = true;

        for (int i = 0; i < 1000; ++i) {
            rt::Node* n = world.CreateNode("Cup" + std::to_string(i), room);
            n->SetPosition(
                {1000.0f + 3.0f * static_cast<float>(i % 100), 3.0f * static_cast<float>(i / 100), 0});
            Sprite(n, i % 7);
            n->AddComponent<rt::BoxCollider>()->SetSize({1, 1});
            n->AddComponent<Interactable>()->arrayOfAreasToCollideWith = {
                chair->GetNode().GetComponent<rt::Collider>()};
        }

        // Mia: body, head, face, two arms with hands, two legs with shoes, dresses and shoes to wear.
        rt::Node* m = world.CreateNode("Mia", room);
        m->SetTag("Character");
        auto* box = m->AddComponent<rt::BoxCollider>();
        box->SetSize({1.6f, 3});
        box->SetOffset({0, 1.5f});
        m->AddComponent<rt::Animator>()->clips = {Clip("Stand"), Clip("Sit"), Clip("Lie"), Clip("Held")};
        rt::Node* body = world.CreateNode("Body", m);
        body->SetLocalPosition({0, 1.06f, 0});
        Sprite(body, 9);
        rt::Node* head = world.CreateNode("Head", body);
        Sprite(head, 12);
        for (const char* face : {"Smile", "Sad", "Surprize", "Normal"})
            Sprite(world.CreateNode(face, head), 13);
        mia = m->AddComponent<CharacterManager>();
        mia->isInCharacterBar = false;
        for (int i = 0; i < 4; ++i) {
            rt::Node* d = world.CreateNode("Dress" + std::to_string(i), body);
            Sprite(d, 10);
            Sprite(world.CreateNode("Skirt", d), 11);
            d->SetActive(i == 0);
            mia->arrayOfDress.emplace_back(d);
        }
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? 0.36f : -0.36f;
            rt::Node* leg = world.CreateNode(side == 0 ? "LegL" : "LegR", body);
            leg->SetLocalPosition({x * 0.4f, 0.05f, 0});
            Sprite(leg, 5);
            rt::Node* shin = world.CreateNode("Shin", leg);
            Sprite(shin, 6);
            rt::Node* arm = world.CreateNode(side == 0 ? "ArmL" : "ArmR", body);
            arm->SetLocalPosition({x, 0.72f, 0});
            Sprite(arm, 2);
            rt::Node* forearm = world.CreateNode("Forearm", arm);
            forearm->SetLocalPosition({0, -0.46f, 0});
            Sprite(forearm, 3);
            Sprite(world.CreateNode("Hand", forearm), 4);
            PlacingObjectData* hand =
                Area(side == 0 ? "PlacingObjectForLeftHand" : "PlacingObjectForRightHand", forearm,
                     forearm->Position() + rt::Vec3{0, -0.5f, 0}, {0.9f, 1});
            hand->objectForReference_SP = head->GetComponent<rt::SpriteRenderer>();
            mia->arrayOfHands[static_cast<size_t>(side)] = &hand->GetNode();
            // What the hand holds: a book, a cup; each may stand on the floor or the chair.
            rt::Node* item = world.CreateNode(side == 0 ? "Book" : "HeldCup", hand->GetNode().Child(0));
            Sprite(item, 4);
            item->AddComponent<rt::BoxCollider>()->SetSize({0.6f, 0.6f});
            auto* it = item->AddComponent<Interactable>();
            it->ChildOfPAO = true;
            it->arrayOfAreasToCollideWith = {chair->GetNode().GetComponent<rt::Collider>()};
            held.push_back(it);
        }
        for (int i = 0; i < 3; ++i) {
            rt::Node* s = world.CreateNode("Shoes" + std::to_string(i), m);
            for (const char* foot : {"L", "R"}) Sprite(world.CreateNode(std::string("Shoe") + foot, s), 7);
            s->SetActive(i == 0);
            mia->arrayOfShoes.emplace_back(s);
        }
        mia->arrayOfAreasToCollideWith = {chair->GetNode().GetComponent<rt::Collider>(),
                                          stool->GetNode().GetComponent<rt::Collider>()};

        bench::AddDragObjects(world);
        world.ResumeWaking();
        world.Frame(1.0 / 60);
        ItemMover::stop = false;
    }
    ~Scene() { rt::StaticsRegistry::ResetAll(); }

    /// Mia back in the room above `seat`, both items in her hands again, every tween of the last drop
    /// stopped and its records back in the pool.
    void Undo(const PlacingObjectData& seat) {
        rt::Node& m = mia->GetNode();
        rt::Tween::KillAll(m);
        m.SetParent(nullptr);
        m.SetPosition(seat.GetNode().Position() + rt::Vec3{0.1f, 0.05f, 0});
        mia->ChildOfPAO = false;
        for (size_t side = 0; side < held.size(); ++side) {
            rt::Node& item = held[side]->GetNode();
            rt::Tween::KillAll(item);
            item.SetParent(mia->arrayOfHands[side]->Child(0));
            item.SetLocalPosition({});
            held[side]->ChildOfPAO = true;
        }
        rt::TweenService::Of(world).Update();
        ItemMover::stop = false;
    }
};

void TimeDrop(benchmark::State& state, bool letsGo) {
    rt::LogCapture quiet;
    Scene scene;
    const PlacingObjectData& seat = letsGo ? *scene.stool : *scene.chair;
    scene.Undo(seat);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        scene.mia->InteractedWith();
        benchmark::DoNotOptimize(scene.mia->GetNode().Parent());
        state.PauseTiming();
        if (scene.mia->GetNode().Parent() != seat.GetNode().Child(0) ||
            (scene.mia->HeldItem(0) == nullptr) != letsGo)
            state.SkipWithError("the drop did not end as it should");
        scene.Undo(seat);
        state.ResumeTiming();
    }
    state.counters["allocs/drop"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_CharacterDropOntoAChairHoldingTwoItems(benchmark::State& state) {
    TimeDrop(state, false);
    state.SetLabel("1,000 interactables; both items stay in her hands");
}
BENCHMARK(BM_CharacterDropOntoAChairHoldingTwoItems)->Unit(benchmark::kMicrosecond);

void BM_CharacterDropOntoAStoolThatLetsGoOfTwoItems(benchmark::State& state) {
    TimeDrop(state, true);
    state.SetLabel("1,000 interactables; both items dropped by their own drops");
}
BENCHMARK(BM_CharacterDropOntoAStoolThatLetsGoOfTwoItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
