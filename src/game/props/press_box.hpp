#pragma once
// PressBox: the hit test every tappable prop of the house uses. A press hits a prop when the press's
// world point, with z = 0, lies in an axis-aligned world box: a sprite's or a collider's bounds, edges
// included. A disabled collider, a sprite without a picture or an inactive object has an empty box,
// which no press hits, so a prop only answers through the picture or collider of the state it shows.
//
// Screen points become world points through the scene's main camera, as the drag controller does.
#include <optional>

#include "runtime/core/math.hpp"

namespace rt {
class Camera;
class Node;
class World;
}  // namespace rt

namespace game {

class PressBox {
  public:
    /// The world box of the sprite on `node` itself; empty without one.
    static rt::Bounds OfSprite(const rt::Node* node);
    /// The world box of the first collider on `node` itself; empty without one.
    static rt::Bounds OfCollider(const rt::Node* node);
    /// The world box of the box collider on `node` itself; empty without one.
    static rt::Bounds OfBoxCollider(const rt::Node* node);
    /// From the collider when `colliderBased`, else from the sprite.
    static rt::Bounds Of(const rt::Node* node, bool colliderBased);

    /// The world point of a screen point through `camera`, with z = 0; nothing without a camera.
    static std::optional<rt::Vec3> WorldPoint(const rt::Camera* camera, rt::Vec3 screen);
    /// The same through the world's main camera.
    static std::optional<rt::Vec3> WorldPoint(rt::World& world, rt::Vec3 screen);

    static bool Hits(const rt::Bounds& box, rt::Vec3 point) { return box.ContainsXY(point); }
};

}  // namespace game
