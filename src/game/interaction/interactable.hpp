#pragma once
// Interactable: the behaviour on every object a child can pick up and drop (toys, food, tools, and,
// through subclasses, characters, clothes and tied objects). It holds the object's configuration (may
// it be dragged, which placing areas may take it, its sounds and animations) and a snapshot of its
// start (scale, position, rotation, parent, sprite, sorting order), so a reset puts it back exactly
// as the scene began.
//
// Whom it talks to: ItemMover lifts and releases it and then calls InteractedWith, the drop
// resolution, which finds a PlacingObjectData (a free snap point, or an area without points), a floor
// line (tag "Ground") or, failing all, resets the object; SoundManager plays its one-shots; the depth
// sorting members below lay out its sprites' orders. OnTouchDown and OnTouchEnded tell companions
// (InteractableEventHandler, gardening tools) about pick-up and release.
//
// The drop contract, for this class and every override: InteractedWith is called with
// ItemMover::selectedItem already cleared and returns at once, leaving tweens to run; when the object
// has settled it is parented (or left a root), depth-sorted, and it has given back its hold on the drag
// lock ItemMover::stop. An object holds the lock from its lift (or the start of a drop without a
// finger) until it settles, so drops that run side by side keep the lock until the last one rests.
//
// Characters, clothes and tied objects extend this class; the few places where the drop and the drag
// treat them differently are the virtual hooks at the end of the public section, which do nothing here.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/core/lock_holds.hpp"
#include "runtime/core/event.hpp"
#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
struct AnimationClip;
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class Picture;
class SpriteRenderer;
}  // namespace rt

namespace game {

class PlacingObjectData;

using OnTocuhStart = rt::Event<>;
using OnTocuhEnded = rt::Event<>;
using AudioClipPtr = std::shared_ptr<rt::AudioClip>;

class Interactable : public rt::Behaviour {
    RT_COMPONENT(Interactable)

  public:
    Interactable() = default;
    /// A copy keeps the configuration and the snapshot; event listeners stay with the original.
    Interactable(const Interactable& other) = default;
    ~Interactable() override;

    // ---- Configuration (scene data) and run-time state, in the order scene data lists them.
    /// The colliders of the placing areas this object may be dropped into (matched by identity).
    std::vector<rt::Handle<rt::Collider>> arrayOfAreasToCollideWith;
    bool isAllowToDrag = true;
    /// A drop that finds nothing at the drop point searches along a downward ray; when clear the object
    /// falls straight to the nearest floor line below.
    bool isCheckDownwards = true;
    /// The object stands on the floor: world-sorted when it starts and when it is reset.
    bool isAlreadyOnGround = false;
    float screenHeightFromCenter = 0;
    bool isAllowToChangeAnimation = true;
    std::shared_ptr<rt::AnimationClip> animationToTrigger;
    bool isAllowToResetAnimationOnTouch = true;
    AudioClipPtr tappingSound;
    std::vector<AudioClipPtr> arrayOfObjectPlacedSounds;
    bool isLoopType = false;
    float ClipVolume = 0.5f;
    rt::Handle<rt::AudioSource> myAudioSource;
    rt::Vec3 originalScale{1, 1, 1};
    rt::Vec3 originalPosition{};
    rt::Quat originalRotation{};
    rt::Handle<rt::Node> initParent;
    int initSortingOrder = 0;
    bool initAllowToDrag = true;
    bool initChildOfPAO = false;
    std::shared_ptr<rt::Picture> initSprite;
    /// Sits inside a placing area (a child of the area or of one of its points).
    bool ChildOfPAO = false;
    bool HasTwoChilds = false;
    bool setMySpriteOnReset = false;
    rt::Handle<rt::Node> lastInteractedWithObject;
    bool deleteOnReset = false;
    float boundsArea = 0.25f;
    OnTocuhStart OnTouchDown;
    OnTocuhEnded OnTouchEnded;
    /// Shown while the object is held.
    rt::Handle<rt::Node> ObjectToTurnOnTap;

    // ---- Pick-up and release.
    void StartAction();
    void EndAction();
    void PlayARandomPlaceOrItemSound(const std::vector<AudioClipPtr>& PODSounds, bool isLoop,
                                     rt::AudioSource* mySource);
    void PlayLoopSound();
    void StopLoopSound();
    /// Puts the object back to its start and releases the drag lock.
    void ResetMe();
    /// Holds the drag lock for this object until ReleaseDragLock (a lift, a drop under way).
    void HoldDragLock();
    /// Gives back this object's hold on the drag lock: the last step of every way a drop settles.
    void ReleaseDragLock();
    /// This object's drop (or drag) has not settled yet.
    bool HoldsDragLock() const { return dragHold_.held; }

    // ---- Drop resolution. Virtual in this slot order; overrides keep the contract above.
    /// How long a snap onto a point and a fall onto a floor line take, for every kind of drop, and how
    /// far below a floor line may be found.
    static constexpr float kSnapSeconds = 0.25f;
    static constexpr float kFallSeconds = 0.5f;
    static constexpr float kGroundReach = 100.0f;
    virtual void InteractedWith();
    virtual void DetectNearestGround(bool onGround);
    /// For the area of entry `Index` of arrayOfAreasToCollideWith: the snap point to use, or -1.
    int FindNearestAvailableChildPointInArea(int Index);

    // ---- Depth sorting (none is virtual).
    int GetLowesetSortingOrder() const;
    int GetHighestSortingOrder() const;
    /// The first sprite's order, raised to the highest visible part that is not an Interactable itself.
    int GetHighestSortingOrderTapping() const;
    /// Where the object's front-most picture stands in the drawing order: the same sprites as the
    /// tapping order (the first one, raised to any drawn part without an Interactable of its own),
    /// compared the way the renderer compares them. Presses pick by it, so a finger lifts what it sees.
    rt::DrawOrder TappingDrawOrder() const;
    void ChangeMySortingOrderAccordingToGround(int l, const std::string& sortingOrderLayer);
    /// As above, except while this object is the one being dragged.
    void ChangeMySortingOrderAccordingToPlace(int l, const std::string& sortingOrderLayer);
    /// Lays out this object and the free-standing interactables touching it (and those straight above
    /// it) by height: the highest gets the scene's lowest order.
    void ChangeMySortingOrderAccordingToWorld();

    // ---- Hooks for the subclasses of later subsystems (characters, clothes). No-ops here.
    /// The object is a character (CharacterManager) for drags and depth sorting.
    virtual bool HoldsCharacterManager() const { return false; }
    /// A character waiting in the character bar; world sorting leaves it alone.
    virtual bool IsInCharacterBar() const { return false; }
    /// Characters remember the animation to take up again; called at pick-up and by areas.
    virtual void SetMyAnimationName(std::shared_ptr<rt::AnimationClip> /*anim*/) {}
    /// A character's voices; one of the first three speaks when it is lifted.
    virtual std::span<const AudioClipPtr> CharacterVoiceClips() const { return {}; }
    /// Clothes show their unfolded picture while held (and refit their box collider).
    virtual void RefreshPictureForDrag() {}
    /// Clothes refit their box collider to the current picture after a reset.
    virtual void RefitColliderAfterReset() {}

    void Awake() override;
    void Start() override;
    /// An object switched off or destroyed half-way through its drop gives its hold back.
    void OnDisable() override;
    void OnDestroy() override;
    /// Takes the start snapshot of Start's steps 2 to 4 (parent, place flag, rotation, drag flag, sprite,
    /// lowest order) unless this component has taken it already. Start calls it; a room put back as a
    /// child left it calls it first for a thing it moves before the thing has started (one kept in a
    /// fridge that hides its shelves while closed), so a reset still takes the thing where the scene
    /// put it, not where the child left it.
    void RecordStart();

    static void Describe(rt::KindBuilder<Interactable>& k);
    // Subclasses describe themselves with k.Base<Interactable>(), which brings these fields along.

  protected:
    /// Enables the colliders of the placing areas on this object's active descendants.
    void EnableInnerAreas();
    /// The common setup of a snap onto `point` of `area`: sound, parent, flags, scale, rotation, and
    /// place sorting unless the area defers it.
    void SnapSetup(PlacingObjectData& area, rt::Node& point);
    /// The end of a snap move: deferred place sorting, the area's placed event and the lock's release
    /// (the lock first when `releaseFirst`, as the snap found by the downward ray does it).
    void FinishSnap(PlacingObjectData* area, rt::Node* point, bool releaseFirst);
    /// Plays the area's clip on its owner (UseAnimattorOfParent) or on this object.
    void PlayAreaClip(PlacingObjectData& area);
    /// Plays the state named after `clip` on `animator`, when both are there.
    static void PlayState(rt::Animator* animator, const std::shared_ptr<rt::AnimationClip>& clip);
    /// The Animator on this object, or null.
    rt::Animator* OwnAnimator() const;
    /// The floor line straight below the object whose node is nearest it, within 100 units; or null.
    rt::Node* NearestGroundBelow();
    /// Come to rest on a floor line: the object's own placed sound.
    void Landed();
    /// The lists a drop's queries fill, kept on the object so a drop allocates nothing once they have
    /// grown. A drop that calls out to another drop of the same object (a reset dropping it anew) is
    /// done with them by then.
    std::vector<rt::Collider*>& DropHits() { return dropHits_; }
    std::vector<rt::RayHit>& DropRays() { return dropRays_; }

  private:
    /// Where the drop resolution found the area it snaps into.
    enum class SnapFound { AtDropPoint, BelowDropPoint };
    /// Into an area without points: it settles, or falls, to the area's resting spot under it.
    void DropIntoOpenArea(PlacingObjectData& area);
    /// Snaps onto point `pointIndex` of `area`: setup, the move there, and what the area does next.
    void SnapOntoPoint(PlacingObjectData& area, int pointIndex, SnapFound found);
    bool resetting_ = false;  // a reset is dropping the object anew at its start spot
    // Whose snapshot the start fields hold: this component's id once it has taken it. A copy carries
    // the original's id, so the copy still takes its own when it starts.
    rt::ObjectId startRecordedBy_{};
    // The snap under way, for its move's completion: kept here, the completion's callable captures
    // little enough to be stored without a heap allocation. The colliders and ray hits a drop finds
    // go into lists kept here too, so a drop allocates nothing once the lists have grown.
    rt::Handle<PlacingObjectData> snapArea_;
    rt::Handle<rt::Node> snapPoint_;
    std::vector<rt::Collider*> dropHits_;
    std::vector<rt::RayHit> dropRays_;
    LockHold dragHold_;  // this object's hold on the drag lock

    // World sorting's working memory, kept between runs so a sort allocates nothing once warm: marks by
    // object slot say which nodes a run has already taken or turned away (no set to build, and the
    // cast to Interactable runs once per node), the rest are reused buffers. A run never nests.
    struct SortScratch {
        std::vector<uint32_t> marks;
        uint32_t pass = 0;
        std::vector<std::pair<rt::Node*, Interactable*>> group;
        std::vector<rt::Collider*> touching;
        std::vector<rt::RayHit> above;
        std::vector<std::pair<float, size_t>> byHeight;
    };
    static rt::ClassStatic<SortScratch> sortScratch_;
};

/// Plays a clip once on the scene's SoundManager effect source; logs when the scene has none.
void PlayEffectOnSoundManager(const AudioClipPtr& clip, const rt::Component& who);

}  // namespace game
