/*
 * Turns layer names into ranks by a linear search of one table, with a shared set of unknown names
 * that keeps repeated look-ups quiet.
 */
#include "runtime/render/sorting_layers.hpp"

#include "runtime/core/log.hpp"

namespace rt {
namespace {
// The index is the rank, so reordering these names changes what draws in front.
constexpr const char* kNames[SortingLayers::kCount] = {"Default", "Character_Layer", "Minigame", "Drag_Layer"};
}  // namespace

ClassStatic<std::set<std::string, std::less<>>> SortingLayers::warned_;

int SortingLayers::Find(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

int SortingLayers::Rank(std::string_view name) {
    int r = Find(name);
    if (r >= 0) return r;
    // The set's transparent comparison looks up the view directly; a string is built only for a
    // new name.
    if (warned_->find(name) == warned_->end()) {
        warned_->emplace(name);
        Log::Warning("unknown sorting layer '" + std::string(name) + "': drawn as Default");
    }
    return 0;
}

const char* SortingLayers::Name(int rank) { return rank >= 0 && rank < kCount ? kNames[rank] : kNames[0]; }

}  // namespace rt
