#pragma once
// SortingLayers: the fixed drawing layers by name, back to front: "Default" 0, "Character_Layer" 1,
// "Minigame" 2, "Drag_Layer" 3 (the UI draws after all of them). Drawables store the layer's name,
// because scene data and game code speak in names; the renderer asks here for the rank it sorts by.
// An unknown name draws as Default and is logged once per name, so a typo in scene data shows up once
// instead of flooding the log every frame.
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "runtime/core/statics.hpp"

namespace rt {

class SortingLayers {
public:
    static constexpr int kCount = 4;
    /// The rank of a layer name (0 = back); unknown names log one warning per name and give 0.
    static int Rank(std::string_view name);
    /// The rank, or -1 when the name is not a layer (never logs).
    static int Find(std::string_view name);
    /// The name of a rank in [0, kCount); "Default" for anything else.
    static const char* Name(int rank);

private:
    // Names already warned about; reset with the other statics so each test sees its own first warning.
    static ClassStatic<std::set<std::string, std::less<>>> warned_;
};

}  // namespace rt
