/*
 * Keeps a node's place in the tree, its active state and its cached world transform. Local values
 * are the source: the transform setters store them and call MarkDirty, and the world getters call
 * UpdateWorld, which refreshes stale ancestors first. Activity is instead pushed down at once by
 * RefreshActive, which reports each switch to the World. Name and tag changes are passed on to the
 * World together with the old value.
 */
#include "runtime/scene/node.hpp"

#include <algorithm>

#include "runtime/core/log.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Node::~Node() {
    // Children go first so that every node of the subtree leaves the look-up tables.
    children_.clear();
    // Component destructors run while the node's other fields are still alive and before it is
    // unregistered.
    components_.clear();
    world_->UnregisterNode(this);
}

void Node::SetName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    world_->Rename(this, old);
}

void Node::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_->Retag(this, old);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // A node is active only if its whole parent chain is, so an unchanged result means nothing
    // below changes either and the walk can stop.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) world_->NodeActivated(this);
    else world_->NodeDeactivated(this);
    // Indexing with a fresh size() still works if children are added during the walk, and passing
    // the member instead of `now` lets a nested change reach the children still to come.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

std::string Node::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsDescendantOf(this))) {
        Log::Error("cannot put '" + Path() + "' under its own descendant '" + parent->Path() + "'");
        return;
    }
    if (parent && &parent->GetWorld() != world_) {
        Log::Error("cannot put '" + Path() + "' under a node of another world");
        return;
    }
    // Read before the move, while the old parent still counts. Reading also clears dirty_;
    // otherwise MarkDirty below could return early and leave the version unchanged.
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    std::unique_ptr<Node> self = world_->Detach(this);
    parent_ = parent;
    if (parent) parent->children_.push_back(std::move(self));
    else world_->sceneRoots_.push_back(std::move(self));
    if (keepWorldPose) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(wp);
            localRotation_ = (parent->Rotation().Conjugate() * wr).Normalized();
            Vec3 ps = parent->LossyScale();
            // A zero parent scale cannot be divided out, so that axis becomes 0; otherwise world
            // scale 6 under parent scale 2 gives local 3.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

int Node::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->RootsOf(this);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->RootsOf(this);
    int cur = SiblingIndex();
    if (cur < 0) return;
    // `index` is the final position, counted after removal: moving A to 2 in A B C D gives B C A
    // D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[static_cast<size_t>(cur)]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

Node* Node::FindChild(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->FindChild(name)) return n;
    }
    return nullptr;
}

void Node::MarkDirty() {
    if (dirty_) return;  // a dirty node's subtree is already dirty
    dirty_ = true;
    // Several changes between two world reads raise the version once, since the first leaves the
    // node dirty.
    ++worldVersion_;
    ++world_->transformEpoch_;
    if (transformWatchers_ > 0 && !movedQueued_) {
        movedQueued_ = true;
        world_->movedWatched_.push_back(this);
    }
    for (auto& c : children_) c->MarkDirty();
}

void Node::UpdateWorld() const {
    if (!dirty_) return;
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // A clean node must not have a dirty ancestor, or MarkDirty's early return would skip it;
        // refreshing the parent first keeps that true.
        parent_->UpdateWorld();
        world_matrix_ = parent_->world_matrix_ * local;
        worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
        lossyScale_ = Scale(parent_->lossyScale_, localScale_);
    } else {
        world_matrix_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

void Node::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Node::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Node::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Node::Position() const {
    UpdateWorld();
    return world_matrix_.Translation();
}

void Node::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Node::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Node::SetRotation(Quat q) {
    // For a unit quaternion the conjugate is the inverse, so this takes out the parent's rotation.
    SetLocalRotation(parent_ ? parent_->Rotation().Conjugate() * q : q);
}

Vec3 Node::LossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

void Node::SetLossyScale(Vec3 s) {
    if (!parent_) return SetLocalScale(s);
    Vec3 ps = parent_->LossyScale();
    SetLocalScale({ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0});
}

const Mat4& Node::LocalToWorld() const {
    UpdateWorld();
    return world_matrix_;
}

Component* Node::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    // Waking comes last, when the component has its node and is in the list. On an inactive node
    // nothing wakes here; while waking is suspended the node, not the component, is queued.
    if (activeInHierarchy_ && !destroying_) {
        if (world_->WakingSuspended()) world_->suspendedWakes_.push_back(this);
        else world_->WakeComponent(raw);
    }
    return raw;
}

}  // namespace rt
