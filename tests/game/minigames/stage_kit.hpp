#pragma once
// StageKit: builders for the mini-game tests on top of the playroom (its services, camera at x 0 with
// 72 pixels per unit, sound manager and drag controller): tools, targets, spots and plain nodes, made
// while waking is held, and the clips the tools and controllers play, named so tests can count them:
// "toggle.wav", "spray.wav", "wiper.wav", "click.wav", "water.wav", "cheer.wav", "hit.wav".
#include <string>
#include <utility>

#include "../core/playroom.hpp"
#include "game/minigames/for_collision.hpp"
#include "game/minigames/for_drag.hpp"
#include "game/minigames/minigames3.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/sprite_renderer.hpp"

namespace game::test {

/// Registers the mini-game kinds (calls by name need them) and gives the sound manager its clips.
void GiveClips(Playroom& r);
rt::Node* MakeNode(Playroom& r, const std::string& name, rt::Node* parent = nullptr, rt::Vec3 local = {},
                   bool active = true);
/// A picture with a sprite of w x h on the "Minigame" layer, white with this alpha.
rt::Node* MakePicture(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec3 local, float alpha = 1,
                      rt::Vec2 size = {1, 1});
/// A tool with a sprite on "Minigame" and a trigger box of `size`; ready unless `placed`.
ForDrag* MakeTool(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec3 local,
                  rt::Vec2 size = {1, 1}, bool placed = false);
/// A target: a solid box collider of `size`.
rt::Node* MakeTarget(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec3 local,
                     rt::Vec2 size = {1, 1}, bool colliderOn = true);
/// A spot with a sprite at `alpha` and a box of `size`.
forCollision* MakeSpot(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec3 local, float alpha,
                       rt::Vec2 size = {0.6f, 0.6f});
/// Puts a tool (or anything) at a world point and plays a few frames, so a trigger step sees it there.
void Touch(Playroom& r, rt::Node& what, rt::Vec3 world, int frames = 3);
/// Moves it well away from everything and plays a few frames (the overlap ends).
void Leave(Playroom& r, rt::Node& what, int frames = 3);
bool ColliderOn(const rt::Node& n);
float Alpha(const rt::Node& n);
/// Brushes or glues `times` times: the tool touches the close-up's target at (0, 1) and leaves it.
void RubOnTarget(Playroom& r, ForDrag* tool, int times);

/// The workshop frames' dim and two close-ups, hidden until their stage starts. Painting (stage 1): the
/// faded painting's colour layer and its target at (0, 1), the brush at (4, -2). Picture (stage 2): the
/// crack and the mended crack at (0, 1), the glue off to the left at (-9, 0). Returns both close-ups.
std::pair<rt::Node*, rt::Node*> MakeFramesCloseUps(Playroom& r, minigames3* c);

}  // namespace game::test
