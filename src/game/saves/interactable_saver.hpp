#pragma once
// InteractableSaver: where a thing the child can carry was left. Its parent (a snap point, an area, the
// floor's object, or none), its place among the parent's children, its local position, rotation and
// scale, whether it is shown, its place and drag flags, the layer and order of each of its own
// pictures (and whether it was put down on top of its ties), whether each of its own colliders is on,
// and whether its placed sound loops. "Its own" parts stop at the things it holds, which keep
// themselves.
//
// A thing carried by the finger or still on its way (snapping, falling) is in motion: a capture keeps
// what it said when it last stood still, and Settle finishes its move at once (TweenService).
// Restoring a thing that has not started yet (it stood in a fridge that hides its shelves while
// closed) first lets it take its start snapshot, so a reset still takes it where the scene put it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/saves/component_saver.hpp"

namespace game {

class Interactable;

/// The fields of a thing's state, said once by its saver for both a capture, which builds the state,
/// and a match, which compares a saved state with the thing as it stands and builds nothing. Saying
/// them in one place keeps the two from ever disagreeing about a field.
class ThingFields {
  public:
    virtual ~ThingFields() = default;
    virtual void Bool(const char* field, bool v) = 0;
    virtual void Int(const char* field, int v) = 0;
    virtual void Text(const char* field, std::string_view v) = 0;
    /// True, false, or null for "neither" (-1).
    virtual void MaybeBool(const char* field, int v) = 0;
    /// A list of numbers: a position or scale (three) or a rotation (four).
    virtual void Numbers(const char* field, const float* v, size_t n) = 0;
    /// A node by its name in the save (null for no node, "" for one made since the room was loaded).
    virtual void Name(const char* field, const rt::Node* node) = 0;
    /// A list of switches or of pictures' places, said item by item between Begin and End.
    virtual void BeginList(const char* field) = 0;
    virtual void Switch(bool on) = 0;
    virtual void Picture(std::string_view layer, int order, uint64_t putDown) = 0;
    virtual void EndList() = 0;
};

class InteractableSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Places; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const final;
    bool Matches(const rt::Component& c, const rt::Json& state, const CaptureContext& ctx) const final;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
    bool InMotion(const rt::Component& c) const override;
    void Settle(rt::Component& c) const override;

  protected:
    /// Says every field the component keeps.
    virtual void Say(const rt::Component& c, const CaptureContext& ctx, ThingFields& out) const;
    /// The fields every carried thing keeps. With `shownScale` the thing is said at that size and not
    /// to be taken (a character waiting in the closed bar).
    static void SayThing(const Interactable& it, const CaptureContext& ctx, ThingFields& out,
                         const float* shownScale);
};

}  // namespace game
