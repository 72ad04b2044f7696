#pragma once
// RoomKeys: the names a save file gives the room's objects. A thing is named by where the scene puts
// it, its path when the room was loaded ("Kitchen/Fridge/TopShelf/P0/Milk"), not where it is now: the
// milk keeps its name wherever the child carries it, and the same name finds it again in tomorrow's
// fresh copy of the room. Siblings that share a name are told apart by their place among the
// namesakes ("Shelf/Cup", "Shelf/Cup#2").
//
// Built once per room load, before anything moves: a table from node to name and one from name to
// node. Nodes made later (copies of templates) have no name. Look-ups do not allocate.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/scene/object.hpp"

namespace rt {
class Node;
class World;
}  // namespace rt

namespace game {

class RoomKeys {
  public:
    /// Names every node of the world's scene roots, inactive ones included.
    void Build(const rt::World& world);
    void Clear();

    /// The node's name, or null when it has none (made after the room was loaded, or gone).
    const std::string* KeyOf(const rt::Node* node) const;
    /// The live node with this name, or null.
    rt::Node* NodeOf(std::string_view key) const;
    /// Every named node, in scene order (depth first), with its name.
    struct Entry {
        rt::Handle<rt::Node> node;
        std::string key;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    void Add(rt::Node& node, const std::string& parentKey);

    std::vector<Entry> entries_;
    // By the node's id (slot and generation), so a node made in a reused slot has no name.
    std::unordered_map<uint64_t, size_t> byId_;
    std::unordered_map<std::string_view, size_t> byKey_;
};

}  // namespace game
