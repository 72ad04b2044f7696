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
    const std::string none;
    auto addLevel = [&](auto&& self, const std::vector<rt::Node*>& level, const std::string& parentKey) -> void {
        std::vector<std::pair<std::string_view, int>> names;  // how often each name came so far
        for (rt::Node* n : level) {
            int count = 1;
            for (auto& [name, c] : names)
                if (name == n->Name()) count = ++c;
            if (count == 1) names.emplace_back(n->Name(), 1);
            std::string key = parentKey.empty() ? n->Name() : parentKey + "/" + n->Name();
            if (count > 1) key += "#" + std::to_string(count);
            byId_.emplace(IdOf(n), entries_.size());
            entries_.push_back(Entry{n, key});
            std::vector<rt::Node*> children;
            children.reserve(n->ChildCount());
            for (size_t i = 0; i < n->ChildCount(); ++i) children.push_back(n->Child(i));
            self(self, children, key);  // a copy: the entries grow under the recursion
        }
    };
    std::vector<rt::Node*> roots;
    for (const auto& r : world.SceneRoots()) roots.push_back(r.get());
    addLevel(addLevel, roots, none);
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
