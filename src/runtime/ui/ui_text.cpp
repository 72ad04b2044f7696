#include "runtime/ui/ui_text.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "runtime/core/asset_path.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {

const char* TextAnchorName(TextAnchor a) {
    static constexpr const char* kNames[] = {"UpperLeft",   "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                             "MiddleRight", "LowerLeft",    "LowerCenter", "LowerRight"};
    int i = static_cast<int>(a);
    return i >= 0 && i < 9 ? kNames[i] : "?";
}

UiText::UiText() { raycastTarget = false; }

// Copies the settings only. The texture and its key start at their defaults, so two texts never
// destroy the same texture and the copy renders its own.
UiText::UiText(const UiText& other)
    : UiGraphic(other),
      text(other.text),
      fontSize(other.fontSize),
      alignment(other.alignment),
      font(other.font),
      wrap(other.wrap) {}

UiText::~UiText() { DropTexture(); }

void UiText::DropTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureOwner_ = nullptr;
    texW_ = texH_ = 0;
}

void UiText::OnDisable() {
    UiGraphic::OnDisable();
    DropTexture();
    // Enabling the text again thus allows one more try after a failure.
    failed_ = false;
}

std::string_view UiText::FontFile() {
    if (font.empty()) return kDefaultFont;
    if (font != checkedFont_) {
        // The font comes from scene data: like every file a scene names, it must lie in the assets folder.
        checkedFont_ = font;
        const AssetPath::Resolved where = AssetPath::Resolve(PictureCache::Root(), font);
        fontFile_ = where.Ok() ? where.full : std::string(kDefaultFont);
        if (!where.Ok())
            Log::Error("UiText on '" + GetNode().Path() + "': font path '" + AssetPath::Printable(font) +
                       "' is refused: " + where.problem + "; drawn with the default font");
    }
    return fontFile_;
}

void UiText::Draw(Renderer& renderer, UiService& ui) {
    SDL_Color col = ToSdlColor(DrawColor());
    const Rect r = DrawRect();
    if (text.empty() || col.a == 0 || fontSize <= 0) return;

    const Mat4& m = GetNode().LocalToWorld();
    const float sx = Vec2{m.m[0][0], m.m[0][1]}.Length();
    const float sy = Vec2{m.m[1][0], m.m[1][1]}.Length();
    if (sx <= 0 || sy <= 0) return;
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * sy)), 1, 1024);
    const int wrapPx = wrap ? std::max(1, static_cast<int>(std::floor(r.w * sx))) : 0;
    const std::string_view path = FontFile();

    const bool keyChanged = renderedPx_ != px || renderedWrap_ != wrapPx || renderedText_ != text || renderedFont_ != path;
    const bool lost = texture_ && (textureOwner_ != renderer.Sdl() || textureGeneration_ != renderer.TextureGeneration());
    if (keyChanged || lost || (!texture_ && !failed_)) {
        DropTexture();
        renderedText_ = text;
        renderedFont_ = path;
        renderedPx_ = px;
        renderedWrap_ = wrapPx;
        failed_ = true;  // until the texture is made; a failure is not retried until the text changes
        TTF_Font* f = ui.Fonts().Get(path, px);
        if (!f) return;
        // Rendered white and tinted at draw time, so a colour change costs nothing.
        SDL_Surface* s = wrapPx > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                                      static_cast<Uint32>(wrapPx))
                                    : TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) {
            Log::Error(Component::Describe() + ": cannot render its text: " + TTF_GetError());
            return;
        }
        texture_ = SDL_CreateTextureFromSurface(renderer.Sdl(), s);
        const int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        if (!texture_) {
            Log::Error(Component::Describe() + ": cannot make a texture for its text: " + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        texW_ = w;
        texH_ = h;
        textureOwner_ = renderer.Sdl();
        textureGeneration_ = renderer.TextureGeneration();
        failed_ = false;
    }
    if (!texture_) return;

    // The text's size in node units, placed in the rectangle by the alignment.
    const float w = static_cast<float>(texW_) / sx, h = static_cast<float>(texH_) / sy;
    const int a = static_cast<int>(alignment);
    const int col3 = a % 3, row = a / 3;  // row 0 = upper
    float x = col3 == 0 ? r.x : col3 == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
    float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
    // Whole pixels keep small text sharp.
    x = std::round(x * sx) / sx;
    y = std::round(y * sy) / sy;
    const TextureRef tex{texture_, 0, 0, texW_, texH_, texW_, texH_};
    DrawLocalQuad(renderer, ui, tex, Rect{x, y, w, h}, 0, 0, 1, 1, col);
}

void UiText::Describe(KindBuilder<UiText>& k) {
    k.Field("color", &UiText::color)
        .Field("raycastTarget", &UiText::raycastTarget)
        .Field("text", &UiText::text)
        .Field("fontSize", &UiText::fontSize)
        .Field("alignment", &UiText::alignment)
        .Field("font", &UiText::font)
        .Field("wrap", &UiText::wrap);
}

}  // namespace rt
