#include "game/garden/garden_dump.hpp"

#include <vector>

#include "game/garden/collision_for_water.hpp"
#include "game/garden/flower_stages.hpp"
#include "game/garden/mud_digging.hpp"
#include "game/garden/seed_bag.hpp"
#include "game/garden/shoval_collision.hpp"
#include "game/garden/water_can.hpp"
#include "game/garden/water_can_fill.hpp"
#include "game/interaction/interactable.hpp"
#include "runtime/data/scene_dumper.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {

template <class T>
std::vector<T*> AllOf(const rt::World& world) {
    std::vector<T*> out;
    for (const auto& root : world.SceneRoots()) root->GetComponentsInChildren(out, true);
    return out;
}

/// A picture as scene data names it: its path under the assets folder.
rt::Json PictureName(const std::shared_ptr<rt::Picture>& picture) {
    if (!picture) return rt::Json();
    const std::string& path = picture->Path();
    const std::string root = rt::PictureCache::Root() + "/";
    return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
}

rt::Json PathOf(const rt::Node* n) {
    return n ? rt::Json(n->Path()) : rt::Json();
}

const char* OpenArea(const MudDigging& m) {
    auto open = [](const rt::Handle<rt::BoxCollider>& h) { return h.Get() && h->Enabled(); };
    if (open(m.DigArea)) return "DigArea";
    if (open(m.SeedArea)) return "SeedArea";
    if (open(m.AfterDigArea)) return "AfterDigArea";
    return "none";
}

rt::Json Looks(const MudDigging& m) {
    auto active = [&](size_t i) {
        const rt::Node* look = m.GetNode().Child(i);
        return look && look->ActiveSelf();
    };
    return {{"covered", active(MudDigging::kCoveredLook)},
            {"undug", active(MudDigging::kUndugLook)},
            {"dug", active(MudDigging::kDugLook)}};
}

rt::Json Flower(const MudDigging& m) {
    const rt::Node* f = m.Flower.Get();
    if (!f) return rt::Json();
    rt::Json out{{"path", f->Path()}, {"growth", m.Growth()}};
    const auto* sprite = f->GetComponent<rt::SpriteRenderer>();
    out["picture"] = sprite ? PictureName(sprite->picture) : rt::Json();
    const auto* steps = f->GetComponent<FlowerStages>();
    out["step"] = steps ? rt::Json(steps->ShownStep()) : rt::Json();
    return out;
}

rt::Json Tool(const Interactable* tool, const char* kind) {
    if (!tool) return rt::Json();
    return {{"path", tool->GetNode().Path()},
            {"kind", kind},
            {"isAllowToDrag", tool->isAllowToDrag},
            {"parent", PathOf(tool->GetNode().Parent())}};
}

}  // namespace

void GardenDump::Install() {
    rt::SceneDumper::AddSection("Garden", &GardenDump::Section);
}

rt::Json GardenDump::Section(const rt::World& world) {
    rt::Json patches = rt::Json::array();
    for (const MudDigging* m : AllOf<MudDigging>(world))
        patches.push_back({{"path", m->GetNode().Path()},
                           {"stage", StageName(m->CurrentStage())},
                           {"isDigged", m->isDigged},
                           {"isSeeded", m->isSeeded},
                           {"isReady", m->isReady},
                           {"busy", m->IsBusy()},
                           {"openArea", OpenArea(*m)},
                           {"looks", Looks(*m)},
                           {"flower", Flower(*m)}});
    rt::Json cans = rt::Json::array();
    for (const WaterCan* c : AllOf<WaterCan>(world))
        cans.push_back({{"path", c->GetNode().Path()},
                        {"level", c->WaterLevel()},
                        {"lower", c->LowerHeight()},
                        {"upper", c->UpperHeight()},
                        {"IsFilling", c->IsFilling},
                        {"IsEmpty", c->IsEmpty},
                        {"tilt", c->TiltAngle()},
                        {"upright", c->IsUpright()}});
    rt::Json taps = rt::Json::array();
    for (const WaterCanFill* t : AllOf<WaterCanFill>(world)) {
        const rt::Node* tap = t->TapToPress.Get();
        const rt::Node* water = tap ? tap->Child(0) : nullptr;
        const rt::Node* puddle = t->GroundSplash.Get();
        taps.push_back({{"path", t->GetNode().Path()},
                        {"isTurned", t->isTurned},
                        {"hasChild", t->hasChild},
                        {"fallingWater", water ? rt::Json(water->LocalScale().y) : rt::Json()},
                        {"fallingWaterShown", water && water->ActiveInHierarchy()},
                        {"puddle", puddle ? rt::Json(puddle->LocalScale().x) : rt::Json()}});
    }
    rt::Json tools = rt::Json::array();
    for (const ShovalCollision* s : AllOf<ShovalCollision>(world))
        tools.push_back(Tool(s->Shoval.Get(), "shovel"));
    for (const SeedBag* b : AllOf<SeedBag>(world)) {
        rt::Json t = Tool(b->Bag.Get(), "seeds");
        if (!t.is_null()) t["numberOfBag"] = b->numberOfBag;
        tools.push_back(t);
    }
    rt::Json streams = rt::Json::array();
    for (const CollisionForWater* w : AllOf<CollisionForWater>(world))
        streams.push_back({{"path", w->GetNode().Path()},
                           {"isTriggered", w->isTriggered},
                           {"patchesUnder", w->PatchesUnder()}});
    return {{"patches", patches}, {"cans", cans}, {"taps", taps}, {"tools", tools}, {"streams", streams}};
}

}  // namespace game
