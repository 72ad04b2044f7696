#include "runtime/data/scene_dumper.hpp"

#include <fstream>
#include <map>

#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_service.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace rt {
namespace {

// Sections are part of the program's set-up (like the component registry), not game state, so they
// are kept apart from the resettable class statics.
std::map<std::string, SceneDumper::Section>& Sections() {
    // Built on first use, so a section can be added while other static objects are still being set
    // up.
    static std::map<std::string, SceneDumper::Section> s;
    return s;
}

Json Vec(Vec3 v) {
    return Json::array({Codecs::EncodeFloat(v.x), Codecs::EncodeFloat(v.y), Codecs::EncodeFloat(v.z)});
}

void DumpTree(const World& world, const Node& n, Json& out) {
    Json o = Json::object();
    o["path"] = n.Path();
    o["parent"] = n.Parent() ? Json(n.Parent()->Path()) : Json();
    o["active"] = n.ActiveSelf();
    o["activeInHierarchy"] = n.ActiveInHierarchy();
    o["persistent"] = world.IsPersistent(&n);
    o["position"] = Vec(n.Position());
    o["scale"] = Vec(n.LossyScale());
    Json kinds = Json::array();
    for (size_t i = 0; i < n.ComponentCount(); ++i)
        if (Component* c = n.ComponentAt(i); c && !c->IsBeingDestroyed()) kinds.push_back(c->KindName());
    o["components"] = std::move(kinds);
    if (const SpriteRenderer* s = n.GetComponent<SpriteRenderer>()) {
        o["sortingLayer"] = s->sortingLayerName;
        o["sortingOrder"] = s->sortingOrder;
        const Bounds b = s->Bounds();
        o["drawn"] = b.empty ? Json()
                             : Json::array({Codecs::EncodeFloat(b.min.x), Codecs::EncodeFloat(b.min.y),
                                            Codecs::EncodeFloat(b.max.x), Codecs::EncodeFloat(b.max.y)});
    }
    if (const Animator* a = n.GetComponent<Animator>()) o["animationState"] = a->CurrentState();
    // What a finger can hit: the collider's world box, and a UI rectangle's place on the screen.
    if (const Collider* c = n.GetComponent<Collider>()) {
        const Bounds b = c->Bounds();
        o["bounds"] = b.empty ? Json()
                              : Json::array({Codecs::EncodeFloat(b.min.x), Codecs::EncodeFloat(b.min.y),
                                             Codecs::EncodeFloat(b.max.x), Codecs::EncodeFloat(b.max.y)});
    }
    if (const UiRect* r = n.GetComponent<UiRect>(); r && n.ActiveInHierarchy()) {
        const Rect sr = r->ScreenRect();
        o["screenRect"] = Json::array({Codecs::EncodeFloat(sr.x), Codecs::EncodeFloat(sr.y),
                                       Codecs::EncodeFloat(sr.w), Codecs::EncodeFloat(sr.h)});
    }
    out.push_back(std::move(o));
    for (size_t i = 0; i < n.ChildCount(); ++i)
        if (const Node* ch = n.Child(i); ch && !ch->IsBeingDestroyed()) DumpTree(world, *ch, out);
}

}  // namespace

void SceneDumper::AddSection(const std::string& name, Section section) {
    Sections()[name] = std::move(section);
}

void SceneDumper::RemoveSection(const std::string& name) {
    Sections().erase(name);
}

Json SceneDumper::Dump(const World& world) {
    Json d = Json::object();
    const SceneManager* scenes = SceneManager::Find(world);
    d["scene"] = {{"name", scenes ? scenes->ActiveSceneName() : std::string()},
                  {"index", scenes ? scenes->ActiveSceneIndex() : -1}};
    d["timeScale"] = Codecs::EncodeFloat(world.TimeScale());
    d["frame"] = world.GetTime().frameCount;
    d["time"] = world.GetTime().time;
    World& w = const_cast<World&>(world);  // Camera::Main only looks
    const Camera* cam = Camera::Main(w);
    Vec2 screen{0, 0};
    if (cam)
        screen = cam->ScreenSize();
    else if (const Renderer* r = world.FindService<Renderer>())
        screen = r->ScreenSize();
    d["screen"] = Json::array({Codecs::EncodeFloat(screen.x), Codecs::EncodeFloat(screen.y)});
    if (cam)
        d["camera"] = {{"path", cam->GetNode().Path()},
                       {"position", Vec(cam->GetNode().Position())},
                       {"orthographicSize", Codecs::EncodeFloat(cam->orthographicSize)}};
    else
        d["camera"] = nullptr;
    Json objects = Json::array();
    for (auto* roots : {&world.SceneRoots(), &world.PersistentRoots()})
        for (const auto& r : *roots)
            if (!r->IsBeingDestroyed()) DumpTree(world, *r, objects);
    d["objects"] = std::move(objects);
    if (const AudioService* audio = AudioService::Find(world)) {
        Json sounds = Json::object();
        for (const auto& [path, count] : audio->PlayCounts()) sounds[path] = count;
        d["sounds"] = std::move(sounds);
    }
    for (const auto& [name, section] : Sections()) {
        try {
            d[name] = section(world);
        } catch (const std::exception& e) {
            d[name] = nullptr;
            Log::Error("dump section '" + name + "' threw: " + e.what());
        }
    }
    return d;
}

// The world is dumped only if the file opened, and an existing file is emptied first.
bool SceneDumper::WriteFile(const World& world, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << Dump(world).dump(2) << "\n";
    if (!out) {
        Log::Error("could not write the dump file '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace rt
