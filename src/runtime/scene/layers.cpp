#include "runtime/scene/layers.hpp"

#include <array>
#include <atomic>
#include <mutex>
#include <set>

#include "runtime/core/log.hpp"

namespace rt {
namespace {
// The scene loader resolves layer names on its thread while the game queries layers on the main
// thread. A published name never changes, so readers only need the count (acquire); adding a name
// takes the lock and publishes it by bumping the count (release).
struct LayerTable {
    std::array<std::string, 32> names{};
    std::atomic<int> count{0};
    std::mutex adding;
    std::set<std::string, std::less<>> refused;  // names already logged as finding no layer
    LayerTable() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[3] = "UI";
        count.store(4, std::memory_order_release);
    }
};
LayerTable& Table() {
    static LayerTable t;
    return t;
}
}  // namespace

int Layers::Find(std::string_view name) {
    LayerTable& t = Table();
    const int n = t.count.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (t.names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

int Layers::Index(std::string_view name) {
    int i = Find(name);
    if (i >= 0) return i;
    LayerTable& t = Table();
    std::lock_guard lock(t.adding);
    if ((i = Find(name)) >= 0) return i;  // added by another thread meanwhile
    const int n = t.count.load(std::memory_order_relaxed);
    if (n >= 32) {
        if (t.refused.insert(std::string(name)).second)
            Log::Error("layers: all 32 physics layers are taken; '" + std::string(name) + "' gets none");
        return -1;
    }
    t.names[static_cast<size_t>(n)] = std::string(name);
    t.count.store(n + 1, std::memory_order_release);
    return n;
}

std::string Layers::Name(int index) {
    LayerTable& t = Table();
    if (index < 0 || index >= t.count.load(std::memory_order_acquire)) return {};
    return t.names[static_cast<size_t>(index)];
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
