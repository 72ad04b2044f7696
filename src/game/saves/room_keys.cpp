#include "game/saves/room_keys.hpp"

#include <functional>
#include <unordered_map>

#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace game {

void RoomKeys::Clear() {
    text_.clear();
    entries_.clear();
    bySlot_.clear();
    byKey_.clear();
}

void RoomKeys::Build(const rt::World& world) {
    Clear();
    // Where each entry's name lies in text_, which grows as the names are made: views into it are
    // taken once it is whole.
    struct Span {
        size_t at, size;
    };
    std::vector<Span> where;
    std::vector<Span> level;  // the names of the levels on the way down, each level after its parent's
    // A level of a few children counts namesakes by a scan of the names before; a long one through a
    // table.
    constexpr size_t kScanned = 16;
    std::unordered_map<std::string_view, int> seen;
    auto addLevel = [&](auto&& self, const rt::Node* parent, Span parentName) -> void {
        const size_t count = parent ? parent->ChildCount() : world.SceneRoots().size();
        auto at = [&](size_t i) { return parent ? parent->Child(i) : world.SceneRoots()[i].get(); };
        // This level's names first, each "<parent>/<name>[#n]", then depth first below each.
        const size_t first = level.size();
        if (count > kScanned) seen.clear();
        for (size_t i = 0; i < count; ++i) {
            const std::string& name = at(i)->Name();
            int nth = 1;
            if (count > kScanned)
                nth = ++seen[name];
            else
                for (size_t j = 0; j < i; ++j) nth += at(j)->Name() == name;
            const size_t start = text_.size();
            if (parentName.size > 0) text_.append(text_, parentName.at, parentName.size).append(1, '/');
            text_ += name;
            if (nth > 1) text_.append(1, '#').append(std::to_string(nth));
            level.push_back(Span{start, text_.size() - start});
        }
        for (size_t i = 0; i < count; ++i) {
            rt::Node* n = at(i);
            const Span name = level[first + i];
            const uint32_t slot = n->Id().index;
            if (slot >= bySlot_.size()) bySlot_.resize(slot + 1 + slot / 2, 0);
            entries_.push_back(Entry{n, {}});
            bySlot_[slot] = static_cast<uint32_t>(entries_.size());
            where.push_back(name);
            self(self, n, name);
        }
        level.resize(first);
    };
    addLevel(addLevel, nullptr, Span{0, 0});
    const std::string_view text(text_);
    size_t places = 16;
    while (places < 2 * entries_.size()) places *= 2;
    byKey_.assign(places, 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].key = text.substr(where[i].at, where[i].size);
        // A name made twice (a node called "Cup#2" beside two cups) finds the first.
        size_t p = Place(entries_[i].key);
        while (byKey_[p] != 0 && entries_[byKey_[p] - 1].key != entries_[i].key) p = (p + 1) & (places - 1);
        if (byKey_[p] == 0) byKey_[p] = static_cast<uint32_t>(i + 1);
    }
}

size_t RoomKeys::Place(std::string_view key) const {
    return std::hash<std::string_view>{}(key) & (byKey_.size() - 1);
}

std::optional<std::string_view> RoomKeys::KeyOf(const rt::Node* node) const {
    if (!node) return std::nullopt;
    const rt::ObjectId id = node->Id();
    if (id.index >= bySlot_.size() || bySlot_[id.index] == 0) return std::nullopt;
    const Entry& e = entries_[bySlot_[id.index] - 1];
    if (!(e.node.Id() == id)) return std::nullopt;
    return e.key;
}

rt::Node* RoomKeys::NodeOf(std::string_view key) const {
    if (byKey_.empty()) return nullptr;
    for (size_t p = Place(key); byKey_[p] != 0; p = (p + 1) & (byKey_.size() - 1))
        if (const Entry& e = entries_[byKey_[p] - 1]; e.key == key) return e.node.Get();
    return nullptr;
}

}  // namespace game
