#pragma once
// CameraView: one frame's projection of the main camera, as plain numbers, handed to every Drawable
// while drawing. It maps world points to renderer pixels (SDL's convention: origin top-left, y down),
// which is where the bottom-left screen convention of Camera turns into SDL's.
#include "runtime/core/math.hpp"

namespace rt {

class Camera;

class CameraView {
public:
    CameraView() = default;
    /// The view of `camera` on a screen of `screenPixels`.
    CameraView(const Camera& camera, Vec2 screenPixels);
    /// A view centred on `centre` showing `orthographicSize` * 2 world units vertically.
    CameraView(Vec3 centre, float orthographicSize, Vec2 screenPixels);

    /// World point to renderer pixel (top-left origin, y down).
    Vec2 ToPixel(Vec3 world) const {
        return {(world.x - centre_.x) * pixelsPerUnit_ + screen_.x * 0.5f,
                screen_.y * 0.5f - (world.y - centre_.y) * pixelsPerUnit_};
    }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 Screen() const { return screen_; }
    /// The visible world rectangle.
    const rt::Bounds& WorldRect() const { return worldRect_; }
    /// Whether a world box meets the visible rectangle (in xy).
    bool Sees(const rt::Bounds& b) const {
        return !b.empty && b.max.x >= worldRect_.min.x && b.min.x <= worldRect_.max.x &&
               b.max.y >= worldRect_.min.y && b.min.y <= worldRect_.max.y;
    }

private:
    Vec3 centre_{};
    float pixelsPerUnit_ = 72.0f;
    Vec2 screen_{1280, 720};
    rt::Bounds worldRect_{};
};

}  // namespace rt
