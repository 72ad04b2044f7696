#include "game/saves/interactable_saver.hpp"

#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "game/saves/restore_context.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

namespace {

rt::Json Array3(rt::Vec3 v) { return rt::Json::array({v.x, v.y, v.z}); }

/// Every component of kind T on `node` and below it, inactive ones too, in subtree order, stopping
/// at things of their own (a cup standing on a tray keeps its own pictures).
template <class T, class F>
void ForOwnParts(rt::Node& node, bool root, F&& f) {
    if (!root && node.GetComponent<Interactable>()) return;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        rt::Component* c = node.ComponentAt(i);
        if (c->IsBeingDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c)) f(*t);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) ForOwnParts<T>(*node.Child(i), false, f);
}

bool LoopPlays(const Interactable& it) {
    const rt::AudioSource* s = it.myAudioSource.Get();
    return it.isLoopType && s && s->IsPlaying();
}

}  // namespace

rt::Json InteractableSaver::Capture(const rt::Component& c, const CaptureContext& ctx) const {
    const auto& it = static_cast<const Interactable&>(c);
    rt::Node& node = it.GetNode();
    rt::Json sprites = rt::Json::array();
    ForOwnParts<rt::Drawable>(node, true, [&](const rt::Drawable& d) {
        sprites.push_back(rt::Json::array({d.sortingLayerName, d.sortingOrder, ctx.PutDownRank(d.CreationSequence())}));
    });
    rt::Json colliders = rt::Json::array();
    ForOwnParts<rt::Collider>(node, true, [&](const rt::Collider& col) { colliders.push_back(col.Enabled()); });
    const rt::Quat q = node.LocalRotation();
    return rt::Json{{"parent", ctx.KeyOf(node.Parent())},
                    {"sibling", node.SiblingIndex()},
                    {"active", node.ActiveSelf()},
                    {"position", Array3(node.LocalPosition())},
                    {"rotation", rt::Json::array({q.w, q.x, q.y, q.z})},
                    {"scale", Array3(node.LocalScale())},
                    {"ChildOfPAO", it.ChildOfPAO},
                    {"isAllowToDrag", it.isAllowToDrag},
                    {"isAllowToChangeAnimation", it.isAllowToChangeAnimation},
                    {"sprites", std::move(sprites)},
                    {"colliders", std::move(colliders)},
                    {"loop", LoopPlays(it)}};
}

void InteractableSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const rt::Json& parentKey = ctx.Optional(state, "parent");
    if (!parentKey.is_null() && !parentKey.is_string()) ctx.Fault("'parent' is not a name");
    const int sibling = ctx.Int(state, "sibling");
    const bool active = ctx.Bool(state, "active");
    const rt::Vec3 position = ctx.Vec3(state, "position");
    const rt::Quat rotation = ctx.Quat(state, "rotation");
    const rt::Vec3 scale = ctx.Vec3(state, "scale");
    const bool childOfPAO = ctx.Bool(state, "ChildOfPAO");
    const bool allowDrag = ctx.Bool(state, "isAllowToDrag");
    const bool allowAnimation = ctx.Bool(state, "isAllowToChangeAnimation");
    const rt::Json& sprites = ctx.Array(state, "sprites");
    for (const rt::Json& s : sprites)
        if (!s.is_array() || s.size() != 3 || !s[0].is_string() || !s[1].is_number_integer() ||
            !s[2].is_number_unsigned())
            ctx.Fault("a picture's place is not [layer, order, put down]");
    const rt::Json& colliders = ctx.Array(state, "colliders");
    for (const rt::Json& b : colliders)
        if (!b.is_boolean()) ctx.Fault("a collider's switch is not true or false");
    const bool loop = ctx.Bool(state, "loop");
    if (!target) return;

    auto& it = static_cast<Interactable&>(*target);
    rt::Node& node = it.GetNode();
    // Before it moves: a thing that has not started yet records where the scene put it.
    it.RecordStart();
    // An empty name is a parent made while the room was played, which no save can name: the thing
    // stays where the scene puts it. A missing one is noted by NodeOf.
    const bool named = parentKey.is_null() || !parentKey.get_ref<const std::string&>().empty();
    rt::Node* parent = named ? ctx.NodeOf(parentKey) : nullptr;
    const bool placeKnown = named && (parentKey.is_null() || parent) &&
                            !(parent && (parent == &node || parent->IsDescendantOf(&node)));
    if (placeKnown) {
        if (node.Parent() != parent) node.SetParent(parent, /*keepWorldPose=*/false);
        node.SetLocalPosition(position);
        node.SetLocalRotation(rotation);
        node.SetLocalScale(scale);
        ctx.PlaceAmongSiblings(node, sibling);
        it.ChildOfPAO = childOfPAO;
    }
    node.SetActive(active);
    it.isAllowToDrag = allowDrag;
    it.isAllowToChangeAnimation = allowAnimation;
    size_t i = 0;
    ForOwnParts<rt::Drawable>(node, true, [&](rt::Drawable& d) {
        if (i >= sprites.size()) return;
        const rt::Json& s = sprites[i++];
        d.sortingLayerName = s[0].get<std::string>();
        d.sortingOrder = s[1].get<int>();
        if (const uint64_t rank = s[2].get<uint64_t>(); rank > 0) ctx.PutDownAgain(d, rank);
    });
    i = 0;
    ForOwnParts<rt::Collider>(node, true, [&](rt::Collider& col) {
        if (i < colliders.size()) col.SetEnabled(colliders[i++].get<bool>());
    });
    if (loop && it.isLoopType) it.PlayLoopSound();
}

uint64_t InteractableSaver::Stamp(const rt::Component& c) const {
    const auto& it = static_cast<const Interactable&>(c);
    rt::Node& node = it.GetNode();
    StampHash h;
    h.Add(node.Parent()).Add(node.LocalPosition()).Add(node.LocalRotation()).Add(node.LocalScale());
    h.Add(node.ActiveSelf()).Add(it.ChildOfPAO).Add(it.isAllowToDrag).Add(it.isAllowToChangeAnimation);
    ForOwnParts<rt::Drawable>(node, true, [&](const rt::Drawable& d) {
        h.Add(d.SortingLayerRank()).Add(d.sortingOrder).Add(d.CreationSequence());
    });
    ForOwnParts<rt::Collider>(node, true, [&](const rt::Collider& col) { h.Add(col.Enabled()); });
    h.Add(LoopPlays(it));
    return h.Value();
}

bool InteractableSaver::InMotion(const rt::Component& c) const {
    const rt::Node& node = c.GetNode();
    return ItemMover::selectedItem->Get() == &node || rt::Tween::IsSettling(const_cast<rt::Node&>(node));
}

void InteractableSaver::Settle(rt::Component& c) const {
    // A thing in the finger stays where it last stood; one on its way gets there now.
    if (ItemMover::selectedItem->Get() == &c.GetNode()) return;
    rt::Tween::Complete(c.GetNode());
}

}  // namespace game
