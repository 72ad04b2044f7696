#pragma once
// CharactersDump: the "Characters" section of `play --dump`. For every character: where it is, its
// dress and shoes numbers, whether it stands in the bar, its animation state and what each hand holds;
// for every clothes item its garment, whether it shows folded and where it lies; the bar's state and
// who stands on its points; and both shared locks with their holders, so end-to-end runs can see that
// nothing is left blocking the next drag.
#include "runtime/data/codecs.hpp"
#include "runtime/scene/world.hpp"

namespace game {

namespace CharactersDump {
void Install();
rt::Json Section(const rt::World& world);
}  // namespace CharactersDump

}  // namespace game
