#pragma once
// minigames3: the two guided tasks of the workshop's painting and picture.
//   Stage 1, painting: rub the paint brush over the faded painting until its colour is back (ten
//   entries).
//   Stage 2, picture: the glue slides in; rub it over the crack until the crack is gone (ten entries).
// Each stage opens from its scene button (MiniGames1Started / MiniGames2Started), dims the scene and
// hides SeperateMask (the scene's overlay of tap targets) while it runs, and closes by itself,
// swapping the scene picture for the repaired one.
//
// Talks to: the brush and the glue (ForDrag, which call filling and OnGlue), SoundManager, GameManager.
#include <vector>

#include "game/minigames/mini_game_controller.hpp"

namespace game {

class ForDrag;

class minigames3 : public MiniGameController {
    RT_COMPONENT(minigames3)

  public:
    minigames3() = default;
    minigames3(const minigames3& other) = default;

    rt::Handle<rt::Node> paintinglowcolor;
    rt::Handle<rt::Node> fullcolor;
    rt::Handle<rt::Node> picture;
    rt::Handle<rt::Node> minigames1;
    rt::Handle<rt::Node> minigames2;
    rt::Handle<ForDrag> brush;
    /// The colour layer the brush brings back; its opacity grows with each contact.
    rt::Handle<rt::Node> paint;
    rt::Handle<rt::Node> bgimg;
    rt::Handle<rt::Node> indi1;
    rt::Handle<rt::Node> indi2;
    rt::Handle<ForDrag> glue;
    /// The crack; its opacity falls with each contact.
    rt::Handle<rt::Node> crack;
    /// The mended crack; its opacity grows with each contact.
    rt::Handle<rt::Node> filled;
    rt::Handle<rt::Node> indi3;
    rt::Handle<rt::Node> indi4;
    rt::Handle<rt::Node> SeperateMask;

    void MiniGames1Started();
    void MiniGames2Started();
    void filling();
    void OnGlue();

    static void Describe(rt::KindBuilder<minigames3>& k);

  protected:
    void CollectStageObjects(int stage, std::vector<rt::Node*>& out) const override;
    void ResetStageState(int) override {}
    void ShowMendedLook(int stage) override;
};

}  // namespace game
