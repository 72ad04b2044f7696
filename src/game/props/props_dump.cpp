#include "game/props/props_dump.hpp"

#include <map>

#include "game/interaction/interactable.hpp"
#include "game/props/area_lock.hpp"
#include "runtime/data/scene_dumper.hpp"
#include "runtime/physics/collider.hpp"

namespace game {

namespace {
// The kinds in the section, by name (so the section lists them in name order). Filled by the
// registration at start-up, read by dumps: registration data, not game state.
std::map<std::string, PropsDump::Collect>& Kinds() {
    static std::map<std::string, PropsDump::Collect> kinds;
    return kinds;
}
}  // namespace

void PropsDump::AddKind(std::string kind, Collect collect) {
    Kinds()[std::move(kind)] = std::move(collect);
}

void PropsDump::Install() {
    rt::SceneDumper::AddSection("Props", &PropsDump::Section);
}

rt::Json PropsDump::Section(const rt::World& world) {
    rt::Json out = rt::Json::object();
    for (const auto& [kind, collect] : Kinds()) {
        rt::Json all = collect(world);
        if (!all.empty()) out[kind] = std::move(all);
    }
    return out;
}

rt::Json PropsDump::PathOf(const rt::Node* node) {
    return node ? rt::Json(node->Path()) : rt::Json();
}

rt::Json PropsDump::Areas(const std::vector<rt::Handle<rt::Collider>>& areas) {
    rt::Json out = rt::Json::array();
    for (const auto& h : areas) {
        const rt::Collider* c = h.Get();
        if (!c) {
            out.push_back(rt::Json());
            continue;
        }
        rt::Json things = rt::Json::array();
        for (const Interactable* item : AreaLock::Contents(c))
            things.push_back({{"path", item->GetNode().Path()}, {"isAllowToDrag", item->isAllowToDrag}});
        out.push_back({{"path", c->GetNode().Path()},
                       {"colliderEnabled", c->Enabled()},
                       {"active", c->GetNode().ActiveInHierarchy()},
                       {"things", std::move(things)}});
    }
    return out;
}

}  // namespace game
