#pragma once
// ItemMover: the scene's drag controller. It listens to MainScript's press, move and release. A press
// lifts the topmost draggable Interactable under the finger (by tapping order): the object leaves its
// parent, gets back its starting scale and rotation, moves to the sorting layer "Drag_Layer" and plays
// its tapping sound (or a character's voice). Moves carry it at the grab offset, kept within the
// background's height and, when the scene asks, scaled by its height. A release waits 0.05 s and hands
// the object to its drop resolution (Interactable::InteractedWith).
//
// Class-wide state read across the game: `selectedItem` (the object being dragged), `previousPosition`
// (where it was lifted) and `stop`, the drag lock. The lock is taken at pick-up and released only when
// the drop has settled (the drop resolution), by a reset, or by props that own a touch; while it is set
// a press lifts nothing, so one drop finishes its snap before the next drag starts; a press on a toy
// in that time is not lost but waits, and lifts the toy under the finger once the drop has settled.
// The camera's own lock (CameraController::stop) is held from pick-up until just after the release.
//
// Several drops can be under way at once (a character let go with things in its hands drops them
// too): each object holds the drag lock through `dragLock` from its lift, or the start of a drop
// without a finger, until it has settled, and a press lifts nothing while any hold is left.
#include <vector>

#include "game/core/lock_holds.hpp"
#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/layers.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Collider;
}

namespace game {

class Interactable;

class ItemMover : public rt::Behaviour {
    RT_COMPONENT(ItemMover)

  public:
    ItemMover() = default;
    ItemMover(const ItemMover& other) = default;

    static rt::ClassStatic<rt::Handle<ItemMover>> instance;
    /// The physics layers the press test looks at.
    rt::LayerMask interactableLayer = 0;
    /// Scale the dragged object by its height.
    bool isScalingEffectUse = true;
    /// Takes part in the scaling formula but cancels out of it.
    float TopYLimit = 0;
    /// The world height at which the scale reaches maxScaling; must not be 0.
    float BottomYLimit = -2;
    float minScaling = 0.4f;
    float maxScaling = 1;
    rt::Handle<rt::Camera> myCamera;
    /// World point of the last press, z = 0.
    rt::Vec3 location{};
    /// The object being dragged; null when idle.
    static rt::ClassStatic<rt::Handle<rt::Node>> selectedItem;
    /// World position of the dragged object when it was lifted.
    static rt::ClassStatic<rt::Vec3> previousPosition;
    /// The drag lock: while set, a press lifts nothing.
    static rt::ClassStatic<bool> stop;
    /// Who holds the drag lock: every object whose drop has not settled yet.
    static LockHolds dragLock;
    /// Object world position minus the pointer's world point at pick-up.
    rt::Vec3 offset{};
    rt::Vec3 curScreenPoint{};
    rt::Vec3 curPosition{};
    /// MainScript::maxHeightFromCenter, taken when the component starts.
    float screenMaxHeight = 0;

    void OnTouchBegin(rt::Vec3 mosPos);
    /// The draggable object a press at this screen point would lift, the drag lock and the flags
    /// aside (null when none): the one drawn in front. `hit`, when given, gets its collider.
    Interactable* DraggableAt(rt::Vec3 screenPosition, rt::Collider** hit = nullptr);
    void OnTouchMoved();
    void OnTouchEnded();
    /// The height scaling of a move, applied to any node.
    void ChangeMyScaleAccordingToWorld(rt::Node* objectToScale);
    /// How long the squash of a pick-up lasts (it answers a tap before the finger moves).
    static constexpr float kSquashSeconds = 0.16f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<ItemMover>& k);

  private:
    void ScaleByHeight(rt::Node& node);
    /// The held object's scale: heldScale_ with the pick-up's squash on it while that lasts.
    void ApplyHeldScale(rt::Node& node) const;
    /// The end of the release that held `held`: drops it, if it is still the object being dragged.
    void DropSelected(rt::Handle<rt::Node> held);
    rt::Camera* CameraOrWarn();

    std::vector<rt::Collider*> hits_;  // press query results, kept to avoid allocating per press
    LockHold cameraHold_;              // the camera lock, from a lift until just after its release
    bool warnedNoCamera_ = false;
    rt::Vec3 heldScale_{1, 1, 1};  // the held object's scale apart from the squash
    float squashTime_ = -1;        // seconds into the pick-up's squash; negative when none runs
    bool waitingPress_ = false;    // a press on a toy came while the last drop settled; the finger is down
};

}  // namespace game
