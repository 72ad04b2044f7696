#pragma once
// SpriteRenderer: draws one picture on its node. The picture's natural size divided by pixelsPerUnit
// gives its size in world units (Simple), or `size` sets it (Sliced: the picture's borders keep their
// size and the middle stretches, for panels and bars). The quad goes through the node's full world
// matrix and is projected onto the screen by dropping z, so a sprite turned 60 degrees about y draws
// half as wide. Colour multiplies the picture (alpha included); flips mirror it about the pivot.
//
// Animation keys `picture` and `color`, the game sets `sortingOrder`: they are plain fields.
#include <memory>

#include "runtime/render/drawable.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/texture_slot.hpp"

namespace rt {

class SpriteRenderer : public Drawable {
    RT_COMPONENT(SpriteRenderer)

public:
    static constexpr int kSimple = 0;
    static constexpr int kSliced = 1;

    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    std::shared_ptr<Picture> picture;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    /// Where the node's origin sits on the picture, 0..1 from its bottom-left corner.
    Vec2 pivot{0.5f, 0.5f};
    /// Picture units per world unit.
    float pixelsPerUnit = 100.0f;
    /// kSimple or kSliced.
    int drawMode = kSimple;
    /// World size of a sliced sprite.
    Vec2 size{1, 1};
    /// Sliced borders in the picture's own units, measured in from each edge.
    float sliceLeft = 0, sliceRight = 0, sliceTop = 0, sliceBottom = 0;

    /// The drawn size in local world units before the node's scale.
    Vec2 LocalSize() const;
    /// The four corners in world space: bottom-left, bottom-right, top-right, top-left.
    void WorldCorners(Vec3 out[4]) const;
    /// World box of the drawn quad; empty when disabled, inactive or without a picture.
    rt::Bounds Bounds() const override;
    void Draw(Renderer& renderer, const CameraView& view) override;
    void Prefetch(Renderer& renderer, const CameraView& view) override;

    static void Describe(KindBuilder<SpriteRenderer>& k);

private:
    /// The picture's size on screen in pixels (for a sliced sprite: of its borders' scale).
    Vec2 PicturePixels(const CameraView& view) const;
    TextureSlot slot_;
};

}  // namespace rt
