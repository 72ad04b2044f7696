#include "game/saves/interactable_saver.hpp"

#include <type_traits>
#include <unordered_map>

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

// What a component is to the walks over a thing's parts. Found by casts once per kind, not by casts of
// every component on every walk: a character has a picture and a node for every garment it can wear,
// and a load and a leave walk every thing of the room.
enum PartBits : uint8_t { kThing = 1, kPicture = 2, kCollider = 4 };
uint8_t PartOf(const rt::Component& c) {
    static std::unordered_map<const char*, uint8_t> byKind;
    auto [it, fresh] = byKind.try_emplace(c.KindName(), 0);
    if (fresh)
        it->second = static_cast<uint8_t>((dynamic_cast<const Interactable*>(&c) ? kThing : 0) |
                                          (dynamic_cast<const rt::Drawable*>(&c) ? kPicture : 0) |
                                          (dynamic_cast<const rt::Collider*>(&c) ? kCollider : 0));
    return it->second;
}

/// Every component of kind T (a picture or a collider) on `node` and below it, inactive ones too,
/// in subtree order, stopping at things of their own (a cup standing on a tray keeps its own pictures).
template <class T, class F>
void ForOwnParts(rt::Node& node, bool root, F&& f) {
    static_assert(std::is_same_v<T, rt::Drawable> || std::is_same_v<T, rt::Collider>);
    constexpr uint8_t kWanted = std::is_same_v<T, rt::Drawable> ? kPicture : kCollider;
    const size_t count = node.ComponentCount();
    if (!root)
        for (size_t i = 0; i < count; ++i)
            if (const rt::Component* c = node.ComponentAt(i); !c->IsBeingDestroyed() && (PartOf(*c) & kThing)) return;
    for (size_t i = 0; i < count; ++i) {
        rt::Component* c = node.ComponentAt(i);
        if (!c->IsBeingDestroyed() && (PartOf(*c) & kWanted)) f(static_cast<T&>(*c));
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) ForOwnParts<T>(*node.Child(i), false, f);
}

bool LoopPlays(const Interactable& it) {
    const rt::AudioSource* s = it.myAudioSource.Get();
    return it.isLoopType && s && s->IsPlaying();
}

// Builds the state.
class CaptureFields final : public ThingFields {
  public:
    explicit CaptureFields(const CaptureContext& ctx) : ctx_(ctx) {}
    rt::Json Take() { return std::move(state_); }

    void Bool(const char* field, bool v) override { state_[field] = v; }
    void Int(const char* field, int v) override { state_[field] = v; }
    void Text(const char* field, std::string_view v) override { state_[field] = v; }
    void MaybeBool(const char* field, int v) override { state_[field] = v < 0 ? rt::Json() : rt::Json(v == 1); }
    void Numbers(const char* field, const float* v, size_t n) override {
        rt::Json& list = state_[field] = rt::Json::array();
        for (size_t i = 0; i < n; ++i) list.push_back(v[i]);
    }
    void Name(const char* field, const rt::Node* node) override { state_[field] = ctx_.KeyOf(node); }
    void BeginList(const char* field) override { list_ = &(state_[field] = rt::Json::array()); }
    void Switch(bool on) override { list_->push_back(on); }
    void Picture(std::string_view layer, int order, uint64_t putDown) override {
        list_->push_back(rt::Json::array({layer, order, putDown}));
    }
    void EndList() override { list_ = nullptr; }

  private:
    const CaptureContext& ctx_;
    rt::Json state_ = rt::Json::object();
    rt::Json* list_ = nullptr;
};

// Compares a saved state with what a capture would build, field by field, building nothing: the
// values are compared as JSON compares them, and a state with a field more or less does not match.
class MatchFields final : public ThingFields {
  public:
    MatchFields(const rt::Json& state, const CaptureContext& ctx)
        : state_(state), ctx_(ctx), same_(state.is_object()) {}
    bool Same() const { return same_ && said_ == state_.size(); }

    void Bool(const char* field, bool v) override { Is(Field(field), v); }
    void Int(const char* field, int v) override { Is(Field(field), v); }
    void Text(const char* field, std::string_view v) override { IsText(Field(field), v); }
    void MaybeBool(const char* field, int v) override {
        if (const rt::Json* j = Field(field)) same_ = v < 0 ? j->is_null() : *j == (v == 1);
    }
    void Numbers(const char* field, const float* v, size_t n) override {
        const rt::Json* j = Field(field);
        if (!j) return;
        if (!j->is_array() || j->size() != n) {
            same_ = false;
            return;
        }
        for (size_t i = 0; i < n && same_; ++i) Is(&(*j)[i], v[i]);
    }
    void Name(const char* field, const rt::Node* node) override {
        const rt::Json* j = Field(field);
        if (!j) return;
        if (!node) {
            same_ = j->is_null();
            return;
        }
        IsText(j, ctx_.NameOf(node).value_or(std::string_view()));
    }
    void BeginList(const char* field) override {
        list_ = Field(field);
        at_ = 0;
        if (list_ && !list_->is_array()) same_ = false;
        if (!same_) list_ = nullptr;
    }
    void Switch(bool on) override {
        if (const rt::Json* j = Item()) Is(j, on);
    }
    void Picture(std::string_view layer, int order, uint64_t putDown) override {
        const rt::Json* j = Item();
        if (!j) return;
        if (!j->is_array() || j->size() != 3) {
            same_ = false;
            return;
        }
        IsText(&(*j)[0], layer);
        if (same_) Is(&(*j)[1], order);
        if (same_) Is(&(*j)[2], putDown);
    }
    void EndList() override {
        if (list_ && at_ != list_->size()) same_ = false;
        list_ = nullptr;
    }

  private:
    const rt::Json* Field(const char* field) {
        if (!same_) return nullptr;
        ++said_;
        const auto it = state_.find(field);
        if (it == state_.end()) {
            same_ = false;
            return nullptr;
        }
        return &*it;
    }
    const rt::Json* Item() {
        if (!list_ || !same_) return nullptr;
        if (at_ >= list_->size()) {
            same_ = false;
            return nullptr;
        }
        return &(*list_)[at_++];
    }
    // A number or a switch: a JSON value of its own, which holds it without allocating.
    template <class T>
    void Is(const rt::Json* j, T v) {
        if (j) same_ = *j == rt::Json(v);
    }
    void IsText(const rt::Json* j, std::string_view v) {
        if (j) same_ = j->is_string() && j->get_ref<const std::string&>() == v;
    }

    const rt::Json& state_;
    const CaptureContext& ctx_;
    bool same_;
    size_t said_ = 0;
    const rt::Json* list_ = nullptr;
    size_t at_ = 0;
};

}  // namespace

void InteractableSaver::SayThing(const Interactable& it, const CaptureContext& ctx, ThingFields& out,
                                 const float* shownScale) {
    rt::Node& node = it.GetNode();
    const rt::Vec3 p = node.LocalPosition();
    const rt::Quat q = node.LocalRotation();
    const rt::Vec3 s = node.LocalScale();
    const float position[3] = {p.x, p.y, p.z};
    const float rotation[4] = {q.w, q.x, q.y, q.z};
    const float scale[3] = {s.x, s.y, s.z};
    const float shown[3] = {shownScale ? *shownScale : 0, shownScale ? *shownScale : 0, shownScale ? *shownScale : 0};
    out.Name("parent", node.Parent());
    out.Int("sibling", node.SiblingIndex());
    out.Bool("active", node.ActiveSelf());
    out.Numbers("position", position, 3);
    out.Numbers("rotation", rotation, 4);
    out.Numbers("scale", shownScale ? shown : scale, 3);
    out.Bool("ChildOfPAO", it.ChildOfPAO);
    out.Bool("isAllowToDrag", shownScale ? false : it.isAllowToDrag);
    out.Bool("isAllowToChangeAnimation", it.isAllowToChangeAnimation);
    out.BeginList("sprites");
    ForOwnParts<rt::Drawable>(node, true, [&](const rt::Drawable& d) {
        out.Picture(d.sortingLayerName, d.sortingOrder, ctx.PutDownRank(d.CreationSequence()));
    });
    out.EndList();
    out.BeginList("colliders");
    ForOwnParts<rt::Collider>(node, true, [&](const rt::Collider& col) { out.Switch(col.Enabled()); });
    out.EndList();
    out.Bool("loop", LoopPlays(it));
}

void InteractableSaver::Say(const rt::Component& c, const CaptureContext& ctx, ThingFields& out) const {
    SayThing(static_cast<const Interactable&>(c), ctx, out, nullptr);
}

rt::Json InteractableSaver::Capture(const rt::Component& c, const CaptureContext& ctx) const {
    CaptureFields out(ctx);
    Say(c, ctx, out);
    return out.Take();
}

bool InteractableSaver::Matches(const rt::Component& c, const rt::Json& state, const CaptureContext& ctx) const {
    MatchFields out(state, ctx);
    Say(c, ctx, out);
    return out.Same();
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
