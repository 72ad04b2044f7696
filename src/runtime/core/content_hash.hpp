#pragma once
// ContentHash: a fast 64-bit hash of a run of bytes, for telling files and pixel buffers apart by what
// they hold (the picture cache on disk keys entries by it and checks their pixels with it). Not a
// cryptographic hash: it guards against damage and stale entries, not against an attacker.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rt {

class ContentHash {
  public:
    static uint64_t Of(const void* data, size_t size);
    static uint64_t Of(std::string_view bytes) { return Of(bytes.data(), bytes.size()); }
};

}  // namespace rt
