#pragma once
// ShovalCollision: the shovel's work on a mud patch. Dropped on an untouched patch it digs (3 s): it
// lifts, goes into the soil, the undug look goes and soil shows on the blade, it carries the soil to
// the heap, the dug look (hole and heap) appears and the blade is clean again. Dropped on a sown patch
// it covers (2.5 s): soil from the heap goes back into the hole and the covered look appears, and the
// patch is ready to be watered. Then the shovel leaves the patch on its own and lands like any released
// object there (MudDigging::LetGo).
//
// Which of the two it does depends only on the patch's isDigged; the patch's areas decide where the
// shovel may land at all (the dig area while untouched, the after-dig area once sown).
//
// It sits on the shovel or on a node that moves with it; the shovel's first child is the sprite of the
// soil on the blade. The shovel's and the soil's orders in layer are set during the motion so the blade
// goes into the hole behind the soil and comes out in front of the heap. digSound plays each time soil
// is taken up or let go.
#include <memory>

#include "game/garden/garden_tool.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {
class AudioClip;
class SpriteRenderer;
}  // namespace rt

namespace game {

class ShovalCollision : public GardenTool {
    RT_COMPONENT(ShovalCollision)

  public:
    ShovalCollision() = default;
    ShovalCollision(const ShovalCollision& other) = default;

    /// The shovel; its first child is the soil on the blade.
    rt::Handle<Interactable> Shoval;
    /// The patch being worked, found when the shovel lands on it.
    rt::Handle<rt::Node> Mud;
    std::shared_ptr<rt::AudioClip> digSound;

    Interactable* Tool() const override;

    void Start() override;

    static void Describe(rt::KindBuilder<ShovalCollision>& k);

  protected:
    void BeginOn(MudDigging& mud) override;

  private:
    void Dig();
    void Cover();
    void Finish();
    MudDigging* Patch() const;
    rt::SpriteRenderer* ShovelSprite() const;
    rt::SpriteRenderer* SoilSprite() const;
    void SetOrders(int shovel, int soil);
    void SetSoilAlpha(float a);
    void PlayDig();
};

}  // namespace game
