#pragma once
// The savers of the people and their clothes. A character is a thing the child carries, so it keeps
// all an Interactable keeps (where it stands, sits or lies, its pictures' order, what its hands hold
// through the held things' own places), and besides: the dress and shoes it wears, whether it waits in
// the character bar, the pose it takes up again when it is shown, and whether its hands and its own
// place take things. A character in the bar is saved at the closed bar's size, its hands off and not
// to be taken, as the bar shows it whenever a room is entered. A garment lying about keeps which garment of the
// wardrobe it is and whether it shows folded.
#include "game/saves/interactable_saver.hpp"

namespace game {

class CharacterSaver : public InteractableSaver {
  public:
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;

  protected:
    void Say(const rt::Component& c, const CaptureContext& ctx, ThingFields& out) const override;
};

class GarmentSaver : public InteractableSaver {
  public:
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;

  protected:
    void Say(const rt::Component& c, const CaptureContext& ctx, ThingFields& out) const override;
};

}  // namespace game
