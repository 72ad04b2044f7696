#include "game/minigames/stain_under_foam.hpp"

#include "game/minigames/for_collision.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void StainUnderFoam::Describe(rt::KindBuilder<StainUnderFoam>& k) {
    k.Field("foam", &StainUnderFoam::foam);
}

void StainUnderFoam::Update() {
    if (const forCollision* f = foam.Get(); f && f->on) GetNode().SetActive(false);
}

}  // namespace game
