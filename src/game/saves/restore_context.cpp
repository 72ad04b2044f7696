#include "game/saves/restore_context.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "game/saves/room_keys.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
const rt::Json& Null() {
    static const rt::Json none;
    return none;
}
// A number that can be a place in a room: anything past this is not one.
bool PlaceNumber(const rt::Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) >= 1e6) return false;
    out = static_cast<float>(d);
    return true;
}
const rt::Json& EmptyArray() {
    static const rt::Json empty = rt::Json::array();
    return empty;
}
}  // namespace

void RestoreContext::Reading(std::string_view kind, std::string_view path) {
    kind_ = kind;
    path_ = path;
}

void RestoreContext::Fault(std::string_view what) {
    if (!fault_.empty()) return;
    fault_.append(kind_).append(" on '").append(path_).append("': ").append(what);
}

const rt::Json& RestoreContext::Optional(const rt::Json& state, const char* field) const {
    if (!state.is_object()) return Null();
    auto it = state.find(field);
    return it == state.end() ? Null() : *it;
}

bool RestoreContext::Bool(const rt::Json& state, const char* field) {
    const rt::Json& v = Optional(state, field);
    if (v.is_boolean()) return v.get<bool>();
    Fault(std::string("'") + field + "' is not true or false");
    return false;
}

int RestoreContext::Int(const rt::Json& state, const char* field) {
    const rt::Json& v = Optional(state, field);
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n >= -(1ll << 30) && n <= (1ll << 30)) return static_cast<int>(n);
    }
    Fault(std::string("'") + field + "' is not a whole number");
    return 0;
}

float RestoreContext::Float(const rt::Json& state, const char* field) {
    float f = 0;
    if (PlaceNumber(Optional(state, field), f)) return f;
    Fault(std::string("'") + field + "' is not a number");
    return 0;
}

rt::Vec3 RestoreContext::Vec3(const rt::Json& state, const char* field) {
    const rt::Json& v = Optional(state, field);
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) {
        constexpr const char* kAxes[3] = {"'x' is not a number", "'y' is not a number", "'z' is not a number"};
        float xyz[3] = {};
        for (size_t i = 0; i < 3; ++i)
            if (!PlaceNumber(v[i], xyz[i])) Fault(kAxes[i]);
        return {xyz[0], xyz[1], xyz[2]};
    }
    Fault(std::string("'") + field + "' is not three numbers");
    return {};
}

rt::Quat RestoreContext::Quat(const rt::Json& state, const char* field) {
    const rt::Json& v = Optional(state, field);
    if (v.is_array() && v.size() == 4) {
        float q[4] = {};
        bool ok = true;
        for (size_t i = 0; i < 4 && ok; ++i) {
            ok = v[i].is_number() && std::isfinite(v[i].get<double>()) && std::fabs(v[i].get<double>()) <= 1.001;
            if (ok) q[i] = v[i].get<float>();
        }
        if (ok) return rt::Quat(q[0], q[1], q[2], q[3]).Normalized();
    }
    Fault(std::string("'") + field + "' is not a rotation (w, x, y, z)");
    return {};
}

std::string RestoreContext::String(const rt::Json& state, const char* field) {
    const rt::Json& v = Optional(state, field);
    if (v.is_string()) return v.get<std::string>();
    Fault(std::string("'") + field + "' is not a text");
    return {};
}

const rt::Json& RestoreContext::Array(const rt::Json& state, const char* field) {
    const rt::Json& v = Optional(state, field);
    if (v.is_array()) return v;
    Fault(std::string("'") + field + "' is not a list");
    return EmptyArray();
}

rt::Node* RestoreContext::NodeOf(const rt::Json& key) {
    if (key.is_null()) return nullptr;
    if (!key.is_string()) {
        Fault("a saved name is not a text");
        return nullptr;
    }
    const std::string& name = key.get_ref<const std::string&>();
    rt::Node* node = keys_.NodeOf(name);
    if (!node) Missing(name);
    return node;
}

void RestoreContext::Missing(const std::string& key) {
    if (missingSet_.insert(key).second) missing_.push_back(key);
}

void RestoreContext::PlaceAmongSiblings(rt::Node& node, int index) {
    wishes_.push_back(SiblingWish{&node, index});
}

void RestoreContext::PutDownAgain(rt::Drawable& d, uint64_t rank) {
    putDown_.emplace_back(rank, &d);
}

void RestoreContext::FinishPlaces() {
    std::stable_sort(putDown_.begin(), putDown_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [rank, h] : putDown_)
        if (rt::Drawable* d = h.Get()) d->BringToFrontOfTies();
    putDown_.clear();
    // Each parent's wishes, the parents in the order their first wish came, so the work is repeatable.
    std::vector<std::pair<rt::Node*, std::vector<size_t>>> parents;
    std::unordered_map<const rt::Node*, size_t> parentAt;
    for (size_t k = 0; k < wishes_.size(); ++k)
        if (rt::Node* n = wishes_[k].node.Get(); n && n->Parent()) {
            auto [it, fresh] = parentAt.emplace(n->Parent(), parents.size());
            if (fresh) parents.emplace_back(n->Parent(), std::vector<size_t>());
            parents[it->second].second.push_back(k);
        }
    for (const auto& [parent, wished] : parents) {
        const size_t count = parent->ChildCount();
        std::vector<rt::Node*> order(count, nullptr);
        std::vector<bool> placed(count, false);
        for (const size_t k : wished) {
            const SiblingWish& w = wishes_[k];
            rt::Node* n = w.node.Get();
            if (!n || n->Parent() != parent || w.index < 0 || static_cast<size_t>(w.index) >= count) continue;
            const auto at = static_cast<size_t>(w.index);
            const auto now = static_cast<size_t>(n->SiblingIndex());
            if (order[at] || placed[now]) continue;  // two wishes for one place (or one thing): the first counts
            order[at] = n;
            placed[now] = true;
        }
        size_t gap = 0;
        for (size_t i = 0; i < count; ++i) {
            if (placed[i]) continue;
            while (gap < count && order[gap]) ++gap;
            if (gap < count) order[gap] = parent->Child(i);
        }
        // Front to back: moving the i-th wanted child to place i never disturbs the places before it.
        for (size_t i = 0; i < count; ++i)
            if (order[i] && order[i]->SiblingIndex() != static_cast<int>(i)) order[i]->SetSiblingIndex(static_cast<int>(i));
    }
    wishes_.clear();
}

}  // namespace game
