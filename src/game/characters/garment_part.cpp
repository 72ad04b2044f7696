#include "game/characters/garment_part.hpp"

#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void GarmentPart::Sync() {
    rt::Node* g = garment.Get();
    const bool worn = g && g->ActiveInHierarchy();
    for (size_t i = 0; i < GetNode().ComponentCount(); ++i)
        if (auto* s = dynamic_cast<rt::SpriteRenderer*>(GetNode().ComponentAt(i)); s && s->Enabled() != worn)
            s->SetEnabled(worn);
}

void GarmentPart::Describe(rt::KindBuilder<GarmentPart>& k) {
    k.Field("garment", &GarmentPart::garment);
}

}  // namespace game
