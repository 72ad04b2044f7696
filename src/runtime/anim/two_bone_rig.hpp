#pragma once
// TwoBoneRig: makes a two-bone limb (an arm: shoulder, elbow, hand) reach for a target node. Every
// late frame step, after clips and tweens have moved things, it turns the root and middle bones about
// the z axis so the end node lands on the target (law of cosines in the xy plane). A target out of
// reach gets the limb held straight toward it; one too close gets it folded as far as it goes.
//
// The bones are nodes: `midBone` must sit below `rootBone` and `endBone` below `midBone`, and the bone
// lengths are whatever the nodes' world positions say when it solves. Only the two bones' rotations
// change. A missing or misplaced bone logs one warning and the rig does nothing.
#include <cstdint>

#include "runtime/scene/component.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/object.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class TwoBoneRig : public Component {
    RT_COMPONENT(TwoBoneRig)
public:
    Handle<Node> rootBone;
    Handle<Node> midBone;
    Handle<Node> endBone;
    Handle<Node> target;
    /// Which way the middle joint bends: >= 0 puts it counter-clockwise of the line from the root to
    /// the target (y up), < 0 clockwise.
    float bendDirection = 1;

    TwoBoneRig() = default;
    TwoBoneRig(const TwoBoneRig& other);

    static void Describe(KindBuilder<TwoBoneRig>& k);

    /// Solves now. False when the bones are missing or misplaced (warned once), or have no length.
    bool Solve();
    void LateUpdate() override { Solve(); }

private:
    bool warned_ = false;
};

}  // namespace rt
