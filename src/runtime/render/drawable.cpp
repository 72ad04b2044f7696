#include "runtime/render/drawable.hpp"

#include "runtime/core/statics.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/sorting_layers.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

ClassStatic<uint64_t> Drawable::lastSequence_{0};

Drawable::Drawable() : sequence_(++lastSequence_.Get()) {}

// A copy is a new drawable: it draws after its original when all else ties, and enlists when it wakes.
Drawable::Drawable(const Drawable& other)
    : Component(other),
      sortingLayerName(other.sortingLayerName),
      sortingOrder(other.sortingOrder),
      sequence_(++lastSequence_.Get()) {}

Drawable::~Drawable() = default;

int Drawable::SortingLayerRank() const { return SortingLayers::Rank(sortingLayerName); }

float Drawable::SortDepth() const { return HasNode() ? GetNode().Position().z : 0.0f; }

void Drawable::OnEnable() { DrawList::Of(GetWorld()).Add(this); }
void Drawable::OnDisable() { DrawList::Of(GetWorld()).Remove(this); }

void Drawable::Describe(KindBuilder<Drawable>& k) {
    k.Field("sortingLayerName", &Drawable::sortingLayerName).Field("sortingOrder", &Drawable::sortingOrder);
}

DrawOrder DrawOrderOf(const Drawable& d) {
    return DrawOrder{d.SortingLayerRank(), d.sortingOrder, -d.SortDepth(), d.CreationSequence()};
}

bool DrawsBefore(const Drawable& a, const Drawable& b) {
    return DrawOrderOf(a) < DrawOrderOf(b);
}

}  // namespace rt
