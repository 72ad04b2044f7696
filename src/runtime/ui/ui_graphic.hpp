#pragma once
// UiGraphic: what UI images and texts share. A colour (with alpha), the raycast-target switch (a
// raycast target catches the pointer: it makes "the pointer is over the UI" true and swallows presses
// meant for what lies behind it, which is how a full-screen panel blocks the scene and the buttons
// under it), and the rectangle it draws in: its node's UiRect, or its parent's rectangle when the node
// has none. Graphics enlist with the UiService while enabled; the service lays them out, hit-tests
// them front to back and draws them back to front in hierarchy order. The graphic kinds are UiImage
// and UiText (the service tells them apart by their exact type; a class derived from them is not drawn).
#include <SDL.h>

#include <cstdint>

#include "runtime/core/math.hpp"
#include "runtime/render/texture_ref.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class Renderer;
class UiService;

class UiGraphic : public Component {
public:
    UiGraphic() = default;
    UiGraphic(const UiGraphic& other);
    ~UiGraphic() override;

    Color color = Color::White();
    bool raycastTarget = true;

    /// The rectangle drawn in, in the node's space (canvas units), as last laid out.
    const Rect& DrawRect() const { return drawRect_; }
    /// Whether the graphic would catch a pointer at this screen point now: active and enabled, a
    /// raycast target, on a laid-out canvas, and the point inside its rectangle.
    bool CatchesPointer(Vec2 screen) const;
    /// The button look's colour multiplier (set by a UiButton on the same graphic; white otherwise).
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    void OnEnable() override;
    void OnDisable() override;

    /// Draws through the renderer (the service gives the screen size and the fonts).
    virtual void Draw(Renderer& renderer, UiService& ui) = 0;

protected:
    /// The colour to draw with: colour times tint.
    Color DrawColor() const;
    /// Queues the part `local` of the node's space, showing the part u0..u1 (left to right), v0..v1
    /// (top to bottom) of `texture`'s picture (an empty ref: a plain colour).
    void DrawLocalQuad(Renderer& renderer, UiService& ui, const TextureRef& texture, const Rect& local, float u0,
                       float v0, float u1, float v1, SDL_Color color) const;
    /// Queues triangles given in the node's space, with their texture coordinates.
    void DrawLocalTriangles(Renderer& renderer, UiService& ui, const TextureRef& texture, const Vec2* points,
                            const Vec2* uvs, int count, const int* indices, int indexCount, SDL_Color color) const;

private:
    friend class UiService;
    Rect drawRect_{-50, -50, 100, 100};
    Color tint_ = Color::White();
    uint64_t layoutPass_ = 0;  // the layout that last reached it (0: not under an active canvas)
    bool listed_ = false;
};

/// Colour to SDL's bytes, clamped.
SDL_Color ToSdlColor(Color c);

}  // namespace rt
