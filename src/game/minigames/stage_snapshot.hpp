#pragma once
// StageSnapshot: how the objects of one mini-game stage looked when the scene started, so a finished
// stage can be played again from its beginning instead of from wherever its tools were left. For each
// object (the given roots and everything below them, each once) it keeps the parent and place among
// the siblings, the active flag, the local pose, which components are enabled, and what the stages
// change on them: sprite colour, layer and order, a tool's lock and home, a spot's phases, a button's
// interactable flag, a UI rectangle's anchored position, a particle switch's latch.
//
// Restore kills the objects' tweens first, then puts parents back before poses, so objects that a
// stage moved to another parent (the glue tube's cap) come home too.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/scene/object.hpp"

namespace rt {
class Node;
class Component;
}  // namespace rt

namespace game {

class StageSnapshot {
  public:
    /// Records `roots` and their subtrees (inactive ones included); null roots are skipped.
    void Take(const std::vector<rt::Node*>& roots);
    /// Puts every recorded object that still exists back as it was recorded.
    void Restore() const;
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }

  private:
    struct ComponentState {
        rt::Handle<rt::Component> component;
        bool enabled = true;
        // By kind; unused members stay at their defaults.
        rt::Color color;
        std::string layer;
        int order = 0;
        bool flagA = false, flagB = false;
        rt::Vec3 vecA, vecB;
    };
    struct Entry {
        rt::Handle<rt::Node> node;
        rt::Handle<rt::Node> parent;
        int sibling = 0;
        bool active = true;
        rt::Vec3 position, scale;
        rt::Quat rotation;
        std::vector<ComponentState> components;
    };
    void Record(rt::Node& node, std::set<uint64_t>& seen);
    static void Apply(const ComponentState& s);

    std::vector<Entry> entries_;
};

}  // namespace game
