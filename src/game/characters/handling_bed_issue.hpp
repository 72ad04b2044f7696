#pragma once
// HandlingBedIssue: switches a bed's own box collider off while something lies on the bed's point
// (myChild), and on again when it is empty, within a frame of each change: a bed that is full takes no
// drops, so the next character looks on for a free bed.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class HandlingBedIssue : public rt::Behaviour {
    RT_COMPONENT(HandlingBedIssue)

  public:
    HandlingBedIssue() = default;
    HandlingBedIssue(const HandlingBedIssue& other) = default;

    /// The node watched, usually the bed's snap point.
    rt::Handle<rt::Node> myChild;
    /// myChild had a child at the last check.
    bool hasChild = false;

    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<HandlingBedIssue>& k);
};

}  // namespace game
