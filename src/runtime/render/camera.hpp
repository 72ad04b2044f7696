#pragma once
// Camera: an orthographic view of the xy plane. orthographicSize is half the visible world height;
// the visible width follows the screen's aspect, so a wider window shows more background instead of
// stretching the scene. The camera looks along +z (conventionally from z = -10), is never rotated and
// ignores its scale: only its world position counts.
//
// Screen positions are pixels with the origin at the bottom-left, y up. ScreenToWorld and
// WorldToScreen are exact inverses; a screen point's z is the distance in front of the camera.
// The screen size comes from the world's Renderer, or from SetScreenSize (tests, no window).
// Cameras enlist with the world's DrawList while enabled, so Main() is a short scan of live cameras.
#include "runtime/core/math.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class World;

class Camera : public Component {
    RT_COMPONENT(Camera)

public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    /// Half the visible world height, in world units.
    float orthographicSize = 5.0f;
    /// What the renderer clears to before drawing the scene.
    Color backgroundColor = Color::FromHex(0x2b2b3a);

    /// The enabled camera tagged "MainCamera" that was enabled longest ago, else any camera (the one
    /// enabled longest ago); null when none is enabled.
    static Camera* Main(World& world);

    /// Screen size in pixels: the SetScreenSize value when set, else the Renderer's, else 1280x720.
    Vec2 ScreenSize() const;
    /// Fixes the screen size this camera computes with (0x0 goes back to the renderer's).
    void SetScreenSize(Vec2 pixels) { screenSizeOverride_ = pixels; }
    float Aspect() const;
    /// Screen pixels per world unit.
    float PixelsPerUnit() const;
    /// Screen pixel (origin bottom-left, z = distance in front of the camera) to world point.
    Vec3 ScreenToWorld(Vec3 screen) const;
    /// World point to screen pixel (origin bottom-left); z is the distance in front of the camera.
    Vec3 WorldToScreen(Vec3 world) const;
    /// The visible world rectangle (z spans the camera's z to +infinity-ish, for culling in xy).
    rt::Bounds ViewBounds() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(KindBuilder<Camera>& k);

private:
    Vec2 screenSizeOverride_{0, 0};
};

}  // namespace rt
