#pragma once
// TextureRef: where a picture's pixels are: a texture, and the picture's rectangle inside it. Most
// pictures share an atlas page with others, so the rectangle is a part of the texture; a large
// picture, a text or the placeholder has a texture of its own and the rectangle is all of it.
#include <SDL.h>

namespace rt {

class Picture;
struct PictureFootprint;

struct TextureRef {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0;           // the picture's top-left corner in the texture
    int width = 0, height = 0;  // the picture's size in pixels
    int textureWidth = 0, textureHeight = 0;
    /// The picture these pixels were made from (null for texts and other textures of their own).
    const Picture* picture = nullptr;
    /// Where the picture's visible pixels are, in its own pixels (null: anywhere in its rectangle).
    const PictureFootprint* footprint = nullptr;

    explicit operator bool() const { return texture != nullptr; }
    /// All of `texture` (null gives an empty ref).
    static TextureRef Whole(SDL_Texture* texture) {
        TextureRef r;
        if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &r.width, &r.height) != 0) return r;
        r.texture = texture;
        r.textureWidth = r.width;
        r.textureHeight = r.height;
        return r;
    }
};

}  // namespace rt
