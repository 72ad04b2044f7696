#pragma once
// Canvas: the root of a UI tree. Its rectangle is the whole screen, measured in canvas units: the
// reference resolution scaled to the screen by matching its width, its height, or a blend of the two
// (matchWidthOrHeight 0 = width, 1 = height, in between in log space as the usual engines do). With
// the default, a 1280x720 layout keeps its height on any screen and shows more or less at the sides.
// With `expand` the whole reference resolution always fits: the smaller of the two scales, so a 4:3
// tablet matches the width (nothing laid out for 16:9 is cut off at the sides) and a 20:9 phone the
// height.
//
// The canvas node is placed at the screen's centre with its scale set to the canvas scale, so the
// world position of every UI node is its screen position in pixels (origin bottom-left). Canvases are
// drawn after the world in sortingOrder (equal orders: the one enabled first is behind). A canvas
// inside another is part of the outer one, unless it sets overrideSorting: then it is drawn, and hit
// first, at its own sortingOrder, as its own full-screen canvas (a modal panel that must cover the
// buttons of every canvas below it, wherever it sits in the scene). The UiService does the layout,
// the drawing and the pointer work; the canvas only enlists with it.
#include <cstdint>

#include "runtime/core/math.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class Canvas : public Component {
    RT_COMPONENT(Canvas)

public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1.0f;
    /// Fit the whole reference resolution on the screen (overrides matchWidthOrHeight).
    bool expand = false;
    int sortingOrder = 0;
    /// Nested in another canvas: draw at this canvas's own sortingOrder instead of as part of the outer.
    bool overrideSorting = false;

    /// Screen pixels per canvas unit, from the last layout.
    float ScaleFactor() const { return scale_; }
    /// The canvas size in canvas units, from the last layout.
    Vec2 Size() const { return size_; }
    /// The scale for a screen of `screenPixels` (positive sizes; 1 otherwise).
    float ScaleFor(Vec2 screenPixels) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(KindBuilder<Canvas>& k);

private:
    friend class UiService;
    float scale_ = 1.0f;
    Vec2 size_{1280, 720};
    uint64_t enableSequence_ = 0;
    bool listed_ = false;
};

}  // namespace rt
