#pragma once
// ComponentSaver: what one kind of component keeps of itself between visits to a room, and how it gets
// it back. One small saver per kind (an Interactable's place, a locker's door, a switch's light); the
// Savers registry finds it by the component's kind, so a new kind is one file and one line.
//
// A saver reads and restores through the component's public face only. It never keeps motion: a
// capture says where a thing stands (or, through InMotion and Settle, where it will come to rest), and
// a restore puts it there at once, silently, before the room is first drawn.
//
// Whom it talks to: RoomArrangement calls it; CaptureContext and RestoreContext turn scene nodes into
// the names a save file uses and back (RoomKeys), and collect what a restore could not find.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/math.hpp"
#include "runtime/data/codecs.hpp"

namespace rt {
class Component;
class Node;
}  // namespace rt

namespace game {

class RoomKeys;
class RestoreContext;

/// The order in which restores run: where things are first, then how they look, then the props
/// that lock what they hold (a closed fridge locks the milk put back inside it).
enum class SavePhase { Places = 0, Looks = 1, Props = 2, Count = 3 };

/// Handed to captures: the save file's name for a node.
class CaptureContext {
  public:
    CaptureContext(const RoomKeys& keys, uint64_t drawnAtLoad) : keys_(keys), drawnAtLoad_(drawnAtLoad) {}
    /// The node's name in the save file: its path when the room was loaded. Null for no node; empty
    /// (not null) for a node made since, which a save cannot name.
    rt::Json KeyOf(const rt::Node* node) const;
    /// The same name without a copy: none for a node made since the room was loaded (and for none).
    std::optional<std::string_view> NameOf(const rt::Node* node) const;
    /// How far after the room's load a picture was last put down (0: not since), comparable between
    /// the pictures of one capture: see rt::Drawable::BringToFrontOfTies.
    uint64_t PutDownRank(uint64_t creationSequence) const {
        return creationSequence > drawnAtLoad_ ? creationSequence - drawnAtLoad_ : 0;
    }

  private:
    const RoomKeys& keys_;
    uint64_t drawnAtLoad_;
};

class ComponentSaver {
  public:
    virtual ~ComponentSaver() = default;

    virtual SavePhase Phase() const = 0;
    /// What the component keeps, as a JSON object; null when it has nothing to keep.
    virtual rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const = 0;
    /// The component is in `state` now: what Capture would say equals it. A room's load asks this of
    /// every saved thing (most stand where the save has them) and a leave of every kept one, so a
    /// saver of a big state answers it without building a capture.
    virtual bool Matches(const rt::Component& c, const rt::Json& state, const CaptureContext& ctx) const {
        return Capture(c, ctx) == state;
    }
    /// Reads `state` (what Capture wrote) through ctx's readers, which note any fault in it. With a
    /// target it then puts the target in that state; without one it only reads, so a whole file is
    /// checked before anything in the room changes.
    virtual void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const = 0;
    /// A cheap value that changes whenever what Capture would say changes. Called every frame for
    /// every saved component, so it allocates nothing.
    virtual uint64_t Stamp(const rt::Component& c) const = 0;
    /// The component is on its way somewhere (carried, falling, snapping): a capture now keeps what
    /// it said when it last stood still.
    virtual bool InMotion(const rt::Component& /*c*/) const { return false; }
    /// Brings a motion to its end now, as if its time had run out (the room is being left).
    virtual void Settle(rt::Component& /*c*/) const {}
};

/// Cheap stamps: folds values into a running hash (FNV-1a over their bytes).
class StampHash {
  public:
    StampHash& Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (i * 8)) & 0xffu;
            h_ *= 1099511628211ull;
        }
        return *this;
    }
    StampHash& Add(float f);
    StampHash& Add(bool b) { return Add(static_cast<uint64_t>(b ? 1 : 2)); }
    StampHash& Add(int i) { return Add(static_cast<uint64_t>(static_cast<uint32_t>(i))); }
    StampHash& Add(rt::Vec3 v) { return Add(v.x).Add(v.y).Add(v.z); }
    StampHash& Add(rt::Quat q) { return Add(q.w).Add(q.x).Add(q.y).Add(q.z); }
    StampHash& Add(const void* p) { return Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    uint64_t Value() const { return h_; }

  private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace game
