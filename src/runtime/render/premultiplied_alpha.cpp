#include "runtime/render/premultiplied_alpha.hpp"

namespace rt {

void PremultiplyAlpha(PixelImage& image) {
    for (uint32_t& p : image.pixels) p = PremultipliedPixel(p);
}

SDL_BlendMode PremultipliedBlendMode() {
    static const SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    return mode;
}

bool IsPremultiplied(SDL_Texture* texture) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    return texture && SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == PremultipliedBlendMode();
}

bool CanBlendPremultiplied(SDL_Renderer* sdl) {
    if (!sdl) return false;
    // SDL refuses a blend mode its renderer cannot do when it is set on a texture.
    SDL_Texture* probe = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    const bool ok = SDL_SetTextureBlendMode(probe, PremultipliedBlendMode()) == 0;
    SDL_DestroyTexture(probe);
    return ok;
}

}  // namespace rt
