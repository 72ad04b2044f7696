#pragma once
// PlacingObjectData: a placing area, a region objects can be dropped into (a seat, a shelf, a plate, a
// hand). It sits on an object with a trigger collider, which is what drops find, and holds an ordered
// list of snap points, the first N children of its node, onto which dropped objects are parented.
// It tells the drop resolution (Interactable::InteractedWith) which order in layer a placed object
// gets, which sounds to play, whether the dropped object is sent home at once, and which animation to
// play. It can also drive the animator of its owner (MyParent): while the first point holds something
// the owner plays clipToPlay; when the point empties the owner goes back to its first state.
//
// Lockers and curtains disable and enable its collider to lock it; the drag controller disables the
// colliders of the areas inside an object it lifts, and the drop enables them again.
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/event.hpp"
#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
struct AnimationClip;
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class SpriteRenderer;
}  // namespace rt

namespace game {

using ObjectPlacedTo = rt::Event<rt::Node*>;

class PlacingObjectData : public rt::Behaviour {
    RT_COMPONENT(PlacingObjectData)

  public:
    PlacingObjectData() = default;
    /// A copy keeps the configuration; OnObjectPlaced listeners stay with the original.
    PlacingObjectData(const PlacingObjectData& other) = default;
    ~PlacingObjectData() override;

    /// An object dropped onto a point of this area shrinks to nothing and is then reset to its start.
    bool isTouchedObjectReset = false;
    /// Clear (with a reference sprite): the order to place comes from the reference sprite.
    bool isManualMode = false;
    /// Typically the picture of the furniture the area belongs to.
    rt::Handle<rt::SpriteRenderer> objectForReference_SP;
    int sortingOrderOfPlacingObject = 0;
    std::string sortingLayerNameOfPlacingObject;
    /// Take the snap points from the node's children each time the component is enabled.
    bool isAutoGet = false;
    /// The snap points in order; entry i is child i of the area's node.
    std::vector<rt::Handle<rt::Node>> arrayOfPoints;
    bool ResetHandItemsOnPlace = false;
    /// Place-sort a dropped object when its snap move completes instead of at once.
    bool SetMeAfterPlacing = false;
    bool UseAnimattorOfParent = false;
    rt::Handle<rt::Animator> MyParent;
    std::shared_ptr<rt::AnimationClip> clipToPlay;
    std::vector<std::shared_ptr<rt::AudioClip>> arrayOfObjectPlacedSounds;
    bool isLoopType = false;
    float ClipVolume = 0.5f;
    /// Raised when an object has settled on a snap point, with that point.
    ObjectPlacedTo OnObjectPlaced;
    rt::Handle<rt::AudioSource> myAudioSource;
    rt::Handle<rt::Collider> myCollider2D;
    /// Owner-animation latch: cleared while the owner plays clipToPlay.
    bool ForOnceTimeCalling = true;

    /// The order in layer from which a placed object's sprites are laid out.
    int getSortingOrderToPlace();
    std::string getSortingLayerNameToPlace();
    void PlayObjectPlacedEvent(rt::Node* pointObject);
    void StopLoopSound();
    /// For an area without points (a tabletop, a bowl): where an object let go at `dropped` comes to
    /// rest. At the area's own height; sideways kept within the reference picture's drawn width, less
    /// kStandInset on each side, so it stands on what is drawn rather than on air beside it.
    rt::Vec3 RestingSpotFor(rt::Vec3 dropped) const;
    static constexpr float kStandInset = 0.3f;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<PlacingObjectData>& k);

  private:
    bool FirstPointHoldsSomething() const;
};

}  // namespace game
