#include "runtime/scene/layers.hpp"

#include <array>

namespace rt {
namespace {
struct LayerTable {
    std::array<std::string, 32> names{};
    int count = 0;
    LayerTable() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[3] = "UI";
        count = 4;
    }
};
LayerTable& Table() {
    static LayerTable t;
    return t;
}
}  // namespace

int Layers::Find(std::string_view name) {
    LayerTable& t = Table();
    for (int i = 0; i < t.count; ++i)
        if (t.names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

int Layers::Index(std::string_view name) {
    int i = Find(name);
    if (i >= 0) return i;
    LayerTable& t = Table();
    if (t.count >= 32) return -1;
    t.names[static_cast<size_t>(t.count)] = std::string(name);
    return t.count++;
}

std::string Layers::Name(int index) {
    if (index < 0 || index >= 32) return {};
    return Table().names[static_cast<size_t>(index)];
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    for (auto n : names) {
        int i = Index(n);
        if (i >= 0) m |= 1u << i;
    }
    return m;
}

LayerMask Layers::DefaultQueryMask() { return kAllLayers & ~(1u << 2); }

}  // namespace rt
