#pragma once
// RoomKeys: the names a save file gives the room's objects. A thing is named by where the scene puts
// it, its path when the room was loaded ("Kitchen/Fridge/TopShelf/P0/Milk"), not where it is now: the
// milk keeps its name wherever the child carries it, and the same name finds it again in tomorrow's
// fresh copy of the room. Siblings that share a name are told apart by their place among the
// namesakes ("Shelf/Cup", "Shelf/Cup#2").
//
// Built once per room load, before anything moves: a table from node to name and one from name to
// node, the names in one block of text. Nodes made later (copies of templates) have no name.
// Look-ups do not allocate.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

    /// The node's name, or none when it has none (made after the room was loaded, or gone).
    std::optional<std::string_view> KeyOf(const rt::Node* node) const;
    /// The live node with this name, or null.
    rt::Node* NodeOf(std::string_view key) const;
    /// Every named node, in scene order (depth first), with its name.
    struct Entry {
        rt::Handle<rt::Node> node;
        std::string_view key;  // in the keys' own text, as long as they are not built again
    };
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    /// Where a name's search in byKey_ starts.
    size_t Place(std::string_view key) const;

    std::string text_;  // every name, one after the other
    std::vector<Entry> entries_;
    // By the node's slot: the entry's number + 1, or 0. The entry's own id is compared too, so a
    // node made in a reused slot has no name.
    std::vector<uint32_t> bySlot_;
    // By the name: a table of entry numbers + 1 (0 for none), found from the name's hash onwards, with
    // at least twice the room's names of places, so a room's names are tabled and let go at once.
    std::vector<uint32_t> byKey_;
};

}  // namespace game
