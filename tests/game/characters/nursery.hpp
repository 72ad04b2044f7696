#pragma once
// The nursery: the playroom (tests/game/core/playroom.hpp) with people in it, for the character tests.
//
// Playroom as before (floor line at y -3.5, table, plate, the shelf that sends things home, cup and
// ball), plus, all within the camera's view (x -8.9..8.9 at the playroom's 1280x720):
//   Bed      (-7, -2.2)  trigger 3 x 1, points (-7.8, -2.2) and (-6.2, -2.2), clip "Lie"
//   Chair    (6.3, -2)   trigger 1.2 x 1, one point, clip "Sit"
//   Stool    (8, -2)     trigger 1 x 1, one point, clip "Sit", lets go of what hands hold
//   Wardrobe (7, 3)      points (6.5, 3) and (7.5, 3): clothes lie folded there
//   Rail     (-3, 3)     one point: clothes hang unfolded
//   Mia      (-2.5, -3.5) a character standing on the floor (out of the bar), 1.2 x 3
//   Book     (3, -3.1)   0.6 x 0.6, may go into either hand of any character, the table and the stool
//   Dress    (4.2, -3.5) a dress item (tag "Dress") holding garment 2; Shoes (5.4, -3.5) holding pair 1
//   Bar      under the camera: 20 x 3, four standing points at local x -6, -2, 2, 6; Leo on point 0
//   BarButton in the canvas's top-left corner (pixel 60, 660)
// Every character has three dresses and two pairs of shoes (dress 0 and shoes 0 worn), two hands with
// one point each ("PlacingObjectForLeftHand" at +x, "PlacingObjectForRightHand" at -x, at 40 % of its
// height), three voices, and an animator with the states Stand (first), Sit, Lie and Held.
#include <memory>
#include <string>

#include "../core/playroom.hpp"
#include "game/characters/character_bar_controller.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/cloth_attacher_objects.hpp"
#include "runtime/anim/animation_clip.hpp"

namespace game::test {

class Nursery {
  public:
    /// Builds the nursery and plays until the bar has closed itself. `tweak` runs before anything wakes.
    explicit Nursery(const std::function<void(Nursery&)>& tweak = {});

    /// A character of `height` with its feet at `pos`, under `parent` (a bar point, the room...).
    CharacterManager* MakeCharacter(const std::string& name, rt::Vec3 pos, rt::Node* parent, float height = 3,
                                    bool inBar = false);
    /// A clothes item; `tag` is "Dress" or "Shoes"; its pictures are named "<tag>_folded_<i>" and
    /// "<tag>_unfolded_<i>" (the unfolded ones are bigger: 1.4 x 1.6 against 1 x 0.6).
    ClothAttacherObjects* MakeClothes(const std::string& name, const std::string& tag, rt::Vec3 pos,
                                      int garment, rt::Node* parent);
    /// A placing area like Playroom::MakeArea, also playing `clip` on what it takes.
    PlacingObjectData* MakeSeat(const std::string& name, rt::Vec3 pos, rt::Vec2 size,
                                const std::vector<float>& points, const std::string& clip);
    static std::shared_ptr<rt::AnimationClip> Clip(const std::string& name, float length = 0.2f,
                                                   bool loop = false);

    // Things a test uses.
    rt::Collider* ColliderOf(PlacingObjectData* area) const;
    /// Point i of an area made here (its i-th child, also before the area has taken its points).
    rt::Node& Point(PlacingObjectData* area, int i) const {
        return *area->GetNode().Child(static_cast<size_t>(i));
    }
    /// Standing point i of the bar (its i-th child, also before the bar has started).
    rt::Node& StandingPoint(int i) const { return *bar->GetNode().Child(static_cast<size_t>(i)); }
    /// Presses the bar's button (a tap on its pixel) and plays until the bar has arrived.
    void TapBarButton();
    /// Plays until every tween has stopped and both locks are free (at most `seconds`).
    void SettleAll(double seconds = 3);
    /// The name of the picture an item shows.
    static std::string PictureOf(const Interactable& item);

    // Declared before `room`: Nursery's constructor fills them while the room is being built.
    PlacingObjectData* bed = nullptr;
    PlacingObjectData* chair = nullptr;
    PlacingObjectData* stool = nullptr;
    PlacingObjectData* wardrobe = nullptr;
    PlacingObjectData* rail = nullptr;
    CharacterManager* mia = nullptr;
    CharacterManager* leo = nullptr;
    Interactable* book = nullptr;
    ClothAttacherObjects* dress = nullptr;
    ClothAttacherObjects* shoes = nullptr;
    CharacterBarController* bar = nullptr;
    rt::Node* barButton = nullptr;
    rt::Vec2 barButtonPixel{60, 660};
    std::shared_ptr<rt::AnimationClip> stand, sit, lie, held;

    Playroom room;

  private:
    void Build(Playroom& r);
};

/// The character tests start clean like the playroom's.
using NurseryTest = PlayroomTest;

}  // namespace game::test
