#pragma once
// TextureSlot: a drawable's memory of the texture it drew with last frame, so a steady sprite skips
// the texture cache's look-up, a sprite whose size changes by less than a pixel keeps its texture, and
// one whose size is being animated keeps drawing the texture it has until the size comes to rest.
// Only the Renderer's PictureTextures reads or writes it; the owner and generation checks make a slot
// from another renderer, or from before a texture reload or eviction, fall back to the look-up.
#include <cstdint>

namespace rt {

struct TextureSlot {
    TextureSlot() = default;
    // A copied drawable starts with an empty slot: the texture was its original's business.
    TextureSlot(const TextureSlot&) {}
    TextureSlot& operator=(const TextureSlot&) {
        owner = nullptr;
        entry = nullptr;
        askedFrame = 0;
        settled = false;
        return *this;
    }

    const void* owner = nullptr;
    void* entry = nullptr;
    uint64_t serial = 0;
    uint64_t generation = 0;
    // The size asked for, the frame it was first asked in, and whether it was the same the frame
    // before: a size still changing from frame to frame is not rasterised until it comes to rest.
    int askedWidth = 0, askedHeight = 0;
    uint64_t askedFrame = 0;
    bool settled = false;
};

}  // namespace rt
