/*
 * Looks up component kinds, fields and methods by name and acts on what it finds. KindOf gives a
 * component's entry, and the field and method lookups walk from a kind along its `base` links, so
 * the nearest definition wins; Call and RemapReferences build on the same chain.
 */
#include "runtime/scene/registry.hpp"

#include "runtime/core/log.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry r;
    return r;
}

const KindInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : it->second.get();
}

const FieldInfo* ComponentRegistry::FindField(const KindInfo& kind, std::string_view name) const {
    for (const KindInfo* k = &kind; k; k = k->base)
        for (const FieldInfo& f : k->fields)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* ComponentRegistry::FindMethod(const KindInfo& kind, std::string_view name) const {
    for (const KindInfo* k = &kind; k; k = k->base) {
        auto it = k->methods.find(name);
        if (it != k->methods.end()) return &it->second;
    }
    return nullptr;
}

std::vector<const FieldInfo*> ComponentRegistry::AllFields(const KindInfo& kind) const {
    std::vector<const KindInfo*> chain;
    // The walk goes from derived to base, so inserting at the front turns it round: for C based on
    // B based on A, the fields come out as A, B, C.
    for (const KindInfo* k = &kind; k; k = k->base) chain.insert(chain.begin(), k);
    std::vector<const FieldInfo*> out;
    for (const KindInfo* k : chain)
        for (const FieldInfo& f : k->fields) out.push_back(&f);
    return out;
}

bool ComponentRegistry::HasMethod(const Component& c, std::string_view method) const {
    const KindInfo* k = KindOf(c);
    return k && FindMethod(*k, method);
}

bool ComponentRegistry::Call(Component& c, std::string_view method, const MethodArg& arg) const {
    const KindInfo* k = KindOf(c);
    const MethodInfo* m = k ? FindMethod(*k, method) : nullptr;
    if (!m) {
        Log::Error("no method '" + std::string(method) + "' on " + c.Describe());
        return false;
    }
    // The result is true once the method was found; a throw caught by the guard does not change
    // it.
    World::Guard(&c, m->name.c_str(), [&] { m->call(c, arg); });
    return true;
}

void ComponentRegistry::RemapReferences(Component& c, const RemapTable& t) const {
    // An unregistered kind gives null and the loop does nothing. Handle fields whose target is not
    // in `t` keep their ids.
    const KindInfo* k = KindOf(c);
    for (; k; k = k->base)
        for (const FieldInfo& f : k->fields)
            if (f.remap) f.remap(f.address(c), t);
}

std::vector<std::string> ComponentRegistry::KindNames() const {
    std::vector<std::string> out;
    for (auto& [name, info] : kinds_) out.push_back(name);
    return out;
}

}  // namespace rt
