#pragma once
// Premultiplied alpha: pixels whose colour is already multiplied by their own alpha, blended as
// "source + destination x (1 - source alpha)". On the GPU renderers the atlas pages hold pictures this
// way: the blend then skips a multiply for every pixel of every sprite, which is a twentieth of a
// crowded frame on a rasteriser short of fill rate, and a scaled picture sampled smooth no longer
// bleeds the colour of its clear pixels into its edge. The colour is multiplied with the same rounding
// the blender uses (the nearest of c x a / 255), so a picture drawn one to one lands on exactly the
// pixels the plain blend gives. SDL's software renderer has no such blend; it keeps plain alpha.
#include <SDL.h>

#include <cstdint>

#include "runtime/render/pixel_image.hpp"

namespace rt {

/// c x a / 255, to the nearest whole number.
constexpr uint32_t MulDiv255(uint32_t c, uint32_t a) {
    const uint32_t x = c * a + 128;
    return (x + (x >> 8)) >> 8;
}

/// An ARGB8888 pixel with plain alpha, premultiplied.
constexpr uint32_t PremultipliedPixel(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    return (a << 24) | (MulDiv255((argb >> 16) & 0xFF, a) << 16) | (MulDiv255((argb >> 8) & 0xFF, a) << 8) |
           MulDiv255(argb & 0xFF, a);
}

/// Premultiplies every pixel of `image`.
void PremultiplyAlpha(PixelImage& image);

/// A tint for a premultiplied texture: its colour multiplied by its own alpha, as the texels are.
inline SDL_Color PremultipliedColor(SDL_Color c) {
    if (c.a == 255) return c;
    return {static_cast<Uint8>(MulDiv255(c.r, c.a)), static_cast<Uint8>(MulDiv255(c.g, c.a)),
            static_cast<Uint8>(MulDiv255(c.b, c.a)), c.a};
}

/// SDL's blend for premultiplied textures (the alpha channel blends as SDL_BLENDMODE_BLEND's does).
SDL_BlendMode PremultipliedBlendMode();

/// Whether `texture` blends as premultiplied.
bool IsPremultiplied(SDL_Texture* texture);

/// Whether `sdl` can blend premultiplied textures (the GPU renderers can; the software one cannot).
bool CanBlendPremultiplied(SDL_Renderer* sdl);

}  // namespace rt
