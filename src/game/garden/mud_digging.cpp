#include "game/garden/mud_digging.hpp"

#include <algorithm>

#include "game/garden/flower_stages.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {

constexpr float kGrowthPerSecond = 0.1f;

void SetOpen(rt::BoxCollider* area, bool open) {
    if (area && area->Enabled() != open) area->SetEnabled(open);
}

void SetShown(rt::Node* look, bool shown) {
    if (look && look->ActiveSelf() != shown) look->SetActive(shown);
}

bool HoldsTool(const rt::BoxCollider* area) {
    return area && area->GetNode().GetComponentInChildren<Interactable>(true) != nullptr;
}

}  // namespace

const char* StageName(MudDigging::Stage s) {
    switch (s) {
        case MudDigging::Stage::Untouched:
            return "untouched";
        case MudDigging::Stage::Dug:
            return "dug";
        case MudDigging::Stage::Seeded:
            return "seeded";
        case MudDigging::Stage::Ready:
            return "ready";
    }
    return "?";
}

MudDigging::Stage MudDigging::CurrentStage() const {
    if (isReady) return Stage::Ready;
    if (isSeeded) return Stage::Seeded;
    if (isDigged) return Stage::Dug;
    return Stage::Untouched;
}

bool MudDigging::IsBusy() const {
    return HoldsTool(DigArea.Get()) || HoldsTool(SeedArea.Get()) || HoldsTool(AfterDigArea.Get());
}

std::shared_ptr<rt::Picture> MudDigging::FlowerPictureFor(int numberOfBag) const {
    if (numberOfBag < 0 || static_cast<size_t>(numberOfBag) >= FlowerImage.size()) return nullptr;
    return FlowerImage[static_cast<size_t>(numberOfBag)];
}

float MudDigging::Growth() const {
    const rt::Node* f = Flower.Get();
    return f ? f->LocalScale().x : 0.0f;
}

int MudDigging::SownBag() const {
    const rt::Node* f = Flower.Get();
    const auto* sprite = f ? f->GetComponent<rt::SpriteRenderer>() : nullptr;
    if (!sprite || !sprite->picture) return -1;
    for (size_t i = 0; i < FlowerImage.size(); ++i)
        if (FlowerImage[i] == sprite->picture) return static_cast<int>(i);
    return -1;
}

void MudDigging::ShowAtOnce(Stage stage, int numberOfBag, float growth) {
    isDigged = stage != Stage::Untouched;
    isSeeded = stage == Stage::Seeded || stage == Stage::Ready;
    isReady = stage == Stage::Ready;
    if (rt::Node* f = Flower.Get()) {
        if (auto* sprite = f->GetComponent<rt::SpriteRenderer>())
            sprite->picture = isSeeded ? FlowerPictureFor(numberOfBag) : nullptr;
        const float g = isReady ? std::clamp(growth, 0.0f, 1.0f) : 0.0f;
        f->SetLocalScale({g, g, 1});
        if (auto* stages = f->GetComponent<FlowerStages>()) stages->ShowAtOnce();
    }
    KeepToStage();
}

void MudDigging::ShowLook(size_t childIndex, bool shown) {
    SetShown(GetNode().Child(childIndex), shown);
}

void MudDigging::FlowerGrowing() {
    if (!isReady) return;
    rt::Node* flower = Flower.Get();
    if (!flower) return;
    const rt::Vec3 s = flower->LocalScale();
    if (s.x >= 1) return;
    const float step = kGrowthPerSecond * DeltaTime();
    flower->SetLocalScale({s.x + step, s.y + step, 1});
}

void MudDigging::LetGo(Interactable& tool) {
    OpenAreas(false, false, false);
    // Dropped as a released object is: a root at the spot where its motion ended, no longer inside an
    // area, so that depth sorting takes it in among its new neighbours.
    tool.GetNode().SetParent(nullptr);
    tool.ChildOfPAO = false;
    tool.isAllowToDrag = true;
    tool.InteractedWith();
    KeepToStage();
}

void MudDigging::OpenAreas(bool dig, bool seed, bool afterDig) {
    SetOpen(DigArea.Get(), dig);
    SetOpen(SeedArea.Get(), seed);
    SetOpen(AfterDigArea.Get(), afterDig);
}

void MudDigging::KeepToStage() {
    if (IsBusy()) {
        // The tool at work plays the looks; nobody else may land here meanwhile.
        OpenAreas(false, false, false);
        return;
    }
    const Stage s = CurrentStage();
    OpenAreas(s == Stage::Untouched, s == Stage::Dug, s == Stage::Seeded);
    ShowLook(kCoveredLook, s == Stage::Ready);
    ShowLook(kUndugLook, s == Stage::Untouched);
    ShowLook(kDugLook, s == Stage::Dug || s == Stage::Seeded);
    SetShown(seedsLook.Get(), s == Stage::Seeded);
}

void MudDigging::Start() {
    // Tools know a patch by the topmost ancestor of where they landed.
    if (GetNode().Parent())
        rt::Log::Warning(
            Component::Describe() +
            ": a mud patch must be a root object of the scene; tools dropped on it will not find it");
    KeepToStage();
}

void MudDigging::Update() {
    KeepToStage();
}

void MudDigging::Describe(rt::KindBuilder<MudDigging>& k) {
    k.Field("isDigged", &MudDigging::isDigged)
        .Field("isSeeded", &MudDigging::isSeeded)
        .Field("isReady", &MudDigging::isReady)
        .Field("DigArea", &MudDigging::DigArea)
        .Field("SeedArea", &MudDigging::SeedArea)
        .Field("AfterDigArea", &MudDigging::AfterDigArea)
        .Field("Flower", &MudDigging::Flower)
        .Field("FlowerImage", &MudDigging::FlowerImage)
        .Field("seedsLook", &MudDigging::seedsLook)
        .Method("FlowerGrowing", &MudDigging::FlowerGrowing);
}

}  // namespace game
