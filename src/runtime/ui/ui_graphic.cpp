#include "runtime/ui/ui_graphic.hpp"

#include <algorithm>

#include "runtime/render/renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {

// Tint and layout state are not copied: the tint belongs to a button's look, and the copy waits
// for its own layout.
UiGraphic::UiGraphic(const UiGraphic& other)
    : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

UiGraphic::~UiGraphic() = default;

bool UiGraphic::CatchesPointer(Vec2 screen) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    auto* ui = GetWorld().FindService<UiService>();
    // A graphic the latest layout did not reach still holds an old rectangle, so it is refused
    // here instead of being tested against stale bounds.
    if (!ui || layoutPass_ != ui->LayoutPass()) return false;
    return UiContains(GetNode(), drawRect_, screen);
}

Color UiGraphic::DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void UiGraphic::OnEnable() {
    // Enlisting happens through the layout, which walks the canvases; the service is made here so a
    // scene with UI works without the app having added it.
    UiService::Of(GetWorld());
}

void UiGraphic::OnDisable() {
    if (auto* ui = GetWorld().FindService<UiService>()) ui->Remove(this);
    // Drops the mark of the last layout, so the graphic catches nothing after being enabled again
    // until a layout reaches it.
    layoutPass_ = 0;
}

void UiGraphic::DrawLocalQuad(Renderer& renderer, UiService& ui, const TextureRef& texture, const Rect& r, float u0,
                              float v0, float u1, float v1, SDL_Color color) const {
    const Mat4& m = GetNode().LocalToWorld();
    const Vec2 local[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = ui.ToSdl(m.TransformPoint({local[i].x, local[i].y, 0}).xy());
    // The renderer snaps upright rectangles to whole pixels, at the texture's own size when it can.
    renderer.DrawQuad(texture, corners, u0, v0, u1, v1, color);
}

void UiGraphic::DrawLocalTriangles(Renderer& renderer, UiService& ui, const TextureRef& texture, const Vec2* points,
                                   const Vec2* uvs, int count, const int* indices, int indexCount,
                                   SDL_Color color) const {
    constexpr int kMax = 64;
    if (count <= 0 || count > kMax) return;
    SDL_Vertex v[kMax];
    const Mat4& m = GetNode().LocalToWorld();
    for (int i = 0; i < count; ++i) {
        Vec2 screen = m.TransformPoint({points[i].x, points[i].y, 0}).xy();
        Vec2 px = ui.ToSdl(screen);
        v[i].position = {px.x, px.y};
        v[i].color = color;
        v[i].tex_coord = {uvs[i].x, uvs[i].y};
    }
    renderer.DrawGeometry(texture, v, count, indices, indexCount);
}

SDL_Color ToSdlColor(Color c) {
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128 and 1 stays 255. The clamp comes
    // first so a value outside 0..1 cannot leave the byte range.
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace rt
