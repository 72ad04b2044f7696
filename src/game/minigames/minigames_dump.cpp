#include "game/minigames/minigames_dump.hpp"

#include "game/minigames/for_collision.hpp"
#include "game/minigames/for_drag.hpp"
#include "game/minigames/hint.hpp"
#include "game/minigames/minigames1.hpp"
#include "game/minigames/minigames2.hpp"
#include "game/minigames/minigames3.hpp"
#include "game/minigames/minigames4.hpp"
#include "game/minigames/partiswitch.hpp"
#include "game/minigames/scene_button.hpp"
#include "runtime/data/scene_dumper.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {
namespace {

template <class T>
std::vector<T*> All(const rt::World& world) {
    std::vector<T*> out;
    for (const auto* roots : {&world.SceneRoots(), &world.PersistentRoots()})
        for (const auto& r : *roots) r->GetComponentsInChildren(out, true);
    return out;
}

rt::Json Vec(rt::Vec3 v) {
    return rt::Json::array({v.x, v.y, v.z});
}

const char* KindName(ForDrag::Kind k) {
    switch (k) {
        case ForDrag::Kind::Blocks:
            return "isblocks";
        case ForDrag::Kind::ABlock:
            return "isablock";
        case ForDrag::Kind::Nails:
            return "isnails";
        case ForDrag::Kind::Crew:
            return "iscrew";
        case ForDrag::Kind::Glue:
            return "isglue";
        case ForDrag::Kind::Paint:
            return "ispaint";
        case ForDrag::Kind::Glue2:
            return "isglue2";
        case ForDrag::Kind::Glass:
            return "isglass";
        case ForDrag::Kind::Clean:
            return "isclean";
        case ForDrag::Kind::Ponge:
            return "isponge";
        case ForDrag::Kind::None:
            break;
    }
    return "none";
}

rt::Json Counters(MiniGameController* c) {
    if (auto* m = dynamic_cast<minigames1*>(c))
        return {{"nailcount", m->nailcount}, {"isremoved", m->isremoved}, {"countChild", m->countChild}};
    if (auto* m = dynamic_cast<minigames2*>(c)) return {{"count", m->count}};
    if (auto* m = dynamic_cast<minigames4*>(c))
        return {{"isRemove", m->isRemove},
                {"current", m->current},
                {"target", m->target},
                {"counter", m->counter}};
    return rt::Json::object();
}

}  // namespace

void MiniGamesDump::Install() {
    rt::SceneDumper::AddSection("MiniGames", &MiniGamesDump::Section);
}

rt::Json MiniGamesDump::Section(const rt::World& world) {
    rt::Json out;
    MiniGameController* running = MiniGameController::Running();
    out["running"] = running ? rt::Json{{"controller", running->GetNode().Path()},
                                        {"kind", running->KindName()},
                                        {"stage", running->RunningStage()}}
                             : rt::Json();

    rt::Json controllers = rt::Json::array();
    for (MiniGameController* c : All<MiniGameController>(world))
        controllers.push_back({{"path", c->GetNode().Path()},
                               {"kind", c->KindName()},
                               {"runningStage", c->RunningStage()},
                               {"done", rt::Json::array({c->StageDone(1), c->StageDone(2)})},
                               {"counters", Counters(c)}});
    out["controllers"] = controllers;

    rt::Json tools = rt::Json::array();
    for (ForDrag* t : All<ForDrag>(world)) {
        const auto* s = t->GetNode().GetComponent<rt::SpriteRenderer>();
        tools.push_back({{"path", t->GetNode().Path()},
                         {"kind", KindName(t->KindOf())},
                         {"placed", t->placed},
                         {"held", t->IsHeld()},
                         {"home", Vec(t->pos)},
                         {"localPosition", Vec(t->GetNode().LocalPosition())},
                         {"sortingLayer", s ? rt::Json(s->sortingLayerName) : rt::Json()}});
    }
    out["tools"] = tools;

    rt::Json spots = rt::Json::array();
    for (forCollision* s : All<forCollision>(world))
        spots.push_back({{"path", s->GetNode().Path()},
                         {"on", s->on},
                         {"off", s->off},
                         {"opacity", s->Opacity()},
                         {"ownsSound", s->OwnsSound()}});
    out["spots"] = spots;

    rt::Json switches = rt::Json::array();
    for (partiswitch* p : All<partiswitch>(world)) {
        const rt::Node* e = p->parti.Get();
        switches.push_back(
            {{"path", p->GetNode().Path()}, {"t", p->t}, {"effectShown", e && e->ActiveInHierarchy()}});
    }
    out["switches"] = switches;

    rt::Json buttons = rt::Json::array();
    for (SceneButton* b : All<SceneButton>(world))
        buttons.push_back({{"path", b->GetNode().Path()}, {"taps", b->Taps()}});
    out["sceneButtons"] = buttons;

    rt::Json hints = rt::Json::array();
    for (const Hint::Shown& h : Hint::Record())
        hints.push_back({{"path", h.path},
                         {"shown", h.shown},
                         {"hidden", h.hidden < 0 ? rt::Json() : rt::Json(h.hidden)}});
    out["hints"] = hints;
    return out;
}

}  // namespace game
