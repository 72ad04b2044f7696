#pragma once
// minigames1: the two guided tasks of the workshop's stairs and window.
//   Stage 1, stairs: throw away two broken logs, fit two new logs (each fetched with the log button),
//   put in four nails one after the other, then screw them in with the screwdriver (screw button).
//   Stage 2, cleaning: spray every dirt spot until it foams, then wipe the spots away with the cloth.
// Each stage opens from its scene button (MiniGame1Started / MiniGame2Started), dims the scene, shows
// its hints step by step and closes by itself, leaving the mended stairs or the clean surface.
//
// The tools (ForDrag) and the dirt spots (forCollision) call back into it. `nailcount` is the one
// progress counter of both stages: nails put in, nails screwed, spots sprayed, spots wiped. Which
// stage may start when is MiniGameController's rule.
//
// Talks to: ForDrag tools, forCollision spots (through their reports), SoundManager, GameManager.
#include <vector>

#include "game/minigames/mini_game_controller.hpp"

namespace rt {
class UiButton;
}  // namespace rt

namespace game {

class ForDrag;

class minigames1 : public MiniGameController {
    RT_COMPONENT(minigames1)

  public:
    minigames1() = default;
    minigames1(const minigames1& other) = default;

    rt::Handle<rt::Node> StairsBroke;
    rt::Handle<rt::Node> StairsMended;
    rt::Handle<rt::Node> cleaned;
    rt::Handle<rt::Node> dirty;
    /// Where the new logs are fitted; its collider comes on once both broken logs are gone.
    rt::Handle<rt::Node> bed;
    rt::Handle<rt::Node> minigame1;
    rt::Handle<rt::Node> minigame2;
    rt::Handle<rt::Node> bgimg;
    rt::Handle<rt::Node> btns1;
    rt::Handle<rt::UiButton> logbtn;
    rt::Handle<rt::UiButton> screwbtn;
    /// The nail hint; moves 0.5 to the right with each nail put in.
    rt::Handle<rt::Node> indi8;
    rt::Handle<ForDrag> block;
    rt::Handle<ForDrag> block1;
    rt::Handle<ForDrag> block2;
    rt::Handle<ForDrag> screwdriver;
    rt::Handle<rt::Node> remove1;
    rt::Handle<rt::Node> remove2;
    rt::Handle<rt::Node> indi1;
    rt::Handle<rt::Node> indi2;
    rt::Handle<rt::Node> indi3;
    rt::Handle<rt::Node> indi4;
    /// The four nails to put in, in order.
    std::vector<rt::Handle<ForDrag>> nails;
    /// The four nails shown in their holes, same order; each is the child of its hole.
    std::vector<rt::Handle<rt::Node>> placednails;
    int nailcount = 0;
    /// First or second of a pair: first broken log gone, first new log fitted.
    bool isremoved = false;
    rt::Handle<rt::Node> indi6;
    rt::Handle<rt::Node> indi7;
    rt::Handle<ForDrag> sprayer;
    rt::Handle<ForDrag> cleaner;
    /// The parent of the spots to spray; its child count is the spraying target.
    rt::Handle<rt::Node> drops;
    int countChild = 0;

    void MiniGame1Started();
    void OnLog();
    void OnScrew();
    void MiniGame2Started();
    void OnLogremove();
    void OnLogPlaced();
    void OnPlacingNails();
    void OnScrewingNails();
    void OnClean1();
    void OnClean2();

    static void Describe(rt::KindBuilder<minigames1>& k);

  protected:
    void CollectStageObjects(int stage, std::vector<rt::Node*>& out) const override;
    void ResetStageState(int stage) override;
    void ShowMendedLook(int stage) override;

  private:
    ForDrag* Nail(int index) const;
    rt::Node* PlacedNail(int index) const;
};

}  // namespace game
