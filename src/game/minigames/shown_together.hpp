#pragma once
// ShownTogether: keeps `partner` shown exactly while this object is shown. A running stage's dimming
// picture lives in the world, under the stage; its partner is a see-through UI panel over the room,
// which keeps the room's own touch handlers (drags, doors, cupboards) out while the stage runs.
//
// Talks to: the partner object only.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class ShownTogether : public rt::Behaviour {
    RT_COMPONENT(ShownTogether)

  public:
    ShownTogether() = default;
    ShownTogether(const ShownTogether& other) = default;

    rt::Handle<rt::Node> partner;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<ShownTogether>& k);
};

}  // namespace game
