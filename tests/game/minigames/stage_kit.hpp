#pragma once
// StageKit: builders for the mini-game tests on top of the playroom (its services, camera at x 0 with
// 72 pixels per unit, sound manager and drag controller): tools, targets, spots and plain nodes, made
// while waking is held, and the clips the tools and controllers play, named so tests can count them:
// "toggle.wav", "spray.wav", "wiper.wav", "click.wav", "water.wav", "cheer.wav", "hit.wav".
#include <string>

#include "../core/playroom.hpp"
#include "game/minigames/for_collision.hpp"
#include "game/minigames/for_drag.hpp"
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

}  // namespace game::test
