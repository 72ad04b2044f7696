#pragma once
// minigames2: the two guided tasks of the bathroom.
//   Stage 1, bathtub crack: the glue button brings the glue tube, the cap button pulls its cap off,
//   then the child rubs the tube over the crack until it is filled (five entries).
//   Stage 2, tiles: the three broken tiles pulse once, each tap knocks one out; a bar slides in with
//   three new tiles, each tap sends one into its place; the bar slides away and the wall is whole.
// Each stage opens from its scene button (MiniGame1Started / MiniGame2Started), dims the scene and
// closes by itself, removing the crack or the broken tiles from the scene. Stage 2 is played with UI
// buttons only; the tile buttons pass their index 0 to 2, and any other index is ignored.
//
// Talks to: the glue tube (ForDrag, which calls OnFilling), SoundManager, GameManager.
#include <functional>
#include <vector>

#include "game/minigames/mini_game_controller.hpp"

namespace rt {
class UiButton;
}  // namespace rt

namespace game {

class ForDrag;

class minigames2 : public MiniGameController {
    RT_COMPONENT(minigames2)

  public:
    minigames2() = default;
    minigames2(const minigames2& other) = default;

    rt::Handle<rt::Node> tubcrack;
    rt::Handle<rt::Node> tilecrack;
    rt::Handle<rt::Node> minigame1;
    rt::Handle<rt::Node> minigame2;
    rt::Handle<rt::Node> bgimg;
    rt::Handle<rt::Node> btns1;
    /// The tube's cap, a child of the tube until it is pulled off.
    rt::Handle<rt::Node> cap;
    rt::Handle<ForDrag> glue;
    rt::Handle<rt::Node> capbtn;
    rt::Handle<rt::UiButton> gluebtn;
    rt::Handle<rt::Node> indi1;
    rt::Handle<rt::Node> indi2;
    /// The glue in the crack; its opacity grows with each contact.
    rt::Handle<rt::Node> fill;
    /// The glue effect, shown from the first contact until the crack is filled.
    rt::Handle<rt::Node> g1;
    /// The tap buttons over the three broken tiles.
    std::vector<rt::Handle<rt::UiButton>> TilesBroken;
    /// The three new tiles.
    std::vector<rt::Handle<rt::Node>> Tiles;
    /// The new tiles' buttons in the bar.
    std::vector<rt::Handle<rt::UiButton>> TileBtns;
    /// The pictures of the three broken tiles; the new tiles move to their places.
    std::vector<rt::Handle<rt::Node>> TilesBroken2;
    rt::Handle<rt::Node> btns2;
    /// The sliding bar with the new tiles' buttons (a UI rectangle, moved in canvas units).
    rt::Handle<rt::Node> bar;
    /// Tiles knocked out, then tiles placed.
    int count = 0;

    void MiniGame1Started();
    void OnGlue();
    void OnCap();
    void OnFilling();
    void MiniGame2Started();
    void Wait1();
    void BrokenClick(int i);
    void PlaceClick(int i);
    void ended();

    static void Describe(rt::KindBuilder<minigames2>& k);

  protected:
    void CollectStageObjects(int stage, std::vector<rt::Node*>& out) const override;
    void ResetStageState(int stage) override;
    void ShowMendedLook(int stage) override;

  private:
    /// Whether index i names a tile of all four tile lists; logs once per call when it does not.
    bool TileIndexOk(int i, const char* method) const;
    void MoveBarX(float x, float seconds, std::function<void()> done);
};

}  // namespace game
