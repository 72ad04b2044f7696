#include "runtime/ui/ui_image.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/render/renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {
namespace {

// Screen pixels per node unit along the node's x and y axes.
Vec2 AxisScale(const Node& node) {
    // The first two rows are where the node's x and y axes end up, so their lengths give the scale
    // whatever the rotation.
    const Mat4& m = node.LocalToWorld();
    return {Vec2{m.m[0][0], m.m[0][1]}.Length(), Vec2{m.m[1][0], m.m[1][1]}.Length()};
}

// The largest rectangle of the picture's shape centred in `r`.
Rect FitAspect(const Rect& r, Vec2 pictureSize) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    // The smaller ratio makes both sides fit: a 50x50 picture in a 200x100 rectangle gets s = 2
    // and is drawn 100x100, moved in by 50 at the left.
    float s = std::min(r.w / pictureSize.x, r.h / pictureSize.y);
    float w = pictureSize.x * s, h = pictureSize.y * s;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

// A point on the square [-1, 1]^2 at `degrees` from its centre (0 = right, counter-clockwise).
Vec2 SquareEdge(float degrees) {
    float a = degrees * kDegToRad;
    Vec2 d{std::cos(a), std::sin(a)};
    // Dividing by the larger part puts the point on the square's edge: 30 degrees gives (0.87,
    // 0.5), then (1, 0.58). The larger part is at least about 0.71, so this never divides by zero.
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return {d.x / m, d.y / m};
}

}  // namespace

const char* ImageTypeName(ImageType t) {
    switch (t) {
        case ImageType::Simple: return "Simple";
        case ImageType::Sliced: return "Sliced";
        case ImageType::Filled: return "Filled";
    }
    return "?";
}

const char* FillMethodName(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal: return "Horizontal";
        case FillMethod::Vertical: return "Vertical";
        case FillMethod::Radial360: return "Radial360";
    }
    return "?";
}

void UiImage::Draw(Renderer& renderer, UiService& ui) {
    SDL_Color col = ToSdlColor(DrawColor());
    if (col.a == 0) return;
    Rect r = DrawRect();
    if (r.w <= 0 || r.h <= 0) return;
    const Picture* pic = ShownPicture().get();
    const Vec2 natural = pic ? pic->Size() : Vec2{1, 1};
    const Vec2 axis = AxisScale(GetNode());
    if (preserveAspect && pic && type != ImageType::Sliced) r = FitAspect(r, natural);

    TextureRef tex;
    auto textureAt = [&](Vec2 pixels) {
        if (pic) tex = renderer.TextureAtSize(*pic, pixels, slot_);
    };

    if (type == ImageType::Sliced && pic) {
        float k = std::max(pixelsPerUnitMultiplier, 1e-3f);
        // Borders in node units; a rectangle too small for them shrinks them in proportion.
        float l = sliceBorderMin.x * k, b = sliceBorderMin.y * k, rr = sliceBorderMax.x * k, t = sliceBorderMax.y * k;
        if (l + rr > r.w && l + rr > 0) {
            float s = r.w / (l + rr);
            l *= s;
            rr *= s;
        }
        if (b + t > r.h && b + t > 0) {
            float s = r.h / (b + t);
            b *= s;
            t *= s;
        }
        textureAt({natural.x * axis.x * k, natural.y * axis.y * k});
        const float xs[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
        const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};
        const float us[4] = {0, sliceBorderMin.x / natural.x, 1 - sliceBorderMax.x / natural.x, 1};
        // v runs from the top of the picture.
        const float vs[4] = {1, 1 - sliceBorderMin.y / natural.y, sliceBorderMax.y / natural.y, 0};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (cell.w <= 0 || cell.h <= 0) continue;
                DrawLocalQuad(renderer, ui, tex, cell, us[i], vs[j + 1], us[i + 1], vs[j], col);
            }
        return;
    }

    textureAt({r.w * axis.x, r.h * axis.y});
    if (type != ImageType::Filled) {
        DrawLocalQuad(renderer, ui, tex, r, 0, 0, 1, 1, col);
        return;
    }

    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        bool horizontal = fillMethod == FillMethod::Horizontal;
        bool fromFar = fillOrigin == 1;  // right, or top
        float f0 = fromFar ? 1 - amount : 0, f1 = fromFar ? 1 : amount;
        Rect part = r;
        float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
        if (horizontal) {
            part.x = r.x + r.w * f0;
            part.w = r.w * (f1 - f0);
            u0 = f0;
            u1 = f1;
        } else {
            part.y = r.y + r.h * f0;
            part.h = r.h * (f1 - f0);
            vTop = 1 - f1;
            vBottom = 1 - f0;
        }
        DrawLocalQuad(renderer, ui, tex, part, u0, vTop, u1, vBottom, col);
        return;
    }

    // Radial: a fan from the centre through the rectangle's edge, from the origin's direction round.
    static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    Vec2 square[8];
    int n = 0;
    square[n++] = {0, 0};
    square[n++] = SquareEdge(start);
    // The corners passed on the way (at 45 + 90k degrees), in the order the fill reaches them.
    float firstCorner = dir < 0 ? 45.0f + 90.0f * std::floor((start - 45.0f) / 90.0f)
                                : 45.0f + 90.0f * std::ceil((start - 45.0f) / 90.0f);
    if (firstCorner == start) firstCorner += 90.0f * dir;
    for (float c = firstCorner; (c - start) * dir < sweep && n < 7; c += 90.0f * dir) square[n++] = SquareEdge(c);
    square[n++] = SquareEdge(start + dir * sweep);
    Vec2 points[8], uvs[8];
    int indices[18];
    int ni = 0;
    for (int i = 0; i < n; ++i) {
        float fx = (square[i].x + 1) * 0.5f, fy = (square[i].y + 1) * 0.5f;
        points[i] = {r.x + r.w * fx, r.y + r.h * fy};
        uvs[i] = {fx, 1 - fy};
    }
    for (int i = 1; i + 1 < n; ++i) {
        indices[ni++] = 0;
        indices[ni++] = i;
        indices[ni++] = i + 1;
    }
    DrawLocalTriangles(renderer, ui, tex, points, uvs, n, indices, ni, col);
}

void UiImage::Describe(KindBuilder<UiImage>& k) {
    // Scene data refers to fields by these strings. The look picture and the texture slot are
    // run-time state and are left out.
    k.Field("color", &UiImage::color)
        .Field("raycastTarget", &UiImage::raycastTarget)
        .Field("picture", &UiImage::picture)
        .Field("type", &UiImage::type)
        .Field("preserveAspect", &UiImage::preserveAspect)
        .Field("fillMethod", &UiImage::fillMethod)
        .Field("fillOrigin", &UiImage::fillOrigin)
        .Field("fillClockwise", &UiImage::fillClockwise)
        .Field("fillAmount", &UiImage::fillAmount)
        .Field("sliceBorderMin", &UiImage::sliceBorderMin)
        .Field("sliceBorderMax", &UiImage::sliceBorderMax)
        .Field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier);
}

}  // namespace rt
