#include "runtime/render/line_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/render/camera_view.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/scene/node.hpp"

namespace rt {
namespace {

SDL_Color ToSdl(Color c) {
    // Clamping comes first, so the rounded value always fits a byte: 0.5 gives 128, and 1.7 gives
    // 255.
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

constexpr int kMaxRing = 64;

// A filled disc (the round join or cap) as a fan around its centre.
void Disc(Renderer& r, Vec2 centre, float radius, SDL_Color color, int segments) {
    if (radius <= 0.05f) return;
    // The upper limit protects the fixed arrays below: 64 segments fill all 65 vertices and 192
    // indices.
    segments = std::clamp(segments, 3, kMaxRing);
    SDL_Vertex v[kMaxRing + 1];
    int idx[kMaxRing * 3];
    v[0] = {{centre.x, centre.y}, color, {0, 0}};
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        v[i + 1] = {{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, color, {0, 0}};
        idx[i * 3] = 0;
        idx[i * 3 + 1] = i + 1;
        // Wraps the last triangle to the first rim vertex: with 8 segments, i = 7 gives index 1.
        idx[i * 3 + 2] = (i + 1) % segments + 1;
    }
    r.DrawGeometry(nullptr, v, segments + 1, idx, segments * 3);
}

}  // namespace

Vec3 LineRenderer::WorldPoint(size_t i) const {
    if (i >= points.size()) return {};
    if (useWorldSpace || !HasNode()) return points[i];
    return GetNode().TransformPoint(points[i]);
}

Color LineRenderer::ColorAt(float t) const {
    return colorGradient.Empty() ? Lerp(startColor, endColor, t) : colorGradient.Evaluate(t);
}

rt::Bounds LineRenderer::Bounds() const {
    rt::Bounds b;
    if (!IsActiveAndEnabled() || points.empty()) return b;
    for (size_t i = 0; i < points.size(); ++i) b.Encapsulate(WorldPoint(i));
    // Half the wider end covers the quads and the discs. Absolute values match Draw, where a
    // negative width draws like a positive one.
    const float pad = std::max(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f;
    b.min -= Vec3{pad, pad, 0};
    b.max += Vec3{pad, pad, 0};
    return b;
}

void LineRenderer::Draw(Renderer& renderer, const CameraView& view) {
    const size_t n = points.size();
    if (n == 0) return;
    const size_t segments = loop && n > 2 ? n : n - 1;
    // Distance along the line at each point, for the width and colour gradients.
    lengths_.assign(n + 1, 0.0f);
    for (size_t i = 1; i <= segments; ++i) lengths_[i] = lengths_[i - 1] + Distance(WorldPoint(i - 1), WorldPoint(i % n));
    const float total = lengths_[segments];
    const float ppu = view.PixelsPerUnit();
    auto at = [&](size_t i) {  // i in [0, segments]
        return total > 0 ? lengths_[i] / total : (segments > 0 ? static_cast<float>(i) / static_cast<float>(segments) : 0.0f);
    };
    auto widthPx = [&](float t) { return std::fabs(Lerp(startWidth, endWidth, t)) * ppu; };
    auto colour = [&](float t) { return ToSdl(ColorAt(t)); };
    // The material is rasterised for the line's widest point, so its texture does not change with the
    // line's length while a thread is dragged about.
    TextureRef tex;
    if (picture && picture->Size().y > 0) {
        const float widest = std::max(std::fabs(startWidth), std::fabs(endWidth)) * ppu;
        tex = renderer.TextureAtScale(*picture, widest / picture->Size().y, slot_);
    }
    const bool textured = static_cast<bool>(tex);

    for (size_t i = 0; i < segments; ++i) {
        const Vec2 a = view.ToPixel(WorldPoint(i)), b = view.ToPixel(WorldPoint((i + 1) % n));
        const Vec2 d = b - a;
        const float len = d.Length();
        if (len <= 1e-4f) continue;
        const Vec2 normal{-d.y / len, d.x / len};
        const float ta = at(i), tb = at(i + 1);
        const float ha = widthPx(ta) * 0.5f, hb = widthPx(tb) * 0.5f;
        const SDL_Color ca = colour(ta), cb = colour(tb);
        // u runs along the segment, v across it: the picture's top on the line's left side (the
        // pixel normal points to its right, since pixel y runs down).
        const SDL_Vertex v[4] = {{{a.x + normal.x * ha, a.y + normal.y * ha}, ca, {0, 1}},
                                 {{a.x - normal.x * ha, a.y - normal.y * ha}, ca, {0, 0}},
                                 {{b.x - normal.x * hb, b.y - normal.y * hb}, cb, {1, 0}},
                                 {{b.x + normal.x * hb, b.y + normal.y * hb}, cb, {1, 1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        if (textured && ha == hb && ca.r == cb.r && ca.g == cb.g && ca.b == cb.b && ca.a == cb.a) {
            // One picture across a segment of even width and one colour is a plain quad: the renderer
            // copies it when it is a rectangle (a string of bunting hung level), far cheaper than
            // rasterising two textured triangles.
            const Vec2 corners[4] = {{v[0].position.x, v[0].position.y}, {v[3].position.x, v[3].position.y},
                                     {v[2].position.x, v[2].position.y}, {v[1].position.x, v[1].position.y}};
            renderer.DrawQuad(tex, corners, 0, 0, 1, 1, ca);
        } else if (textured) {
            renderer.DrawGeometry(tex, v, 4, idx, 6);
        } else {
            renderer.DrawGeometry(nullptr, v, 4, idx, 6);
        }
    }
    if (textured) return;
    // Round joins and caps: a disc as wide as the line at every point.
    const int ring = std::clamp(roundSegments, 2, kMaxRing / 2) * 2;
    for (size_t i = 0; i < n; ++i) {
        const float t = at(i);
        Disc(renderer, view.ToPixel(WorldPoint(i)), widthPx(t) * 0.5f, colour(t), ring);
    }
}

void LineRenderer::Describe(KindBuilder<LineRenderer>& k) {
    k.Base<Drawable>()
        .Field("points", &LineRenderer::points)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("picture", &LineRenderer::picture)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("roundSegments", &LineRenderer::roundSegments);
}

}  // namespace rt
