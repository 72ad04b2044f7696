#pragma once
// PlacingObjectDataEventHandler: makes a character play an instrument while a guitar or a baja sits
// on a holder. It watches the first child of its node (the holder): while the holder's first child is
// named "Guitar" or "Baja" the character's animator is asked every frame for "PlayGuitar" or
// "PlayBaja"; in the first frame after the instrument leaves it is asked once for "Ideal Position".
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class PlacingObjectDataEventHandler : public rt::Behaviour {
    RT_COMPONENT(PlacingObjectDataEventHandler)

  public:
    PlacingObjectDataEventHandler() = default;
    PlacingObjectDataEventHandler(const PlacingObjectDataEventHandler& other) = default;

    /// The idle state has already been asked for since the instrument left.
    bool check = true;
    /// The character whose animator is driven.
    rt::Handle<rt::Node> character;

    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<PlacingObjectDataEventHandler>& k);
};

}  // namespace game
