#pragma once
// CharacterManager: a figure the child picks up, seats, lays down, dresses and gives things to hold. It
// is an Interactable (the drag controller lifts it like any toy) with a wardrobe (exactly one dress and
// one pair of shoes shown at a time, by index), voices (one of the first three speaks when it is
// lifted), two hands (each the node of a placing area whose first child is the point a held item hangs
// on), and the name of the animation state it is in, so it takes its pose up again when it is switched
// back on.
//
// It resolves its own drops (InteractedWith, in character_drop.cpp): into a seat or a bed it may enter,
// where it plays the place's clip; onto a floor line; or, when nothing fits, back where the drag began,
// which is the character bar when the drag began down there (ResetMyCharacter).
//
// Whom it talks to: ItemMover lifts it and plays its voice; CharacterBarController holds the spare
// characters and takes them back; ClothAttacherObjects dresses it through ChangeMyDressTo and
// ChangeMyShoesTo; placing areas that drive its animator tell it their first clip.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/interaction/interactable.hpp"

namespace game {

class CharacterBarController;

class CharacterManager : public Interactable {
    RT_COMPONENT(CharacterManager)

  public:
    CharacterManager() = default;
    CharacterManager(const CharacterManager& other);

    // ---- Configuration and run-time state, after those of Interactable.
    /// The voices; one of the first three plays when the character is lifted.
    std::vector<AudioClipPtr> CharacterVoices;
    /// Stands in the character bar: not dressed there, not re-sorted by world sorting.
    bool isInCharacterBar = true;
    /// Clothes dropped onto the character may dress it.
    bool willChangeDress = true;
    /// The dresses and the pairs of shoes, sub-objects of the character; the active one is worn.
    std::vector<rt::Handle<rt::Node>> arrayOfDress;
    std::vector<rt::Handle<rt::Node>> arrayOfShoes;
    /// The face sub-objects, for the scene's own wiring (the poses switch them).
    rt::Handle<rt::Node> Smile;
    rt::Handle<rt::Node> Sad;
    rt::Handle<rt::Node> Surprize;
    rt::Handle<rt::Node> Normal;
    /// Find the hands by name ("PlacingObjectForLeftHand", "PlacingObjectForRightHand") at start.
    bool AutoGetParts = false;
    /// Entry 0 the left hand, entry 1 the right hand: nodes of placing areas with a box collider.
    std::vector<rt::Handle<rt::Node>> arrayOfHands{2};
    /// Set while the reset drops the character anew, so a second failure does not drop it a third time.
    bool stopRecursion = false;
    /// Latch of the hand-sorting animation events.
    bool stopAnimationEvent = false;
    /// Index in arrayOfDress of the dress worn; -1 while none is known.
    int currentDressNumber = -1;
    int currentShoesNumber = -1;
    /// The animation state the character is in; played again when it is switched back on.
    std::string MyClipOnDisable;

    // ---- Operations.
    void SetMyAnimationName(std::shared_ptr<rt::AnimationClip> anim) override;
    /// The same by name, for scene events.
    void SetMyAnimationNameTo(std::string name);
    void GetActiveDressNumber();
    void GetActiveShoesNumber();
    /// Shows dress `index` and hides the others. An index outside the wardrobe changes nothing.
    void ChangeMyDressTo(int index);
    void ChangeMyShoesTo(int index);
    /// Puts the character back after a drop that found no place: into the bar when the drag began there
    /// and the bar has a free point, otherwise back to where the drag began, dropped there.
    void ResetMyCharacter();
    /// Animation events: bring what the hand holds in front of the character (1) or behind it.
    void ChangeLeftHandSorting(int orderNumber);
    void ChangeRightHandSorting(int orderNumber);
    void ResetMyAnimatorEventValues();
    /// The character drop (character_drop.cpp).
    void InteractedWith() override;

    /// The item held in hand `hand` (0 left, 1 right), or null.
    Interactable* HeldItem(int hand) const;
    /// The scene's character bar, or null.
    static CharacterBarController* Bar();

    // ---- What the drag and the depth sorting ask of a character.
    bool HoldsCharacterManager() const override { return true; }
    bool IsInCharacterBar() const override { return isInCharacterBar; }
    std::span<const AudioClipPtr> CharacterVoiceClips() const override { return CharacterVoices; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    static void Describe(rt::KindBuilder<CharacterManager>& k);

  private:
    // The character drop's parts (character_drop.cpp).
    void SnapCharacter(PlacingObjectData& area, int pointIndex);
    /// Stands in an area without points, at once or (`fallOnto`, found below) coming down onto it.
    void StandInOpenArea(PlacingObjectData& area, const rt::Node* fallOnto);
    void LetGoOfHandItems();
    void DisableInnerAreas();
    void DetectNearestGroundForCharacter(bool onGround);
    /// A character the scene puts on a seat or a bed from the start.
    void SettleInStartingPlace();
    void ChangeHandSorting(int hand, int orderNumber);
    static void ShowOnly(std::vector<rt::Handle<rt::Node>>& items, int index, const char* what,
                         const rt::Component& who);
    // The seat a snap is moving the character onto, for the move's completion.
    rt::Handle<PlacingObjectData> seatArea_;
    rt::Handle<rt::Node> seatPoint_;
};

}  // namespace game
