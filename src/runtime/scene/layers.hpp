#pragma once
// Physics layers by name: up to 32, "Default" is layer 0. A layer mask is a bit set of layers.
// Thread-safe: the scene loader may add and look up names on its thread.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rt {

using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;

class Layers {
public:
    /// The index of a named layer, adding it when new; -1 when all 32 are taken (logged once per name).
    static int Index(std::string_view name);
    /// The index of a named layer, or -1 when no layer has that name (never adds).
    static int Find(std::string_view name);
    static std::string Name(int index);
    static LayerMask Mask(std::initializer_list<std::string_view> names);
    /// Layers that queries see when the caller gives no mask ("Ignore Raycast" is left out).
    static LayerMask DefaultQueryMask();
};

}  // namespace rt
