#pragma once
// World: owns the scene graph and runs the frame. One frame, in this order:
//   1. Time: frame time = min(real elapsed, 1/3 s) x time scale; real time kept beside it.
//   2. Fixed steps of 0.02 s, as many as the scaled time owes (at most 8): component FixedUpdate, then
//      the Stage::AfterFixedStep hooks (collision triggers).
//   3. Stage::Input hooks (platform events, pointer state, per-collider pointer notifications).
//   4. Start for components that have not started; then Update.
//   5. Stage::Sequences hooks (timed sequences, calls by name).
//   6. Stage::Animation hooks.   7. Stage::Tweens hooks.   8. LateUpdate.
//   9. Deferred destroys; then Stage::SceneChange hooks (a requested scene change takes effect).
//  10. Stage::Draw hooks.
// Services (physics, drawing, audio, ...) live in the World as typed singletons and hook the stages,
// so this file knows nothing about them.
//
// Ordering: components are woken in scene order (depth first) for objects made together (a scene load
// or a copy) and in creation order otherwise; every per-frame step follows the wake order.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/scene/component.hpp"
#include "runtime/scene/node.hpp"

namespace rt {

struct Time {
    double time = 0;              // scaled seconds since start
    double realtime = 0;          // unscaled, uncapped seconds since start
    double fixedTime = 0;         // scaled time of the last fixed step
    float deltaTime = 0;          // this frame's scaled time (inside a fixed step: the fixed step)
    float unscaledDeltaTime = 0;  // this frame's time before scaling (capped at maxDeltaTime)
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maxDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

enum class Stage { AfterFixedStep, Input, Sequences, Animation, Tweens, SceneChange, Draw, Count };

/// A service: a typed singleton of the World. Destroyed in the reverse order of being added.
class Service {
public:
    virtual ~Service() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the running game (the last one made that is still alive).
    static World* Current();

    // Nodes.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    /// Deferred: the node (with its subtree) stops receiving steps now and is removed at step 9.
    void Destroy(Node* node);
    void Destroy(Component* component);
    /// A deep copy of `original` and its subtree, with the same local values, under `parent` (null: a
    /// root). References inside the copied subtree are remapped to the copies; outer ones are kept.
    /// The copy wakes at once when active.
    Node* Instantiate(const Node& original, Node* parent = nullptr);
    /// Moves a root node (or the root of the given node) to the persistent roots: it survives scene loads.
    void KeepAcrossLoads(Node* node);
    bool IsPersistent(const Node* node) const;
    /// Destroys every scene root now (not the persistent ones); used by the scene loader in step 9.
    void DestroySceneNow();
    const std::vector<std::unique_ptr<Node>>& SceneRoots() const { return sceneRoots_; }
    const std::vector<std::unique_ptr<Node>>& PersistentRoots() const { return persistentRoots_; }

    // Look-ups.
    /// The first node with this exact name in scene order (scene roots, then persistent roots).
    Node* FindByName(std::string_view name, bool includeInactive = false) const;
    /// Active nodes with this tag, in scene order.
    std::vector<Node*> FindAllWithTag(std::string_view tag) const;
    Node* FindWithTag(std::string_view tag) const;
    /// A node by its path from a root, "Root/Child/Leaf" (first match at each level).
    Node* FindByPath(std::string_view path) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (auto* roots : {&sceneRoots_, &persistentRoots_})
            for (auto& r : *roots)
                if (T* t = r->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    /// Starts now the components that are waiting for their start (as step 4 of the next frame would).
    /// For work that must see a new scene started before its first frame is drawn.
    void StartWaitingComponents() { RunStarts(); }

    // Waking. While suspended, new nodes and components do not wake; Resume wakes them in scene order.
    void SuspendWaking();
    void ResumeWaking();
    bool WakingSuspended() const { return wakeSuspend_ > 0; }

    // The frame.
    void Frame(double realElapsed);
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    float TimeScale() const { return time_.timeScale; }

    /// Runs `fn` at `stage` of every frame, after the hooks added before it; returns its id. A hook
    /// added while hooks run joins once they have finished (the same frame for a later stage). A throw
    /// out of a hook is logged and the frame goes on.
    int AddHook(Stage stage, std::function<void()> fn);
    /// Takes the hook away at once, also while hooks run (the running one finishes its call).
    void RemoveHook(int id);

    // Services.
    template <class S, class... Args>
    S& AddService(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        services_[std::type_index(typeid(S))] = serviceOrder_.size();
        serviceOrder_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* FindService() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(serviceOrder_[it->second].get());
    }
    /// The service; throws std::logic_error naming it when the world has none.
    template <class S>
    S& GetService() const {
        if (S* s = FindService<S>()) return *s;
        ThrowMissingService(typeid(S).name());
    }

    /// Runs `fn`, catching and logging a throw as coming from `c` during `what`.
    template <class F>
    static void Guard(const Component* c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogThrow(c, what, e.what());
        } catch (...) {
            LogThrow(c, what, "unknown exception");
        }
    }

    /// Number of components in the step list (for tests and benchmarks).
    size_t BehaviourCount() const { return behaviours_.size() - freeBehaviourSlots_; }
    /// Bumped whenever any node's world transform may have changed. Services that cache poses (the
    /// collision tree) compare it to skip a scan of their nodes when nothing has moved.
    uint64_t TransformEpoch() const { return transformEpoch_; }
    /// A service asks to hear when this node's world transform may change (counted: watch and
    /// unwatch in pairs). Moved watched nodes are collected, so the service looks at those alone
    /// instead of scanning everything it holds.
    void WatchTransform(Node& node) { ++node.transformWatchers_; }
    void UnwatchTransform(Node& node) {
        if (node.transformWatchers_ > 0) --node.transformWatchers_;
    }
    /// Hands over the watched nodes that moved since the last call (in the order they first moved)
    /// and starts a new list. `out` is cleared first; its capacity is reused.
    void TakeMovedNodes(std::vector<Handle<Node>>& out);

private:
    friend class Node;
    friend class Component;
    [[noreturn]] static void ThrowMissingService(const char* name);
    static void LogThrow(const Component* c, const char* what, const char* message);
    void RegisterNode(Node* n);
    void UnregisterNode(Node* n);
    void Rename(Node* n, const std::string& oldName);
    void Retag(Node* n, const std::string& oldTag);
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void NodeActivated(Node* n);
    void NodeDeactivated(Node* n);
    void RunHooks(Stage s);
    void RunStarts();
    void FlushDestroys();
    void MarkDestroying(Node* n);
    void TearDown(Node* n);
    std::unique_ptr<Node> Detach(Node* n);
    std::vector<std::unique_ptr<Node>>& RootsOf(const Node* n);
    bool SceneOrderLess(const Node* a, const Node* b) const;

    Time time_;
    double fixedAccumulator_ = 0;
    std::vector<std::unique_ptr<Node>> sceneRoots_;
    std::vector<std::unique_ptr<Node>> persistentRoots_;
    std::vector<Component*> behaviours_;  // wake order; null entries are free slots, compacted at step 9
    size_t freeBehaviourSlots_ = 0;
    uint64_t transformEpoch_ = 0;
    std::vector<Handle<Node>> movedWatched_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Component>> startWaiting_;  // RunStarts' scratch list
    std::vector<Handle<Node>> pendingNodeDestroys_;
    std::vector<Handle<Component>> pendingComponentDestroys_;
    std::vector<Handle<Node>> suspendedWakes_;
    int wakeSuspend_ = 0;
    std::unordered_map<std::string, std::vector<Node*>> byName_;
    std::unordered_map<std::string, std::vector<Node*>> byTag_;
    struct Hook {
        int id;
        std::function<void()> fn;
        bool removed = false;
    };
    // Hooks added while hooks run wait in addedHooks_ until the outermost run ends; removed ones are
    // marked and erased then, so no hook's callable moves or goes away while it runs.
    std::vector<Hook> hooks_[static_cast<int>(Stage::Count)];
    std::vector<std::pair<Stage, Hook>> addedHooks_;
    int runningHooks_ = 0;
    int lastHookId_ = 0;
    std::unordered_map<std::type_index, size_t> services_;
    std::vector<std::unique_ptr<Service>> serviceOrder_;
};

}  // namespace rt
