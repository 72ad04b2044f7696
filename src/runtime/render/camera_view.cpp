/*
 * Computes the scale and visible box once, so later changes to the camera do not reach an existing
 * view.
 */
#include "runtime/render/camera_view.hpp"

#include "runtime/render/camera.hpp"
#include "runtime/scene/node.hpp"

namespace rt {

CameraView::CameraView(Vec3 centre, float orthographicSize, Vec2 screenPixels) : centre_(centre), screen_(screenPixels) {
    // The same floor as Camera::PixelsPerUnit, so both agree on the scale for a given screen
    // height.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    pixelsPerUnit_ = screen_.y / (2.0f * size);
    worldRect_.Encapsulate(Vec3{centre.x - screen_.x * 0.5f / pixelsPerUnit_, centre.y - screen_.y * 0.5f / pixelsPerUnit_, centre.z});
    worldRect_.Encapsulate(Vec3{centre.x + screen_.x * 0.5f / pixelsPerUnit_, centre.y + screen_.y * 0.5f / pixelsPerUnit_, centre.z + 1000.0f});
}

// A camera without a node is viewed from the origin.
CameraView::CameraView(const Camera& camera, Vec2 screenPixels)
    : CameraView(camera.HasNode() ? camera.GetNode().Position() : Vec3{}, camera.orthographicSize, screenPixels) {}

}  // namespace rt
