#pragma once
// Component: the base of every behaviour on a scene node. A component overrides the notifications it
// needs; the World calls them in a fixed, stated order (see world.hpp). Every call is guarded: a throw
// is caught, logged with the component and object name, and the frame goes on.
//
// Each concrete kind puts RT_COMPONENT(ClassName) in its class body: it names the kind (scene data and
// log lines use that name) and gives the copy used by template instantiation. A copy of a component is
// a fresh, unregistered component: copy constructors of runtime components must not copy registrations
// with services (they register again when the copy wakes).
#include <memory>
#include <string>

#include "runtime/scene/object.hpp"

namespace rt {

class Node;
class World;
class Collider;

#define RT_COMPONENT(T)                                                                      \
public:                                                                                      \
    static constexpr const char* kKindName = #T;                                             \
    const char* KindName() const override { return kKindName; }                             \
    std::unique_ptr<::rt::Component> CloneComponent() const override {                       \
        return std::make_unique<T>(*this);                                                   \
    }                                                                                        \
                                                                                             \
private:

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual const char* KindName() const = 0;
    virtual std::unique_ptr<Component> CloneComponent() const = 0;

    Node& GetNode() const { return *node_; }
    World& GetWorld() const;
    bool HasNode() const { return node_ != nullptr; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, awake, not being destroyed, and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awake_; }
    bool IsStarted() const { return started_; }
    bool IsBeingDestroyed() const { return destroying_; }
    /// Changes each time the component is disabled (directly, by deactivation or by destruction).
    /// Timed work records it to know that its owner went away in the meantime.
    uint32_t DisableEpoch() const { return disableEpoch_; }
    /// "Kind on 'path/to/node'" for log lines.
    std::string Describe() const;

    // Notifications. Each is optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Collision (delivered in the fixed step to components of both objects) and per-collider pointer
    // notifications (delivered to the components of the pressed collider's object).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}

private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroying_ = false;
    bool startQueued_ = false;
    uint32_t disableEpoch_ = 0;
    int32_t behaviourIndex_ = -1;  // slot in the World's step list
};

}  // namespace rt
