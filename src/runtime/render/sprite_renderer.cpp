#include "runtime/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/render/camera_view.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/scene/node.hpp"

namespace rt {
namespace {

SDL_Color ToSdl(Color c) {
    // Clamping comes before the cast so that values outside 0..1 saturate instead of wrapping; 0.5
    // becomes 128.
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The length of a transformed local axis is its world scale. Rotation leaves it unchanged: at 60
// degrees about y it is still 1 for an unscaled node, though the projected width is halved.
float ColumnLength(const Mat4& m, int col) {
    return std::sqrt(m.m[col][0] * m.m[col][0] + m.m[col][1] * m.m[col][1] + m.m[col][2] * m.m[col][2]);
}

// Borders larger than the drawn size shrink together, as a sliced panel smaller than its corners does.
void FitBorders(float& a, float& b, float extent) {
    // Borders of 30 and 10 in an extent of 20 give k = 0.5, so they become 15 and 5 and leave no
    // middle.
    float sum = a + b;
    if (sum > extent && sum > 0) {
        float k = extent / sum;
        a *= k;
        b *= k;
    }
}

}  // namespace

Vec2 SpriteRenderer::LocalSize() const {
    if (drawMode == kSliced) return size;
    if (!picture) return {0, 0};
    // The floor keeps a zero or negative pixelsPerUnit from dividing by zero or turning the size
    // negative.
    float ppu = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 1e-6f;
    return picture->Size() / ppu;
}

void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    Vec2 s = LocalSize();
    float x0 = -pivot.x * s.x, x1 = x0 + s.x;
    float y0 = -pivot.y * s.y, y1 = y0 + s.y;
    // Mirrors about the pivot, then keeps x0 as the left edge so the corner order holds. With
    // width 2 and pivot 0.25, the span -0.5..1.5 becomes -1.5..0.5.
    if (flipX) { std::swap(x0, x1); x0 = -x0; x1 = -x1; }
    if (flipY) { std::swap(y0, y1); y0 = -y0; y1 = -y1; }
    const Vec3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    if (!HasNode()) {
        for (int i = 0; i < 4; ++i) out[i] = local[i];
        return;
    }
    const Mat4& m = GetNode().LocalToWorld();
    for (int i = 0; i < 4; ++i) out[i] = m.TransformPoint(local[i]);
}

rt::Bounds SpriteRenderer::Bounds() const {
    rt::Bounds b;
    if (!IsActiveAndEnabled() || !picture) return b;
    Vec3 c[4];
    WorldCorners(c);
    for (auto& p : c) b.Encapsulate(p);
    return b;
}

Vec2 SpriteRenderer::PicturePixels(const CameraView& view) const {
    // The on-screen size the scale gives, not the projected one, so a card turning about y keeps its
    // texture instead of rasterising again through the turn. Sliced sprites scale their picture only
    // by the node's scale: the borders keep their size and the middle stretches.
    const Mat4& m = GetNode().LocalToWorld();
    const float k = view.PixelsPerUnit() / (pixelsPerUnit > 1e-6f ? pixelsPerUnit : 1e-6f);
    const Vec2 nat = picture->Size();
    return {nat.x * ColumnLength(m, 0) * k, nat.y * ColumnLength(m, 1) * k};
}

void SpriteRenderer::Prefetch(Renderer& renderer, const CameraView& view) {
    if (picture && color.a > 0.0f) renderer.PrefetchTexture(*picture, PicturePixels(view), slot_);
}

void SpriteRenderer::Draw(Renderer& renderer, const CameraView& view) {
    if (!picture || color.a <= 0.0f) return;
    const Mat4& m = GetNode().LocalToWorld();
    const float ppu = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 1e-6f;
    const TextureRef tex = renderer.TextureAtSize(*picture, PicturePixels(view), slot_);
    if (!tex) return;
    const SDL_Color col = ToSdl(color);
    const Vec2 s = LocalSize();
    const float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    auto project = [&](float x, float y) { return view.ToPixel(m.TransformPoint(Vec3{fx * x, fy * y, 0})); };

    if (drawMode != kSliced || picture->IsBroken()) {
        const Vec2 corners[4] = {project(x0, y0), project(x0 + s.x, y0), project(x0 + s.x, y0 + s.y), project(x0, y0 + s.y)};
        renderer.DrawQuad(tex, corners, 0, 0, 1, 1, col);
        return;
    }

    // Nine quads: the borders keep their world size (picture units / pixelsPerUnit), the middle stretches.
    const Vec2 nat = picture->Size();
    float l = sliceLeft / ppu, r = sliceRight / ppu, b = sliceBottom / ppu, t = sliceTop / ppu;
    FitBorders(l, r, std::fabs(s.x));
    FitBorders(b, t, std::fabs(s.y));
    const float xs[4] = {x0, x0 + l, x0 + s.x - r, x0 + s.x};
    const float ys[4] = {y0, y0 + b, y0 + s.y - t, y0 + s.y};
    const float us[4] = {0, sliceLeft / nat.x, 1 - sliceRight / nat.x, 1};
    const float vs[4] = {1, 1 - sliceBottom / nat.y, sliceTop / nat.y, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            const Vec2 corners[4] = {project(xs[i], ys[j]), project(xs[i + 1], ys[j]), project(xs[i + 1], ys[j + 1]),
                                     project(xs[i], ys[j + 1])};
            renderer.DrawQuad(tex, corners, us[i], vs[j + 1], us[i + 1], vs[j], col);
        }
}

void SpriteRenderer::Describe(KindBuilder<SpriteRenderer>& k) {
    k.Base<Drawable>()
        .Field("picture", &SpriteRenderer::picture)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size)
        .Field("sliceLeft", &SpriteRenderer::sliceLeft)
        .Field("sliceRight", &SpriteRenderer::sliceRight)
        .Field("sliceTop", &SpriteRenderer::sliceTop)
        .Field("sliceBottom", &SpriteRenderer::sliceBottom);
}

}  // namespace rt
