#include "runtime/core/content_hash.hpp"

#include <cstring>

namespace rt {
namespace {
constexpr uint64_t kMul1 = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMul2 = 0xC2B2AE3D27D4EB4Full;

uint64_t Rotl(uint64_t v, int r) {
    return (v << r) | (v >> (64 - r));
}

// The last step mixes every input bit into every output bit (a standard 64-bit finaliser).
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}
}  // namespace

uint64_t ContentHash::Of(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Four independent lanes a word each, so the multiplies of a picture's megabytes overlap.
    uint64_t lane[4] = {kMul1, kMul2, ~kMul1, ~kMul2};
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            uint64_t v;
            std::memcpy(&v, p + i + 8 * static_cast<size_t>(k), 8);
            lane[k] = Rotl(lane[k] ^ (v * kMul2), 31) * kMul1;
        }
    }
    uint64_t h = Rotl(lane[0], 1) + Rotl(lane[1], 7) + Rotl(lane[2], 12) + Rotl(lane[3], 18);
    for (; i + 8 <= size; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        h = Rotl(h ^ (v * kMul2), 27) * kMul1 + 0x52DCE729;
    }
    for (; i < size; ++i) h = Rotl(h ^ (p[i] * kMul1), 11) * kMul2;
    return Mix(h ^ static_cast<uint64_t>(size));
}

}  // namespace rt
