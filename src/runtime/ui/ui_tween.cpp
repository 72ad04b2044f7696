/*
 * Builds tweens that read and write a UiRect's anchoredPosition through a getter and a setter; the
 * node itself moves once the next UI layout turns that value into a local position.
 */
#include "runtime/ui/ui_tween.hpp"

#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace rt {

// The rectangle is held by handle: a rectangle removed from its node mid-tween is simply not moved.
Tween UiTween::AnchorPos(UiRect& rect, Vec2 to, float duration) {
    Handle<UiRect> h(&rect);
    return Tween::ToVec3(
        rect.GetNode(),
        [h] {
            UiRect* r = h.Get();
            return r ? Vec3{r->anchoredPosition.x, r->anchoredPosition.y, 0} : Vec3{};
        },
        [h](Vec3 v) {
            if (UiRect* r = h.Get()) r->anchoredPosition = {v.x, v.y};
        },
        Vec3{to.x, to.y, 0}, duration);
}

Tween UiTween::AnchorPosX(UiRect& rect, float to, float duration) {
    Handle<UiRect> h(&rect);
    return Tween::ToFloat(
        rect.GetNode(), [h] { return h ? h->anchoredPosition.x : 0.0f; },
        [h](float x) {
            // Writes x alone, so a tween of y can run on the same rectangle at the same time.
            if (UiRect* r = h.Get()) r->anchoredPosition.x = x;
        },
        to, duration);
}

Tween UiTween::AnchorPosY(UiRect& rect, float to, float duration) {
    Handle<UiRect> h(&rect);
    return Tween::ToFloat(
        rect.GetNode(), [h] { return h ? h->anchoredPosition.y : 0.0f; },
        [h](float y) {
            if (UiRect* r = h.Get()) r->anchoredPosition.y = y;
        },
        to, duration);
}

}  // namespace rt
