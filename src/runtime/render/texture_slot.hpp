#pragma once
// TextureSlot: a drawable's memory of the texture it drew with last frame, so a steady sprite skips
// the Renderer's cache look-up. Only the Renderer reads or writes it; the owner and generation checks make
// a slot from another renderer or from before a texture reload or eviction fall back to the look-up.
#include <cstdint>

namespace rt {

struct TextureSlot {
    TextureSlot() = default;
    // A copied drawable starts with an empty slot: the texture was its original's business.
    TextureSlot(const TextureSlot&) {}
    TextureSlot& operator=(const TextureSlot&) {
        owner = nullptr;
        entry = nullptr;
        return *this;
    }

    const void* owner = nullptr;
    void* entry = nullptr;
    uint64_t serial = 0;
    int bucket = 0;
    uint64_t generation = 0;
};

}  // namespace rt
