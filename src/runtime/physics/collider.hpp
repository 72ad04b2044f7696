#pragma once
// Collider: the base of the 2D colliders on scene objects (BoxCollider, CircleCollider,
// PolygonCollider). A collider gives its object a shape that the collision queries of PhysicsWorld
// find, that takes part in trigger enter / stay / exit, and that answers presses of the pointer.
//
// Life in the tree: a collider is in PhysicsWorld's tree while it is enabled, its object is active in
// the hierarchy and its shape is sound; it registers in OnEnable and leaves in OnDisable (so disabling
// it, deactivating its object or destroying it takes it out at once: queries never see it again, and
// it reads an empty Bounds()). The first registration gives it a registration number that it keeps
// for good, across disable and enable: overlap results come in that order.
//
// World shape: the local shape transformed by the object's full world matrix and projected onto xy
// (z dropped). A box therefore becomes a parallelogram; a circle keeps a circle, with its radius scaled
// by the larger of the two projected axis lengths (a circle on an object scaled (2, 1) has twice its
// radius). Turning an object about x or y narrows its shape as the drawing does; a shape flattened to
// a line (scale 0, a quarter turn about y) simply has no area and is left out until it has one again,
// quietly, since tweens scale objects up from zero.
//
// Bad shapes (see Problem()) are refused with one logged error naming the object and the problem, and
// stay out of the tree; so does a collider whose world position is not a number. The fields are
// written by the scene loader before the collider wakes; at run time use the setters, which re-fit the
// shape at once.
#include <cstdint>
#include <string>

#include "runtime/core/math.hpp"
#include "runtime/scene/component.hpp"

namespace rt {

class PhysicsWorld;
class WorldShape;

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);  // a fresh, unregistered collider with the same fields
    ~Collider() override;

    /// A trigger reports overlaps (enter / stay / exit) to both objects.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// The physics layer of its object.
    int Layer() const;
    /// The axis-aligned box of the world shape, at the current pose; empty when the collider is
    /// disabled, its object inactive, it is being destroyed, or its shape is refused.
    rt::Bounds Bounds() const;
    /// Whether the world point lies in the world shape (edges included); false when not in the tree.
    bool OverlapPoint(Vec2 point) const;
    /// Whether queries can find it now.
    bool InTree() const;
    /// Given at the first registration and kept for good; 0 before that.
    uint64_t RegistrationNumber() const { return seq_; }
    /// Why the local shape is refused ("size (-1, 2) is not positive"), or empty when it is sound.
    /// The scene loader asks this too.
    virtual std::string Problem() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Writes the world shape for the object's world matrix.
    virtual void BuildWorldShape(const Mat4& localToWorld, WorldShape& out) const = 0;
    /// Setters of the kinds call this after a change of the local shape.
    void ShapeChanged();
    /// Short number texts for problem messages: "0.5", "(-1, 2)".
    static std::string Text(float v);
    static std::string Text(Vec2 v);

    bool isTrigger_ = false;  // a field of every kind ("isTrigger")

private:
    friend class PhysicsWorld;
    enum class State : uint8_t { Off, Refused, OutOfTree, InTree };

    PhysicsWorld* physics_ = nullptr;  // set while registered
    uint64_t seq_ = 0;
    uint64_t cachedVersion_ = 0;  // the node's WorldVersion the shape was built for
    float z_ = 0;                 // world z of the object, for Bounds()
    int proxy_ = -1;              // b2DynamicTree proxy while InTree; PhysicsWorld keeps the world shape there
    int registeredIndex_ = -1;    // slot in PhysicsWorld's list of registered colliders
    int movedIndex_ = -1;         // slot in PhysicsWorld's list of colliders moved since the last step
    int pairCount_ = 0;           // live trigger pairs that involve this collider
    bool fatChanged_ = false;     // its tree box was (re-)inserted since the last trigger step
    State state_ = State::Off;
    bool poseProblemLogged_ = false;
    std::string loggedProblem_;  // the shape problem last logged, so a re-enable does not repeat it
};

}  // namespace rt
