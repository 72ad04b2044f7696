#pragma once
// minigames4: the two guided tasks of the kitchen.
//   Stage 1, cabinet glass: throw the broken pane into the bin, then fit the new pane that slides in.
//   Stage 2, dishes, once per dish: put the dish into the sink, scrub its dirt spots with the sponge,
//   tap the tap to rinse it and watch it slide away clean; then the next dish.
// Each stage opens from its scene button (MiniGames1Started / MiniGames2Started), dims the scene and
// closes by itself. Every index into the dish lists is checked against all three lists, so a call
// that comes after the last dish changes nothing; a dish without dirt spots is clean at once.
//
// Talks to: the panes, dishes and sponge (ForDrag), the dirt spots (forCollision, which call
// OnSponge), the tap button, the water effects, SoundManager, GameManager.
#include <vector>

#include "game/minigames/mini_game_controller.hpp"

namespace rt {
class ParticleEmitter;
}  // namespace rt

namespace game {

class ForDrag;

class minigames4 : public MiniGameController {
    RT_COMPONENT(minigames4)

  public:
    minigames4() = default;
    minigames4(const minigames4& other) = default;

    rt::Handle<rt::Node> sinkmain;
    rt::Handle<rt::Node> Door;
    rt::Handle<rt::Node> open;
    rt::Handle<rt::Node> close;
    rt::Handle<rt::Node> btn;
    rt::Handle<rt::Node> minigame1;
    rt::Handle<rt::Node> minigame2;
    rt::Handle<rt::Node> bgimg;
    rt::Handle<ForDrag> brokenglass;
    rt::Handle<ForDrag> glass;
    rt::Handle<rt::Node> indi1;
    rt::Handle<rt::Node> ind2;
    rt::Handle<rt::Node> indi3;
    /// The cabinet frame, target of the new pane.
    rt::Handle<rt::Node> cabinet;
    /// The broken pane has been thrown away.
    bool isRemove = false;
    /// The dirty dishes, in washing order.
    std::vector<rt::Handle<ForDrag>> dirty;
    /// The clean dishes, same order.
    std::vector<rt::Handle<rt::Node>> cleaned;
    /// For each dish, the node whose children are its dirt spots.
    std::vector<rt::Handle<rt::Node>> drop;
    rt::Handle<ForDrag> sponge;
    rt::Handle<rt::Node> tap;
    rt::Handle<rt::Node> indi4;
    rt::Handle<rt::Node> indi5;
    rt::Handle<rt::Node> indi6;
    rt::Handle<rt::Node> sink;
    rt::Handle<rt::ParticleEmitter> water;
    rt::Handle<rt::ParticleEmitter> splash;
    /// The dish being washed.
    int current = 0;
    /// Dirt spots of the current dish, and how many are scrubbed.
    int target = 0;
    int counter = 0;

    void MiniGames1Started();
    void MiniGames2Started();
    void TabParticle();
    void GlassRemoved();
    void ItemPlaced();
    void OnSponge();
    void splashOn();
    void splashoff();
    void OnCleaned();

    /// The dishes to wash: three, or fewer when a list is shorter.
    int DishCount() const;

    static void Describe(rt::KindBuilder<minigames4>& k);

  protected:
    void CollectStageObjects(int stage, std::vector<rt::Node*>& out) const override;
    void ResetStageState(int stage) override;
    void ShowMendedLook(int stage) override;

  private:
    /// Whether `current` names a dish; logs which step was refused when it does not.
    bool DishOk(const char* method) const;
    void Scrubbed();
    static void SetAnimationOn(rt::Node* node, bool on);
};

}  // namespace game
