#pragma once
// The render demo: a living-room corner built in code, shown by `./play` until scenes load from files
// (and by `--scene demo` after). It shows each drawing feature once: sorting layers deciding which
// card is in front, a card turned 60 degrees about y (half as wide), a round-jointed gradient line, a
// looping sparkle burst and a bobbing duck played by a clip. The end-to-end test reads its pixels,
// so the cards' places and colours below are part of that test.
#include "runtime/scene/world.hpp"

namespace demo {

/// Screen-independent places of the test cards, in world units (camera at the origin, size 5).
constexpr float kCardSize = 1.6f;
constexpr float kBackCardX = -6.0f, kBackCardY = 2.6f;    // blue, Default layer, order 50, nearer z
constexpr float kFrontCardX = -5.0f, kFrontCardY = 2.6f;  // red, Drag_Layer, order 0
constexpr float kTurnedCardX = 5.6f, kTurnedCardY = 2.6f; // green, turned 60 degrees about y

void BuildDemoScene(rt::World& world);

}  // namespace demo
