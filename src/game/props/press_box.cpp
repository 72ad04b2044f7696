#include "game/props/press_box.hpp"

#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

rt::Bounds PressBox::OfSprite(const rt::Node* node) {
    const auto* sprite = node ? node->GetComponent<rt::SpriteRenderer>() : nullptr;
    return sprite ? sprite->Bounds() : rt::Bounds{};
}

rt::Bounds PressBox::OfCollider(const rt::Node* node) {
    const auto* collider = node ? node->GetComponent<rt::Collider>() : nullptr;
    return collider ? collider->Bounds() : rt::Bounds{};
}

rt::Bounds PressBox::OfBoxCollider(const rt::Node* node) {
    const auto* box = node ? node->GetComponent<rt::BoxCollider>() : nullptr;
    return box ? box->Bounds() : rt::Bounds{};
}

rt::Bounds PressBox::Of(const rt::Node* node, bool colliderBased) {
    return colliderBased ? OfCollider(node) : OfSprite(node);
}

std::optional<rt::Vec3> PressBox::WorldPoint(const rt::Camera* camera, rt::Vec3 screen) {
    if (!camera) return std::nullopt;
    const rt::Vec3 w = camera->ScreenToWorld(screen);
    return rt::Vec3{w.x, w.y, 0};
}

std::optional<rt::Vec3> PressBox::WorldPoint(rt::World& world, rt::Vec3 screen) {
    return WorldPoint(rt::Camera::Main(world), screen);
}

}  // namespace game
