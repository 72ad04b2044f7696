#pragma once
// ClothAttacherObjects: a dress or a pair of shoes lying about, which the child drags onto a character
// to dress it. The item stands for one garment of the shared wardrobe at a time (currentIndexHolding,
// an index into every character's arrayOfDress or arrayOfShoes, chosen by the item's tag "Dress" or
// "Shoes"). Dropped onto a character that may be dressed, the two swap: the character puts on the
// item's garment, the item takes the one the character wore, shows it folded and falls to the floor.
//
// It has two pictures per garment: unfolded while the child holds it (the drag controller asks for
// it) or while it hangs in a place that is not one of its folded places, folded on the floor, in its
// folded places and after a swap. Every change of picture fits the item's box collider to it.
//
// Whom it talks to: CharacterManager (its wardrobe numbers and ChangeMyDressTo / ChangeMyShoesTo),
// placing areas (shelves, hangers), floor lines, and the drop helpers and depth sorting of Interactable.
#include <memory>
#include <string>
#include <vector>

#include "game/interaction/interactable.hpp"

namespace rt {
class Picture;
class SpriteRenderer;
}  // namespace rt

namespace game {

class CharacterManager;

class ClothAttacherObjects : public Interactable {
    RT_COMPONENT(ClothAttacherObjects)

  public:
    ClothAttacherObjects() = default;
    ClothAttacherObjects(const ClothAttacherObjects& other);

    /// The places (a subset of arrayOfAreasToCollideWith) where the item lies folded.
    std::vector<rt::Handle<rt::Collider>> myFoldedArea;
    /// The folded and the unfolded picture of each garment of the wardrobe.
    std::vector<std::shared_ptr<rt::Picture>> arrayOfFoldedTextures;
    std::vector<std::shared_ptr<rt::Picture>> arrayofUnFoldedTexture;
    /// The garment the item is now.
    int currentIndexHolding = 0;
    /// The tag of the colliders that count as characters to dress.
    std::string targetObjectTag;
    rt::Handle<rt::SpriteRenderer> mySpriteRenderer;

    void InteractedWith() override;
    void DetectNearestGround(bool onGround) override;
    /// Sends the item to the nearest floor line of the whole scene, folded.
    void GoToGround();

    /// Becomes garment `index` of the wardrobe, shown folded or unfolded (its box fits the picture).
    void ShowGarment(int index, bool folded);

    void RefreshPictureForDrag() override;
    void RefitColliderAfterReset() override;

    void Start() override;

    static void Describe(rt::KindBuilder<ClothAttacherObjects>& k);

  private:
    void Fold();
    void ShowPicture(const std::vector<std::shared_ptr<rt::Picture>>& pictures);
    void FitCollider();
    void FoldIfFoldedArea(const rt::Collider& area);
    /// The swap with `character`; false when it may not happen (nothing changes then).
    bool Exchange(CharacterManager& character);
    void HideFirstChild();
    void SnapInto(PlacingObjectData& area, int pointIndex, bool atDropPoint);
    void IntoOpenArea(PlacingObjectData& area, const rt::Node* fallOnto);
    void PlayClip(PlacingObjectData& area);
};

}  // namespace game
