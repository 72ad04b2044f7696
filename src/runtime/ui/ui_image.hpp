#pragma once
// UiImage: a picture in a UI rectangle, tinted by its colour; without a picture it is a plain
// coloured rectangle (a panel, a dimmer, a full-screen cover).
//   Simple: the picture stretched over the rectangle (or fitted, keeping its shape, with preserveAspect).
//   Sliced: nine-slice: the borders (in the picture's own units, drawn one canvas unit per unit times
//     pixelsPerUnitMultiplier) keep their size and the middle stretches; a rectangle smaller than its
//     borders shrinks them in proportion.
//   Filled: only fillAmount (0..1) of the picture shows, growing from fillOrigin: horizontally (origin
//     0 left, 1 right), vertically (0 bottom, 1 top) or round the centre (Radial360; origin 0 bottom,
//     1 right, 2 top, 3 left; clockwise or not).
// Hit tests use the whole rectangle whatever the fill or the alpha: a transparent cover still blocks.
#include <memory>

#include "runtime/render/picture.hpp"
#include "runtime/render/texture_slot.hpp"
#include "runtime/ui/ui_graphic.hpp"

namespace rt {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UiImage : public UiGraphic {
    RT_COMPONENT(UiImage)

public:
    std::shared_ptr<Picture> picture;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    /// Slice borders in picture units: left and bottom, right and top.
    Vec2 sliceBorderMin{0, 0};
    Vec2 sliceBorderMax{0, 0};
    float pixelsPerUnitMultiplier = 1.0f;

    /// The picture drawn now: the button look's picture while one is set, else `picture`.
    const std::shared_ptr<Picture>& ShownPicture() const { return lookPicture_ ? lookPicture_ : picture; }
    /// Set by a UiButton for its pressed and disabled looks; null goes back to `picture`.
    void SetLookPicture(std::shared_ptr<Picture> p) { lookPicture_ = std::move(p); }

    void Draw(Renderer& renderer, UiService& ui) override;
    static void Describe(KindBuilder<UiImage>& k);

private:
    std::shared_ptr<Picture> lookPicture_;
    TextureSlot slot_;
};

/// "Simple", "Sliced", "Filled" and back, for scene data and log lines.
const char* ImageTypeName(ImageType t);
const char* FillMethodName(FillMethod m);

}  // namespace rt
