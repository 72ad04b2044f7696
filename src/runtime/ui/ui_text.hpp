#pragma once
// UiText: a line or a paragraph of text in a UI rectangle, drawn with SDL2_ttf (DejaVu Sans unless a
// font file is named). fontSize is in canvas units, so text scales with the canvas; it wraps at the
// rectangle's width (unless wrap is off) and sits in it by its alignment. The rendered texture is kept
// until the text, the pixel size or the width changes; the colour tints it without re-rendering.
// Texts are not raycast targets unless asked: a label on a button leaves the press to the button's image.
#include <SDL.h>

#include <string>

#include "runtime/ui/ui_graphic.hpp"

namespace rt {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class UiText : public UiGraphic {
    RT_COMPONENT(UiText)

public:
    UiText();
    UiText(const UiText& other);
    ~UiText() override;

    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// A .ttf path from the assets folder; empty for DejaVu Sans. A path that leads out of the assets
    /// folder is refused (one error) and the default font is used.
    std::string font;
    bool wrap = true;

    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    void Draw(Renderer& renderer, UiService& ui) override;
    void OnDisable() override;
    static void Describe(KindBuilder<UiText>& k);

    /// Size of the last rendered text in pixels (0x0 before the first draw or for empty text).
    Vec2 RenderedPixelSize() const { return {static_cast<float>(texW_), static_cast<float>(texH_)}; }

private:
    void DropTexture();
    /// The font file to open for `font`.
    std::string_view FontFile();

    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* textureOwner_ = nullptr;
    uint64_t textureGeneration_ = 0;
    int texW_ = 0, texH_ = 0;
    // What the texture shows.
    std::string renderedText_;
    std::string renderedFont_;
    int renderedPx_ = 0;
    int renderedWrap_ = 0;
    bool failed_ = false;
    std::string checkedFont_;  // the `font` fontFile_ was worked out for
    std::string fontFile_;
};

const char* TextAnchorName(TextAnchor a);

}  // namespace rt
