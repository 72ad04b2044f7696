#include "game/saves/room_keys.hpp"

#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace game {

namespace {
uint64_t IdOf(const rt::Node* node) {
    const rt::ObjectId id = node->Id();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}
}  // namespace

void RoomKeys::Clear() {
    entries_.clear();
    byId_.clear();
    byKey_.clear();
}

void RoomKeys::Build(const rt::World& world) {
    Clear();
    // How often each name has come so far among one parent's children: counted for a whole level
    // before going down into it, so one table serves every level.
    std::unordered_map<std::string_view, int> seen;
    auto addLevel = [&](auto&& self, const rt::Node* parent, const std::string& parentKey) -> void {
        const size_t count = parent ? parent->ChildCount() : world.SceneRoots().size();
        auto at = [&](size_t i) { return parent ? parent->Child(i) : world.SceneRoots()[i].get(); };
        std::vector<std::string> keys;
        keys.reserve(count);
        seen.clear();
        for (size_t i = 0; i < count; ++i) {
            const std::string& name = at(i)->Name();
            const int n = ++seen[name];
            std::string key = parentKey.empty() ? name : parentKey + "/" + name;
            if (n > 1) key += "#" + std::to_string(n);
            keys.push_back(std::move(key));
        }
        // Depth first, as the scene lists them: each node, then everything under it.
        for (size_t i = 0; i < count; ++i) {
            rt::Node* n = at(i);
            byId_.emplace(IdOf(n), entries_.size());
            entries_.push_back(Entry{n, keys[i]});
            self(self, n, keys[i]);
        }
    };
    addLevel(addLevel, nullptr, std::string());
    // The views point into the entries' own strings, which no longer move.
    byKey_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) byKey_.emplace(entries_[i].key, i);
}

const std::string* RoomKeys::KeyOf(const rt::Node* node) const {
    if (!node) return nullptr;
    auto it = byId_.find(IdOf(node));
    return it == byId_.end() ? nullptr : &entries_[it->second].key;
}

rt::Node* RoomKeys::NodeOf(std::string_view key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : entries_[it->second].node.Get();
}

}  // namespace game
