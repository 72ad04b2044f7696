#pragma once
// MiniGameController: what the four guided mini-game controllers (minigames1 to minigames4) share:
// which stage of the scene runs, the rule for starting one, the reward at its end and the small steps
// every controller uses on tools and hints.
//
// One stage at a time owns the touches. A start while any stage of the scene runs (the same one or
// another) is refused, so no two stages share a counter or clear ForMiniGame under each other; a
// finished stage starts again, from its beginning, only while its scene button shows (stage1Button,
// stage2Button), and otherwise stays finished. ForMiniGame of GameManager is set exactly while a stage
// runs. A controller that goes away (its object hidden, the scene unloaded) with a stage running ends
// that stage without its reward.
//
// Every stage ends with its reward: the object stage1Reward / stage2Reward is shown, its particle
// effects burst, and the sound manager plays a cheer.
//
// Talks to: GameManager, SoundManager, ForDrag (ready / lock), StageSnapshot.
#include <vector>

#include "game/minigames/stage_snapshot.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Collider;
class SpriteRenderer;
}  // namespace rt

namespace game {

class ForDrag;

class MiniGameController : public rt::Behaviour {
  public:
    static constexpr const char* kKindName = "MiniGameController";

    MiniGameController() = default;
    MiniGameController(const MiniGameController& other);

    /// The scene buttons that open the stages; a finished stage restarts only while its button shows.
    rt::Handle<rt::Node> stage1Button;
    rt::Handle<rt::Node> stage2Button;
    /// Shown with a burst of its particles and a cheer when the stage ends (optional).
    rt::Handle<rt::Node> stage1Reward;
    rt::Handle<rt::Node> stage2Reward;

    /// The controller whose stage runs in this scene, or null.
    static MiniGameController* Running();
    /// The stage of this controller that runs (1 or 2), or 0.
    int RunningStage() const;
    /// The stage has ended at least once and has not been started again since.
    bool StageDone(int stage) const;
    /// A room the child comes back to: the stage counts as done and the room shows it mended at once,
    /// its reward object shown but not burst, with no cheer or sound. Refused while the stage runs.
    void ShowStageDoneAtOnce(int stage);

    void Start() override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<MiniGameController>& k);

  protected:
    /// The start rule above; true when `stage` may run now (ForMiniGame is then set).
    bool BeginStage(int stage);
    /// The stage is over: ForMiniGame cleared, the reward shown and cheered.
    void EndStage(int stage);
    /// The objects a stage changes, for its snapshot.
    virtual void CollectStageObjects(int stage, std::vector<rt::Node*>& out) const = 0;
    /// Puts the controller's own counters of `stage` back to their starting values.
    virtual void ResetStageState(int stage) = 0;
    /// What a finished stage leaves changed in the room itself (the mended thing shown instead of the
    /// broken one); the stage's own close-up is closed by then. Called at the stage's end and when a
    /// room comes back, so both show the same.
    virtual void ShowMendedLook(int stage) = 0;

    // Small steps shared by the controllers.
    static void SetShown(const rt::Handle<rt::Node>& node, bool shown);
    /// Hands a tool to the child: collider on, `placed` clear.
    static void Ready(ForDrag* tool);
    /// Takes a tool away: collider off, `placed` set, and its own motion stopped, so a hop or return
    /// that was under way cannot make it ready again behind the controller's back.
    static void Lock(ForDrag* tool);
    static void SetColliderOn(rt::Node* node, bool on);
    static rt::SpriteRenderer* SpriteOf(rt::Node* node);
    /// The alpha of the node's sprite (0 without one).
    static float Opacity(rt::Node* node);
    /// Sets the node's sprite to white with this alpha.
    static void SetOpacity(rt::Node* node, float alpha);
    static void SetButtonInteractable(rt::Node* node, bool interactable);
    /// The sound manager's button click.
    static void Click();
    static void Collect(std::vector<rt::Node*>& out, const rt::Handle<rt::Node>& node);
    template <class T>
    static void Collect(std::vector<rt::Node*>& out, const rt::Handle<T>& c);
    template <class T>
    static void Collect(std::vector<rt::Node*>& out, const std::vector<rt::Handle<T>>& list) {
        for (const auto& h : list) Collect(out, h);
    }

  private:
    rt::Node* StageButton(int stage) const;
    void Reward(int stage);

    StageSnapshot snapshots_[2];
    bool done_[2] = {false, false};
    static rt::ClassStatic<rt::Handle<MiniGameController>> running_;
    static rt::ClassStatic<int> runningStage_;
};

template <class T>
void MiniGameController::Collect(std::vector<rt::Node*>& out, const rt::Handle<T>& c) {
    if (T* p = c.Get()) out.push_back(&static_cast<rt::Component*>(p)->GetNode());
}

}  // namespace game
