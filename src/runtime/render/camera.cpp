/*
 * Converts between screen pixels and world points, and picks the camera a world is seen through.
 * ScreenSize feeds PixelsPerUnit, and the conversions and ViewBounds combine both with the node's
 * position on every call, so a resize or a move takes effect at once. OnEnable and OnDisable keep
 * the DrawList's camera list current, and Main reads that list.
 */
#include "runtime/render/camera.hpp"

#include "runtime/render/draw_list.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

Camera::Camera(const Camera& other)
    : Component(other),
      orthographicSize(other.orthographicSize),
      backgroundColor(other.backgroundColor),
      screenSizeOverride_(other.screenSizeOverride_) {}

Camera::~Camera() = default;

Camera* Camera::Main(World& world) {
    const auto& cams = DrawList::Of(world).Cameras();
    // Two passes, so a tagged camera wins even over an untagged one that was enabled earlier.
    for (Camera* c : cams)
        if (c->IsActiveAndEnabled() && c->GetNode().CompareTag("MainCamera")) return c;
    for (Camera* c : cams)
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

Vec2 Camera::ScreenSize() const {
    // Both sides must be positive: an override of 800x0 counts as unset.
    if (screenSizeOverride_.x > 0 && screenSizeOverride_.y > 0) return screenSizeOverride_;
    if (HasNode())
        if (auto* r = GetWorld().FindService<Renderer>()) {
            Vec2 s = r->ScreenSize();
            // A renderer reporting a zero size is passed over too, which keeps Aspect and
            // ScreenToWorld from dividing by zero.
            if (s.x > 0 && s.y > 0) return s;
        }
    return {1280, 720};
}

float Camera::Aspect() const {
    Vec2 s = ScreenSize();
    return s.x / s.y;
}

float Camera::PixelsPerUnit() const {
    // A zero, negative or NaN size becomes 1e-6. With size 5 on a 720 pixel high screen the result
    // is 72.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return ScreenSize().y / (2.0f * size);
}

// Both directions use the same scale and centre, in mirrored order of operations, so a round trip
// returns the input up to float rounding.
Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    Vec2 s = ScreenSize();
    float ppu = PixelsPerUnit();
    Vec3 c = HasNode() ? GetNode().Position() : Vec3{};
    return {c.x + (screen.x - s.x * 0.5f) / ppu, c.y + (screen.y - s.y * 0.5f) / ppu, c.z + screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    Vec2 s = ScreenSize();
    float ppu = PixelsPerUnit();
    Vec3 c = HasNode() ? GetNode().Position() : Vec3{};
    return {(world.x - c.x) * ppu + s.x * 0.5f, (world.y - c.y) * ppu + s.y * 0.5f, world.z - c.z};
}

rt::Bounds Camera::ViewBounds() const {
    Vec2 s = ScreenSize();
    float ppu = PixelsPerUnit();
    Vec3 c = HasNode() ? GetNode().Position() : Vec3{};
    rt::Bounds b;
    b.Encapsulate(Vec3{c.x - s.x * 0.5f / ppu, c.y - s.y * 0.5f / ppu, c.z});
    // At 1280x720 and size 5 the box reaches 640 / 72 = 8.89 units sideways and 5 units up and
    // down.
    b.Encapsulate(Vec3{c.x + s.x * 0.5f / ppu, c.y + s.y * 0.5f / ppu, c.z + 1000.0f});
    return b;
}

void Camera::OnEnable() { DrawList::Of(GetWorld()).AddCamera(this); }
void Camera::OnDisable() { DrawList::Of(GetWorld()).RemoveCamera(this); }

void Camera::Describe(KindBuilder<Camera>& k) {
    k.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace rt
