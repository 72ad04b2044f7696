#pragma once
// The component registry: one entry per component kind, with a factory, its fields (name, C++ type and
// how to reach it) and its callable methods by name. Scene data, UI bindings, animation events and
// calls by name all go through it, so a name nobody answers to is a logged error, never a crash.
//
// Each component kind describes itself next to its class:
//   static void Describe(rt::KindBuilder<ItemMover>& k) {
//       k.Field("isScalingEffectUse", &ItemMover::isScalingEffectUse).Method("OnTouchEnded", &ItemMover::OnTouchEnded);
//   }
// and a subsystem's registration list calls ComponentRegistry::Instance().Add<ItemMover>().
//
// Threads: kinds are added on the main thread, at start-up, before any scene is loaded (the app's and
// each subsystem's registration lists). From then on the registry is only read, and the scene loader's
// thread reads it (Find, FindField, AllFields, the kinds' factories and field accessors) while the main
// thread does too. Adding a kind while a background load may be running is a data race.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "runtime/scene/component.hpp"
#include "runtime/scene/object.hpp"

namespace rt {

/// Old object id -> the id of its copy, for remapping references inside a copied subtree.
using RemapTable = std::unordered_map<uint64_t, ObjectId>;
inline uint64_t PackId(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };

class Node;

/// A key per C++ type that needs no complete type (the address of a per-type tag), so a handle field
/// to a class that is only forward-declared still names its target type.
using TypeKey = const void*;
namespace detail {
template <class T> struct TypeTag { static constexpr char id = 0; };
}  // namespace detail
template <class T> TypeKey TypeKeyOf() { return &detail::TypeTag<T>::id; }

/// How scene data reads, binds and checks a handle field (Handle<T> or std::vector<Handle<T>>)
/// without knowing T.
struct RefAccess {
    bool list = false;
    TypeKey target = nullptr;  // T
    bool toNode = false;       // T is Node
    /// Whether an object is a T. Null when T was incomplete where the field was described: scene data
    /// then matches T against the registered kinds and their bases by TypeKey.
    std::function<bool(const Object&)> accepts;
    std::function<std::vector<ObjectId>(const void*)> read;
    std::function<void(void*, const std::vector<ObjectId>&)> write;
};

struct FieldInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<void*(Component&)> address;
    /// Set for reference fields (handles and arrays of handles): rebinds inner references of a copy.
    std::function<void(void*, const RemapTable&)> remap;
    /// Set for handle fields: lets scene data bind them by object path.
    std::shared_ptr<const RefAccess> ref;
    template <class M>
    M* Get(Component& c) const { return type == typeid(M) ? static_cast<M*>(address(c)) : nullptr; }
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

struct KindInfo {
    std::string name;
    TypeKey type = nullptr;  // the C++ class
    const KindInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // own fields, in declaration order
    std::map<std::string, MethodInfo, std::less<>> methods;
};

namespace detail {
template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type {};
template <class T> struct IsHandleVector : std::false_type {};
template <class T> struct IsHandleVector<std::vector<Handle<T>>> : std::true_type {};
template <class T> struct HandleTarget {};
template <class T> struct HandleTarget<Handle<T>> { using type = T; static constexpr bool list = false; };
template <class T> struct HandleTarget<std::vector<Handle<T>>> { using type = T; static constexpr bool list = true; };
template <class M>
std::shared_ptr<const RefAccess> MakeRefAccess() {
    using T = typename HandleTarget<M>::type;
    auto r = std::make_shared<RefAccess>();
    r->list = HandleTarget<M>::list;
    r->target = TypeKeyOf<T>();
    r->toNode = std::is_same_v<T, Node>;
    if constexpr (requires { sizeof(T); }) {
        r->accepts = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    }
    if constexpr (HandleTarget<M>::list) {
        r->read = [](const void* p) {
            std::vector<ObjectId> ids;
            for (const auto& h : *static_cast<const M*>(p)) ids.push_back(h.Id());
            return ids;
        };
        r->write = [](void* p, const std::vector<ObjectId>& ids) {
            auto& v = *static_cast<M*>(p);
            v.assign(ids.size(), {});
            for (size_t i = 0; i < ids.size(); ++i) v[i].SetId(ids[i]);
        };
    } else {
        r->read = [](const void* p) { return std::vector<ObjectId>{static_cast<const M*>(p)->Id()}; };
        r->write = [](void* p, const std::vector<ObjectId>& ids) {
            static_cast<M*>(p)->SetId(ids.empty() ? ObjectId{} : ids.front());
        };
    }
    return r;
}
template <class H>
void RemapOne(H& h, const RemapTable& t) {
    auto it = t.find(PackId(h.Id()));
    if (it != t.end()) h.SetId(it->second);
}
template <class A> constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else static_assert(sizeof(A) == 0, "methods callable by name take no argument or one bool/int/float/string");
}
/// Converts a bound argument to what the method takes (ints and floats convert; anything else is default).
template <class A> std::remove_cvref_t<A> ArgAs(const MethodArg& a) {
    using D = std::remove_cvref_t<A>;
    if (auto* p = std::get_if<D>(&a)) return *p;
    if constexpr (std::is_arithmetic_v<D>) {
        if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<D>(*f);
        if (auto* b = std::get_if<bool>(&a)) return static_cast<D>(*b);
    }
    return D{};
}
}  // namespace detail

class ComponentRegistry;

template <class T>
class KindBuilder {
public:
    KindBuilder(KindInfo& info, ComponentRegistry& reg) : info_(info), reg_(reg) {}
    template <class B>
    KindBuilder& Base();
    template <class M, class C>
    KindBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(M);
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        if constexpr (detail::IsHandle<M>::value) {
            f.remap = [](void* p, const RemapTable& t) { detail::RemapOne(*static_cast<M*>(p), t); };
            f.ref = detail::MakeRefAccess<M>();
        } else if constexpr (detail::IsHandleVector<M>::value) {
            f.remap = [](void* p, const RemapTable& t) {
                for (auto& h : *static_cast<M*>(p)) detail::RemapOne(h, t);
            };
            f.ref = detail::MakeRefAccess<M>();
        } else if constexpr (requires(M& m, const RemapTable& t) { RemapReferencesIn(m, t); }) {
            // A field type that holds handles inside (a struct, a list of structs) remaps them itself:
            // its header gives a RemapReferencesIn(M&, const RemapTable&) that argument lookup finds.
            f.remap = [](void* p, const RemapTable& t) { RemapReferencesIn(*static_cast<M*>(p), t); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class C>
    KindBuilder& Method(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.methods[name] = {name, ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class C, class A>
    KindBuilder& Method(std::string name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.methods[name] = {name, detail::ArgKindOf<A>(), [fn](Component& c, const MethodArg& a) {
                                   (static_cast<T&>(c).*fn)(detail::ArgAs<A>(a));
                               }};
        return *this;
    }

private:
    KindInfo& info_;
    ComponentRegistry& reg_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    /// Registers T (once; later calls do nothing). Calls T::Describe(KindBuilder<T>&) when T has one.
    template <class T>
    const KindInfo& Add() {
        if (const KindInfo* k = Find(T::kKindName)) return *k;
        auto info = std::make_unique<KindInfo>();
        info->name = T::kKindName;
        info->type = TypeKeyOf<T>();
        if constexpr (std::is_default_constructible_v<T>)
            info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        KindBuilder<T> b(*info, *this);
        if constexpr (requires { T::Describe(b); }) T::Describe(b);
        KindInfo& ref = *info;
        kinds_[ref.name] = std::move(info);
        return ref;
    }
    const KindInfo* Find(std::string_view name) const;
    const KindInfo* KindOf(const Component& c) const { return Find(c.KindName()); }
    /// Own fields first looked up, then the base kinds'.
    const FieldInfo* FindField(const KindInfo& kind, std::string_view name) const;
    const MethodInfo* FindMethod(const KindInfo& kind, std::string_view name) const;
    /// Every field of the kind, base kinds' fields first.
    std::vector<const FieldInfo*> AllFields(const KindInfo& kind) const;
    /// Calls a method by name. Logs one error naming the method and the component when the kind has
    /// no such method; a throw inside the method is caught and logged. Returns whether it was called.
    bool Call(Component& c, std::string_view method, const MethodArg& arg = {}) const;
    bool HasMethod(const Component& c, std::string_view method) const;
    void RemapReferences(Component& c, const RemapTable& t) const;
    std::vector<std::string> KindNames() const;

private:
    std::map<std::string, std::unique_ptr<KindInfo>, std::less<>> kinds_;
};

template <class T>
template <class B>
KindBuilder<T>& KindBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = &reg_.template Add<B>();
    return *this;
}

}  // namespace rt
