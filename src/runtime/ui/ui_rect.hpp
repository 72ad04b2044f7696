#pragma once
// UiRect: an anchored rectangle in its parent's rectangle, in canvas units.
//   anchorMin / anchorMax: corners of the anchor box as fractions of the parent (0..1). Equal anchors
//     pin a point; spread anchors stretch with the parent.
//   sizeDelta: the size beyond the anchor box (its whole size when the anchors are equal).
//   pivot: the point of the rectangle (fractions of its size) that sits at the anchor reference,
//     and about which the node's scale and rotation work.
//   anchoredPosition: the pivot's offset from the anchor reference point.
// The UiService lays rectangles out top-down before it handles the pointer and before it draws, and
// writes the result into the node's local position. So move a UI rectangle through anchoredPosition
// (UiTween tweens it); scale and rotate it through its node as usual.
#include "runtime/core/math.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class UiRect : public Component {
    RT_COMPONENT(UiRect)

public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Anchors 0..1 and no offsets: the rectangle covers its parent.
    void Stretch();

    /// The rectangle in the node's own space (canvas units, the pivot at the origin), as last laid out.
    Rect LocalRect() const { return rect_; }
    Vec2 Size() const { return {rect_.w, rect_.h}; }
    /// The rectangle's corners on the screen (pixels, origin bottom-left): bottom-left, bottom-right,
    /// top-right, top-left.
    void ScreenCorners(Vec2 out[4]) const;
    /// The screen box around the corners.
    Rect ScreenRect() const;
    /// Whether a screen point lies in the rectangle (edges count), through the node's scale and rotation.
    bool ContainsScreenPoint(Vec2 screen) const;

    static void Describe(KindBuilder<UiRect>& k);

private:
    friend class UiService;
    Rect rect_{-50, -50, 100, 100};
};

/// Whether a screen point falls in `local` of `node` (edges count), through the node's world matrix.
bool UiContains(const Node& node, const Rect& local, Vec2 screen);
/// The four screen corners of `local` of `node`: bottom-left, bottom-right, top-right, top-left.
void UiCorners(const Node& node, const Rect& local, Vec2 out[4]);

}  // namespace rt
