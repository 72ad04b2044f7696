#pragma once
// UiTween: tweens of a UI rectangle's anchored position, made with the tween library (they belong to
// the rectangle's node: killing or pausing the node's tweens covers them). Use these rather than a
// local move: the layout writes UI nodes' local positions from their anchored positions.
//
//   rt::UiTween::AnchorPos(*rect, {0, -300}, 1.0f).SetEase(rt::Ease::OutBack);
#include "runtime/core/math.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {

class UiRect;

class UiTween {
public:
    static Tween AnchorPos(UiRect& rect, Vec2 to, float duration);
    static Tween AnchorPosX(UiRect& rect, float to, float duration);
    static Tween AnchorPosY(UiRect& rect, float to, float duration);
};

}  // namespace rt
