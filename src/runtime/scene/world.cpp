#include "runtime/scene/world.hpp"

#include <algorithm>
#include <stdexcept>

#include "runtime/core/log.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {
namespace {
// Returns a reference to the pointer, so the constructor and destructor can assign through it.
World*& CurrentWorld() {
    static World* w = nullptr;
    return w;
}
// Erases at most one match and keeps the order of the rest; an absent node leaves the list as it
// was.
template <class V>
void EraseOne(V& v, Node* n) {
    auto it = std::find(v.begin(), v.end(), n);
    if (it != v.end()) v.erase(it);
}
}  // namespace

World::World() { CurrentWorld() = this; }

World::~World() {
    // Components may talk to services while they go, so every node is torn down first.
    for (auto* roots : {&sceneRoots_, &persistentRoots_})
        for (auto& r : *roots) {
            MarkDestroying(r.get());
            TearDown(r.get());
        }
    // Freeing starts after both lists were torn down, so an OnDestroy callback in one tree can
    // still reach nodes of the other.
    sceneRoots_.clear();
    persistentRoots_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    // An older world that dies after a newer one was made must leave the newer one registered.
    if (CurrentWorld() == this) CurrentWorld() = nullptr;
}

World* World::Current() { return CurrentWorld(); }

void World::ThrowMissingService(const char* name) {
    throw std::logic_error(std::string("the world has no service ") + name);
}

void World::LogThrow(const Component* c, const char* what, const char* message) {
    Log::Error(std::string(what) + " of " + (c ? c->Describe() : std::string("?")) + " threw: " + message);
}

// ---------------------------------------------------------------------------------------------- nodes

Node* World::CreateNode(std::string name, Node* parent) {
    std::unique_ptr<Node> n(new Node(*this, std::move(name)));
    Node* raw = n.get();
    RegisterNode(raw);
    if (parent) {
        raw->parent_ = parent;
        // A child created under an inactive parent starts out inactive in the hierarchy too.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(n));
    } else {
        sceneRoots_.push_back(std::move(n));
    }
    return raw;
}

// The index lists are in order of registration, not scene order, which is why the look-ups have to
// compare or sort what they find.
void World::RegisterNode(Node* n) {
    byName_[n->name_].push_back(n);
    byTag_[n->tag_].push_back(n);
}

// Searches under the node's present name and tag, so both must match the lists it sits in; Rename
// and Retag keep that true. Emptied lists are dropped so that unused names do not pile up as keys.
void World::UnregisterNode(Node* n) {
    if (auto it = byName_.find(n->name_); it != byName_.end()) {
        EraseOne(it->second, n);
        if (it->second.empty()) byName_.erase(it);
    }
    if (auto it = byTag_.find(n->tag_); it != byTag_.end()) {
        EraseOne(it->second, n);
        if (it->second.empty()) byTag_.erase(it);
    }
}

// Expects name_ to hold the new name already; oldName serves to find the list the node is still
// in.
void World::Rename(Node* n, const std::string& oldName) {
    if (auto it = byName_.find(oldName); it != byName_.end()) {
        EraseOne(it->second, n);
        if (it->second.empty()) byName_.erase(it);
    }
    byName_[n->name_].push_back(n);
}

void World::Retag(Node* n, const std::string& oldTag) {
    if (auto it = byTag_.find(oldTag); it != byTag_.end()) {
        EraseOne(it->second, n);
        if (it->second.empty()) byTag_.erase(it);
    }
    byTag_[n->tag_].push_back(n);
}

// The persistent flag is read from the root of the tree, so a node deep inside gets the answer for
// its whole tree.
std::vector<std::unique_ptr<Node>>& World::RootsOf(const Node* n) {
    const Node* root = n;
    while (root->parent_) root = root->parent_;
    return root->persistent_ ? persistentRoots_ : sceneRoots_;
}

// Passes ownership to the caller: dropping the result frees the node with its subtree. parent_ is
// left as it was, and a node missing from its list is a broken invariant, hence the throw.
std::unique_ptr<Node> World::Detach(Node* n) {
    auto& list = n->parent_ ? n->parent_->children_ : RootsOf(n);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == n) {
            std::unique_ptr<Node> out = std::move(*it);
            list.erase(it);
            // Cleared only after RootsOf has used the flag to pick the list.
            n->persistent_ = false;
            return out;
        }
    throw std::logic_error("node '" + n->Path() + "' is not in its parent's list");
}

void World::KeepAcrossLoads(Node* node) {
    if (!node) return;
    while (node->parent_) node = node->parent_;
    if (node->persistent_) return;
    // Detach reads the flag to find the current list and then clears it, so the flag has to be set
    // after this call, not before.
    auto self = Detach(node);
    node->persistent_ = true;
    persistentRoots_.push_back(std::move(self));
}

bool World::IsPersistent(const Node* node) const {
    while (node && node->parent_) node = node->parent_;
    return node && node->persistent_;
}

// Because the whole subtree is marked at once, a later Destroy of a child of this node, or of the
// node itself, returns early and is not queued again.
void World::Destroy(Node* node) {
    if (!node || node->destroying_) return;
    MarkDestroying(node);
    pendingNodeDestroys_.push_back(node);
}

// Sets the mark and queues; OnDisable and OnDestroy wait for FlushDestroys.
void World::Destroy(Component* c) {
    if (!c || c->destroying_) return;
    c->destroying_ = true;
    pendingComponentDestroys_.push_back(c);
}

void World::MarkDestroying(Node* n) {
    n->destroying_ = true;
    for (auto& c : n->components_) c->destroying_ = true;
    for (auto& ch : n->children_) MarkDestroying(ch.get());
}

// Runs the callbacks and gives up the step slots but frees nothing; the caller does that
// afterwards.
void World::TearDown(Node* n) {
    // Disable everything in the subtree first, then tell everything it is destroyed.
    std::vector<Node*> order;
    std::vector<Node*> stack{n};
    while (!stack.empty()) {
        Node* cur = stack.back();
        stack.pop_back();
        order.push_back(cur);
        // Children are pushed last to first so that the first is popped first. A root with
        // children A and B, where A has a child A1, gives the order root, A, A1, B.
        for (size_t i = cur->children_.size(); i-- > 0;) stack.push_back(cur->children_[i].get());
    }
    for (Node* cur : order)
        for (auto& c : cur->components_) DisableComponent(c.get());
    for (Node* cur : order)
        for (auto& c : cur->components_) {
            // A component that never woke gets no OnDestroy. The flag falls before the call, so a
            // nested teardown cannot send it twice.
            if (c->awake_) {
                c->awake_ = false;
                Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
            }
            if (c->behaviourIndex_ >= 0) {
                // The slot is nulled, not erased: erasing would shift later components and make
                // their behaviourIndex_ wrong.
                behaviours_[static_cast<size_t>(c->behaviourIndex_)] = nullptr;
                c->behaviourIndex_ = -1;
                ++freeBehaviourSlots_;
            }
        }
}

void World::FlushDestroys() {
    // Destroy callbacks may destroy more; keep going until nothing is pending.
    while (!pendingComponentDestroys_.empty() || !pendingNodeDestroys_.empty()) {
        // The batch is moved out first, so destroys requested by callbacks land in the member list
        // and are picked up by the next round of the outer loop.
        auto comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c || !c->node_) continue;
            Node* n = c->node_;
            if (n->destroying_) continue;  // goes with its node
            DisableComponent(c);
            if (c->awake_) {
                c->awake_ = false;
                Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            if (c->behaviourIndex_ >= 0) {
                behaviours_[static_cast<size_t>(c->behaviourIndex_)] = nullptr;
                c->behaviourIndex_ = -1;
                ++freeBehaviourSlots_;
            }
            auto& list = n->components_;
            // Searched after the callbacks have run, so the position is right even if they changed
            // the component list.
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    list.erase(it);
                    break;
                }
        }
        auto nodes = std::move(pendingNodeDestroys_);
        pendingNodeDestroys_.clear();
        for (auto& h : nodes) {
            Node* n = h.Get();
            if (!n) continue;
            TearDown(n);
            // The handle is resolved again because a callback during TearDown may already have led
            // to the node being freed.
            if (Node* again = h.Get()) Detach(again).reset();
        }
    }
}

void World::DestroySceneNow() {
    // Destroy only queues here, so the root list does not change under the loop; FlushDestroys
    // then removes the roots, along with anything else that was pending.
    for (auto& r : sceneRoots_) Destroy(r.get());
    FlushDestroys();
}

void World::TakeMovedNodes(std::vector<Handle<Node>>& out) {
    out.clear();
    // The caller's emptied buffer becomes the new collecting list, so the two buffers trade places
    // from call to call.
    out.swap(movedWatched_);
    for (auto& h : out)
        if (Node* n = h.Get()) n->movedQueued_ = false;
}

// --------------------------------------------------------------------------------------------- copies

namespace {
// Copies depth first: the node, its components, then its children. Along the way it records the
// old and new id of each copied node and component in map and lists the new components in made.
void CopyTree(World& w, const Node& src, Node* parent, RemapTable& map, std::vector<Component*>& made,
              Node*& outRoot) {
    Node* copy = w.CreateNode(src.Name(), parent);
    // Set by the outermost call alone, since the recursive calls find it filled.
    if (!outRoot) outRoot = copy;
    copy->SetTag(src.Tag());
    copy->SetLayer(src.Layer());
    copy->SetLocalPosition(src.LocalPosition());
    copy->SetLocalRotation(src.LocalRotation());
    copy->SetLocalScale(src.LocalScale());
    copy->SetActive(src.ActiveSelf());
    map[PackId(src.Id())] = copy->Id();
    for (size_t i = 0; i < src.ComponentCount(); ++i) {
        Component* c = src.ComponentAt(i);
        // A skipped component gets no entry in map, so there is no copy for a reference to be
        // redirected to.
        if (c->IsBeingDestroyed()) continue;
        Component* cc = copy->AddComponent(c->CloneComponent());
        map[PackId(c->Id())] = cc->Id();
        made.push_back(cc);
    }
    for (size_t i = 0; i < src.ChildCount(); ++i) CopyTree(w, *src.Child(i), copy, map, made, outRoot);
}
}  // namespace

Node* World::Instantiate(const Node& original, Node* parent) {
    RemapTable map;
    std::vector<Component*> made;
    Node* root = nullptr;
    // Holds back Awake until the whole copy exists and its references are remapped; otherwise a
    // callback could see a half-built tree or still point into the original.
    SuspendWaking();
    CopyTree(*this, original, parent, map, made, root);
    const ComponentRegistry& reg = ComponentRegistry::Instance();
    // A separate pass, because a component may refer to a node that is copied after it.
    for (Component* c : made) reg.RemapReferences(*c, map);
    ResumeWaking();
    return root;
}

// --------------------------------------------------------------------------------------------- look-ups

bool World::SceneOrderLess(const Node* a, const Node* b) const {
    // The key is the list of sibling indexes from the root down, compared item by item. The first
    // root's second child has {0, 1}: after its parent {0}, since a prefix sorts first, and before
    // the next root {1}.
    auto key = [this](const Node* n) {
        std::vector<int> path;
        for (; n; n = n->parent_) {
            int idx = n->SiblingIndex();
            // Moves persistent roots behind the scene roots: with 3 scene roots, a persistent root
            // at index 0 counts as 3.
            if (!n->parent_ && n->persistent_) idx += static_cast<int>(sceneRoots_.size());
            path.push_back(idx);
        }
        std::reverse(path.begin(), path.end());
        return path;
    };
    return key(a) < key(b);
}

Node* World::FindByName(std::string_view name, bool includeInactive) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    Node* best = nullptr;
    for (Node* n : it->second) {
        if (n->destroying_ || (!includeInactive && !n->activeInHierarchy_)) continue;
        // Building the two keys walks up to the root, so a name with a single candidate skips the
        // comparison.
        if (!best || SceneOrderLess(n, best)) best = n;
    }
    return best;
}

std::vector<Node*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    for (Node* n : it->second)
        if (!n->destroying_ && n->activeInHierarchy_) out.push_back(n);
    std::sort(out.begin(), out.end(), [this](const Node* a, const Node* b) { return SceneOrderLess(a, b); });
    return out;
}

// Collects and sorts all the matches to return the first, so its cost grows with the number of
// nodes that carry the tag.
Node* World::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Inactive nodes match too. The first match at a level is final: if its children lack the next
// name, a later sibling of the same name is not tried.
Node* World::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const Node* cur = nullptr;
    for (auto* roots : {&sceneRoots_, &persistentRoots_}) {
        for (auto& r : *roots)
            if (r->name_ == head && !r->destroying_) {
                cur = r.get();
                break;
            }
        if (cur) break;
    }
    // Each round drops one name from the front: "Root/Child/Leaf" becomes "Child/Leaf", then
    // "Leaf", where no slash is left and the loop ends after that match.
    while (cur && slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        head = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == head && !c->destroying_) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

// ----------------------------------------------------------------------------------------- lifecycle

void World::SuspendWaking() { ++wakeSuspend_; }

void World::ResumeWaking() {
    // Suspensions nest: after two suspends the first resume goes from 2 to 1 and wakes nothing. A
    // resume with no suspend open is ignored.
    if (wakeSuspend_ == 0 || --wakeSuspend_ > 0) return;
    // Nodes were recorded in creation order, which for loads and copies is scene order.
    auto pending = std::move(suspendedWakes_);
    suspendedWakes_.clear();
    for (auto& h : pending) {
        Node* n = h.Get();
        // Checked now, not when recorded, because an Awake earlier in this loop may have destroyed
        // or deactivated the node.
        if (!n || n->destroying_ || !n->activeInHierarchy_) continue;
        // Goes by index and rereads the size because Awake may add components to this node.
        for (size_t i = 0; i < n->components_.size(); ++i) WakeComponent(n->components_[i].get());
    }
}

void World::WakeComponent(Component* c) {
    if (c->awake_ || c->destroying_) return;
    // Flag and slot are set before Awake runs, so a nested wake of the same component does
    // nothing, and components woken from inside Awake take later slots.
    c->awake_ = true;
    c->behaviourIndex_ = static_cast<int32_t>(behaviours_.size());
    behaviours_.push_back(c);
    Guard(c, "Awake", [&] { c->Awake(); });
    // Tested after Awake, which may have disabled or destroyed the component or deactivated its
    // node.
    if (c->enabled_ && !c->destroying_ && c->node_->activeInHierarchy_) EnableComponent(c);
}

// enabledNotified_ pairs the callbacks: a second enable without a disable between them sends
// nothing, and DisableComponent stays silent unless OnEnable was sent.
void World::EnableComponent(Component* c) {
    if (c->enabledNotified_ || c->destroying_) return;
    c->enabledNotified_ = true;
    Guard(c, "OnEnable", [&] { c->OnEnable(); });
    // startQueued_ survives a disable, so switching a component off and on before its Start does
    // not queue it twice.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void World::DisableComponent(Component* c) {
    if (!c->enabledNotified_) return;
    c->enabledNotified_ = false;
    ++c->disableEpoch_;
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
}

void World::NodeActivated(Node* n) {
    // Only the node is noted; ResumeWaking judges its state afresh when the suspension ends.
    if (WakingSuspended()) {
        suspendedWakes_.push_back(n);
        return;
    }
    for (size_t i = 0; i < n->components_.size(); ++i) {
        Component* c = n->components_[i].get();
        if (!c->awake_) WakeComponent(c);
        else if (c->enabled_) EnableComponent(c);
    }
}

void World::NodeDeactivated(Node* n) {
    for (size_t i = 0; i < n->components_.size(); ++i) DisableComponent(n->components_[i].get());
}

void World::RunStarts() {
    // Components on inactive objects wait here frame after frame; the two lists trade places so that
    // keeping them allocates nothing once their capacity is there.
    startWaiting_.clear();
    for (size_t i = 0; i < startQueue_.size(); ++i) {  // starts may queue more; they start now too
        Component* c = startQueue_[i].Get();
        if (!c || c->started_) continue;
        if (!c->IsActiveAndEnabled()) {
            if (!c->destroying_) startWaiting_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        Guard(c, "Start", [&] { c->Start(); });
    }
    startQueue_.swap(startWaiting_);
}

// --------------------------------------------------------------------------------------------- frame

int World::AddHook(Stage stage, std::function<void()> fn) {
    Hook h{++lastHookId_, std::move(fn)};
    if (runningHooks_ > 0)
        addedHooks_.emplace_back(stage, std::move(h));
    else
        hooks_[static_cast<int>(stage)].push_back(std::move(h));
    return lastHookId_;
}

void World::RemoveHook(int id) {
    std::erase_if(addedHooks_, [id](const auto& added) { return added.second.id == id; });
    for (auto& list : hooks_) {
        if (runningHooks_ > 0) {
            for (Hook& h : list)
                if (h.id == id) h.removed = true;  // it may be the one running now
        } else {
            std::erase_if(list, [id](const Hook& h) { return h.id == id; });
        }
    }
}

void World::RunHooks(Stage s) {
    ++runningHooks_;
    for (Hook& h : hooks_[static_cast<int>(s)]) {
        if (h.removed) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("a runtime stage threw: ") + e.what());
        } catch (...) {
            Log::Error("a runtime stage threw: unknown exception");
        }
    }
    if (--runningHooks_ > 0) return;
    for (auto& list : hooks_) std::erase_if(list, [](const Hook& h) { return h.removed; });
    for (auto& [stage, hook] : addedHooks_) hooks_[static_cast<int>(stage)].push_back(std::move(hook));
    addedHooks_.clear();
}

void World::Frame(double realElapsed) {
    if (!(realElapsed >= 0)) realElapsed = 0;  // also catches NaN
    time_.realtime += realElapsed;
    // With the default cap, a stall of 2 s adds 2 to realtime but only about 0.333 to the unscaled
    // frame time.
    time_.unscaledDeltaTime = static_cast<float>(std::min<double>(realElapsed, time_.maxDeltaTime));
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    fixedAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    const double eps = 1e-7;
    // A frame of 0.05 s owes two steps of 0.02 and carries 0.01 over. The small tolerance lets a
    // step run when rounding leaves the sum a hair short, so the accumulator may dip just below
    // zero.
    while (fixedAccumulator_ + eps >= time_.fixedDeltaTime && steps < time_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;  // what a fixed step advances by, for whoever asks inside it
        // The count is taken once, so a component woken during this step waits for the next pass.
        // Slots below it stay put because compaction happens later in the frame.
        size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = behaviours_[i];
            if (c && c->started_ && c->IsActiveAndEnabled()) Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
        RunHooks(Stage::AfterFixedStep);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        ++steps;
    }
    // Drops the backlog so that one slow frame does not burden the next ones. With the defaults,
    // 1/3 s owes 16 steps; 8 run and use 0.16, and the remaining 0.173 is discarded.
    if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ >= time_.fixedDeltaTime) fixedAccumulator_ = 0;

    RunHooks(Stage::Input);
    // Runs before the Update count is taken, so a component started here gets its first Update in
    // this same frame.
    RunStarts();
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) Guard(c, "Update", [&] { c->Update(); });
    }
    RunHooks(Stage::Sequences);
    RunHooks(Stage::Animation);
    RunHooks(Stage::Tweens);
    n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
    FlushDestroys();
    // Done here because no step loop is running, so slots may move. [A, null, B] becomes [A, B]
    // and B's index goes from 2 to 1; the wake order is kept.
    if (freeBehaviourSlots_ > 0) {
        size_t w = 0;
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (Component* c = behaviours_[i]) {
                c->behaviourIndex_ = static_cast<int32_t>(w);
                behaviours_[w++] = c;
            }
        behaviours_.resize(w);
        freeBehaviourSlots_ = 0;
    }
    RunHooks(Stage::SceneChange);
    // Clears what the scene change hooks asked to destroy, so Draw does not meet those objects.
    // Slots freed here stay null until the next frame's compaction.
    FlushDestroys();
    RunHooks(Stage::Draw);
}

}  // namespace rt
