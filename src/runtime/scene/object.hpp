#pragma once
// Object identity. Every scene node and component is an Object with an id (slot index + generation) in
// one process-wide table. Game code holds Handles, never raw pointers across frames: a handle to a
// destroyed object reads as null, because destroying bumps the slot's generation.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rt {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means "no object"
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool Valid() const { return generation != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&);             // a copy is a new object with a new id
    Object& operator=(const Object&);  // keeps this object's own id
    ObjectId Id() const { return id_; }
    /// The live object with this id, or null when it was destroyed (or never existed).
    static Object* Find(ObjectId id);
    /// Number of live objects (for leak checks in tests).
    static size_t LiveCount();

private:
    ObjectId id_;
};

/// A checked reference to a node or component. Reads null once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : id_(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : id_(other.Id()) {}

    T* Get() const {
        Object* o = Object::Find(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    /// True when the handle was never set (as opposed to pointing at a destroyed object).
    bool IsUnset() const { return !id_.Valid(); }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }
    /// Rebinds the handle to an id (used when copies remap their inner references).
    void SetId(ObjectId id) { id_ = id; }

private:
    ObjectId id_;
};

}  // namespace rt
