#pragma once
// PropsDump: the "Props" section of every `play --dump`, so end-to-end runs can see the house's state:
// each locker, curtain, cell gate, door, switch and state changer of the scene, in scene order, under
// its kind's name, as the component's own DumpState() describes it. Things inside a prop are listed
// with their isAllowToDrag, so a run can check that nothing behind a closed door can be lifted.
//
// A kind joins the section with one line, Add<Kind>(), which the props registration makes for every
// kind that has a DumpState().
#include <functional>
#include <string>
#include <vector>

#include "runtime/data/codecs.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace rt {
class Collider;
}

namespace game {

class PropsDump {
  public:
    using Collect = std::function<rt::Json(const rt::World&)>;

    /// Lists every T of the world (active or not) by its DumpState().
    template <class T>
    static void Add() {
        AddKind(T::kKindName, [](const rt::World& world) {
            rt::Json all = rt::Json::array();
            auto visit = [&all](const std::vector<std::unique_ptr<rt::Node>>& roots) {
                for (const auto& root : roots)
                    for (const T* c : root->GetComponentsInChildren<T>(true)) all.push_back(c->DumpState());
            };
            visit(world.SceneRoots());
            visit(world.PersistentRoots());
            return all;
        });
    }
    /// Adds the section to the scene dumper (once is enough; again does no harm).
    static void Install();
    static rt::Json Section(const rt::World& world);

    /// The areas of a prop with their collider, their object and the things inside them:
    /// [{"path", "colliderEnabled", "active", "things": [{"path", "isAllowToDrag"}]}].
    static rt::Json Areas(const std::vector<rt::Handle<rt::Collider>>& areas);
    /// A node's path, or null.
    static rt::Json PathOf(const rt::Node* node);

  private:
    static void AddKind(std::string kind, Collect collect);
};

}  // namespace game
