/*
 * Computes ad layouts from the screen size and draws them from plain rectangles and quads, with no
 * textures or fonts. The layout functions are pure, so drawing and hit tests that pass the same
 * screen size agree on where a button is.
 */
#include "runtime/ads/ad_placeholder.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/render/renderer.hpp"

namespace rt {
namespace {

const Color kGrey = Color::FromHex(0x9e9e9e);
const Color kStripe = Color::FromHex(0x6b6b6b);
const Color kBadge = Color::FromHex(0xffd400);
const Color kInk = Color::FromHex(0x1a1a1a);
const Color kWhite = Color::White();

SDL_Color ToSdl(Color c) {
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 128, not 127.
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

/// One filled quad from four corners, through the renderer's batched geometry.
void Quad(Renderer& r, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, Color color) {
    SDL_Color col = ToSdl(color);
    SDL_Vertex v[4] = {{a, col, {0, 0}}, {b, col, {0, 0}}, {c, col, {0, 0}}, {d, col, {0, 0}}};
    // Two triangles share the diagonal from a to c, so the corners must be given in order around
    // the quad.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawGeometry(nullptr, v, 4, idx, 6);
}

// 3 x 5 block letters, rows from the top.
constexpr const char* kLetterA[5] = {"###", "#.#", "###", "#.#", "#.#"};
constexpr const char* kLetterD[5] = {"##.", "#.#", "#.#", "#.#", "##."};

void Letter(Renderer& r, const char* const rows[5], float x, float y, float cell) {
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (rows[row][col] == '#') r.FillRect({x + col * cell, y + row * cell, cell, cell}, kInk);
}

}  // namespace

SDL_FRect AdPlaceholder::BannerRect(Vec2 screen, AdPosition position) {
    // A height of 720 gives a 72 px strip; 1280 would give 128 and is held to 90, and 300 would
    // give 30 and is raised to 40.
    float h = std::clamp(std::round(screen.y * 0.1f), 40.0f, 90.0f);
    return {0, position == AdPosition::Top ? 0 : screen.y - h, screen.x, h};
}

SDL_FRect AdPlaceholder::CloseButtonRect(Vec2 screen) {
    // On a 720 x 1280 screen the side is 101 and the margin 25, which puts the button at x 594, y
    // 25.
    float side = std::max(48.0f, std::round(std::min(screen.x, screen.y) * 0.14f));
    float margin = std::round(side * 0.25f);
    return {screen.x - side - margin, margin, side, side};
}

bool AdPlaceholder::Hits(const SDL_FRect& rect, Vec2 p, Vec2 screen) {
    float x = p.x, y = screen.y - p.y;  // touches are bottom-left, rectangles top-left
    return x >= rect.x && x <= rect.x + rect.w && y >= rect.y && y <= rect.y + rect.h;
}

void AdPlaceholder::DrawStripes(Renderer& r, const SDL_FRect& rect) {
    r.FillRect(rect, kGrey);
    // Drawing is batched while the clip is set directly on SDL, so earlier shapes must go out
    // before the clip changes, and the stripes before it is lifted.
    r.Flush();
    SDL_Rect clip{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                  static_cast<int>(std::ceil(rect.w)), static_cast<int>(std::ceil(rect.h))};
    SDL_RenderSetClipRect(r.Sdl(), &clip);
    const float band = 22, period = 56;
    float top = rect.y, bottom = rect.y + rect.h;
    // Stripes lean left by the rectangle's height, so the loop runs that far past the right edge
    // to fill the bottom corner. For 720 x 72 the last starts at 784 and ends at 712 to 734 on the
    // bottom edge.
    for (float x = rect.x; x < rect.x + rect.w + rect.h; x += period)
        Quad(r, {x, top}, {x + band, top}, {x + band - rect.h, bottom}, {x - rect.h, bottom}, kStripe);
    r.Flush();
    SDL_RenderSetClipRect(r.Sdl(), nullptr);
}

void AdPlaceholder::DrawBadge(Renderer& r, float x, float y, float height) {
    // Seven cells are a margin, five letter rows and a margin. Whole-pixel cells keep the letters
    // crisp, so a height of 40 gives cells of 5 and a badge 45 wide and 35 tall.
    float cell = std::max(2.0f, std::floor(height / 7));
    float w = cell * 9;  // margin, A, gap, D, margin
    r.FillRect({x, y, w, cell * 7}, kBadge);
    Letter(r, kLetterA, x + cell, y + cell, cell);
    Letter(r, kLetterD, x + cell * 5, y + cell, cell);
}

void AdPlaceholder::DrawCloseButton(Renderer& r, const SDL_FRect& b) {
    r.FillRect(b, kInk);
    float inset = b.w * 0.25f, t = b.w * 0.07f;
    float x0 = b.x + inset, x1 = b.x + b.w - inset, y0 = b.y + inset, y1 = b.y + b.h - inset;
    // Each end is widened by t to both sides across the diagonal. A side of 100 gives an inset of
    // 25, t of 7 and strokes about 20 px thick.
    Quad(r, {x0 - t, y0 + t}, {x0 + t, y0 - t}, {x1 + t, y1 - t}, {x1 - t, y1 + t}, kWhite);
    Quad(r, {x1 - t, y0 - t}, {x1 + t, y0 + t}, {x0 + t, y1 + t}, {x0 - t, y1 - t}, kWhite);
}

void AdPlaceholder::DrawProgress(Renderer& r, const SDL_FRect& rect, float fraction) {
    r.FillRect(rect, kInk);
    float f = std::clamp(fraction, 0.0f, 1.0f);
    // The 2 px border stays dark at any fraction: a bar 104 wide at 0.5 gets a fill of 50.
    r.FillRect({rect.x + 2, rect.y + 2, (rect.w - 4) * f, rect.h - 4}, kBadge);
}

}  // namespace rt
