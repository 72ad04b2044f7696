#pragma once
// Node: one object of the scene graph. It has a name, one tag, one physics layer, an own active flag,
// a parent and ordered children, a local transform (position, full 3D rotation, scale) with cached
// world values, and components. Nodes are made and destroyed through the World, which owns them.
//
// World values are derived lazily: a change of a local value marks the subtree dirty, a read
// recomputes. Setting either the local or the world value keeps the other consistent.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/object.hpp"

namespace rt {

class World;

class Node final : public Object {
public:
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    World& GetWorld() const { return *world_; }

    // Identity and flags.
    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsBeingDestroyed() const { return destroying_; }
    /// "Root/Child/Leaf": names from the root down, for log lines and dumps.
    std::string Path() const;

    // Hierarchy.
    Node* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    /// Moves this node under `parent` (null: a scene root) as its last child. By default the world pose
    /// is kept; with keepWorldPose false the local values are kept instead.
    void SetParent(Node* parent, bool keepWorldPose = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Depth-first search of the descendants (not self) for an exact name.
    Node* FindChild(std::string_view name) const;
    bool IsDescendantOf(const Node* ancestor) const;

    // Transform.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEuler() const { return localRotation_.ToEuler(); }
    void SetLocalEuler(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 Euler() const { return Rotation().ToEuler(); }
    void SetEuler(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// The product of the scales up the chain (ignores skew, like most engines' "lossy" scale).
    Vec3 LossyScale() const;
    void SetLossyScale(Vec3 s);
    const Mat4& LocalToWorld() const;
    /// Asks the cache for what LocalToWorld reads, ahead of the call (a hint: it changes nothing).
    void PrefetchTransform() const {
        __builtin_prefetch(&world_matrix_);
        __builtin_prefetch(reinterpret_cast<const char*>(&world_matrix_) + sizeof(Mat4) - 1);
        __builtin_prefetch(&dirty_);
    }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().InverseAffine().TransformPoint(world); }
    /// Bumped whenever the world transform may have changed; services compare it to cached values.
    uint64_t WorldVersion() const { return worldVersion_; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds an already made component (used by copies and the scene loader).
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// On this node and its descendants, depth first, self first, children in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// On this node, then up its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

private:
    friend class World;
    friend class Component;
    Node(World& world, std::string name);
    Component* Attach(std::unique_ptr<Component> c);
    void MarkDirty();
    void UpdateWorld() const;
    void RefreshActive(bool parentActive);
    void WakeSubtree();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_matrix_;
    mutable Quat worldRotation_{};
    mutable Vec3 lossyScale_{1, 1, 1};
    mutable bool dirty_ = true;
    uint64_t worldVersion_ = 1;
    int transformWatchers_ = 0;  // services that want to hear when this node moves
    bool movedQueued_ = false;   // already in the world's list of moved watched nodes
};

}  // namespace rt
