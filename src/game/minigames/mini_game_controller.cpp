#include "game/minigames/mini_game_controller.hpp"

#include "game/core/game_manager.hpp"
#include "game/interaction/sound_manager.hpp"
#include "game/minigames/for_drag.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/ui/ui_button.hpp"

namespace game {

rt::ClassStatic<rt::Handle<MiniGameController>> MiniGameController::running_{};
rt::ClassStatic<int> MiniGameController::runningStage_{0};

MiniGameController::MiniGameController(const MiniGameController& other)
    : rt::Behaviour(other),
      stage1Button(other.stage1Button),
      stage2Button(other.stage2Button),
      stage1Reward(other.stage1Reward),
      stage2Reward(other.stage2Reward) {}

void MiniGameController::Describe(rt::KindBuilder<MiniGameController>& k) {
    k.Field("stage1Button", &MiniGameController::stage1Button)
        .Field("stage2Button", &MiniGameController::stage2Button)
        .Field("stage1Reward", &MiniGameController::stage1Reward)
        .Field("stage2Reward", &MiniGameController::stage2Reward);
}

MiniGameController* MiniGameController::Running() {
    MiniGameController* c = running_->Get();
    return c && *runningStage_ != 0 ? c : nullptr;
}

int MiniGameController::RunningStage() const {
    return Running() == this ? *runningStage_ : 0;
}

bool MiniGameController::StageDone(int stage) const {
    return stage >= 1 && stage <= 2 && done_[stage - 1];
}

void MiniGameController::ShowStageDoneAtOnce(int stage) {
    if (stage < 1 || stage > 2 || RunningStage() == stage) return;
    done_[stage - 1] = true;
    ShowMendedLook(stage);
    // The reward's object is part of how a mended room looks (the clean pile of dishes); its sparkles
    // burst only when the child finishes the stage.
    SetShown(stage == 1 ? stage1Reward : stage2Reward, true);
}

void MiniGameController::Start() {
    // What each stage looked like at the start of the scene: a finished stage played again begins here.
    for (int stage = 1; stage <= 2; ++stage) {
        std::vector<rt::Node*> objects;
        CollectStageObjects(stage, objects);
        snapshots_[stage - 1].Take(objects);
    }
}

void MiniGameController::OnDisable() {
    if (RunningStage() == 0) return;
    // Gone in the middle of a stage: whatever it had set up will never finish, so the touches go back
    // to the scene.
    rt::Log::Info(Component::Describe() + ": stage " + std::to_string(*runningStage_) +
                  " stops unfinished; the scene answers touches again");
    running_ = rt::Handle<MiniGameController>();
    runningStage_ = 0;
    GameManager::Instance().ForMiniGame = false;
}

rt::Node* MiniGameController::StageButton(int stage) const {
    return (stage == 1 ? stage1Button : stage2Button).Get();
}

bool MiniGameController::BeginStage(int stage) {
    if (MiniGameController* r = Running()) {
        rt::Log::Info(Component::Describe() + ": stage " + std::to_string(stage) + " waits; stage " +
                      std::to_string(*runningStage_) + " of " + r->Component::Describe() + " is running");
        return false;
    }
    if (StageDone(stage)) {
        rt::Node* button = StageButton(stage);
        if (!button || !button->ActiveInHierarchy()) {
            rt::Log::Info(Component::Describe() + ": stage " + std::to_string(stage) +
                          " is done; it starts again only while its button shows");
            return false;
        }
        CancelInvoke();
        snapshots_[stage - 1].Restore();
        ResetStageState(stage);
        done_[stage - 1] = false;
    }
    running_ = rt::Handle<MiniGameController>(this);
    runningStage_ = stage;
    GameManager::Instance().ForMiniGame = true;
    return true;
}

void MiniGameController::EndStage(int stage) {
    done_[stage - 1] = true;
    // The last steps of a stage that was stopped unfinished may still come in; they must not take the
    // touches from a stage that runs now.
    if (RunningStage() != stage) return;
    running_ = rt::Handle<MiniGameController>();
    runningStage_ = 0;
    GameManager::Instance().ForMiniGame = false;
    Reward(stage);
}

void MiniGameController::Reward(int stage) {
    if (rt::Node* r = (stage == 1 ? stage1Reward : stage2Reward).Get()) {
        r->SetActive(true);
        for (rt::ParticleEmitter* ps : r->GetComponentsInChildren<rt::ParticleEmitter>()) ps->Play();
    }
    if (SoundManager* sm = SoundManager::instance->Get())
        if (!sm->arrayOfCheerUps.empty()) sm->PlayCherUp();
}

void MiniGameController::SetShown(const rt::Handle<rt::Node>& node, bool shown) {
    if (rt::Node* n = node.Get()) n->SetActive(shown);
}

void MiniGameController::SetColliderOn(rt::Node* node, bool on) {
    if (!node) return;
    if (auto* c = node->GetComponent<rt::Collider>()) c->SetEnabled(on);
}

void MiniGameController::Ready(ForDrag* tool) {
    if (!tool) return;
    SetColliderOn(&tool->GetNode(), true);
    tool->placed = false;
}

void MiniGameController::Lock(ForDrag* tool) {
    if (!tool) return;
    rt::Tween::KillAll(tool->GetNode());
    SetColliderOn(&tool->GetNode(), false);
    tool->placed = true;
}

rt::SpriteRenderer* MiniGameController::SpriteOf(rt::Node* node) {
    return node ? node->GetComponent<rt::SpriteRenderer>() : nullptr;
}

float MiniGameController::Opacity(rt::Node* node) {
    rt::SpriteRenderer* s = SpriteOf(node);
    return s ? s->color.a : 0.0f;
}

void MiniGameController::SetOpacity(rt::Node* node, float alpha) {
    if (rt::SpriteRenderer* s = SpriteOf(node)) s->color = {1, 1, 1, alpha};
}

void MiniGameController::SetButtonInteractable(rt::Node* node, bool interactable) {
    if (!node) return;
    if (auto* b = node->GetComponent<rt::UiButton>()) b->interactable = interactable;
}

void MiniGameController::Click() {
    if (SoundManager* sm = SoundManager::instance->Get()) sm->PlayEffect(sm->buttonClick);
}

void MiniGameController::Collect(std::vector<rt::Node*>& out, const rt::Handle<rt::Node>& node) {
    if (rt::Node* n = node.Get()) out.push_back(n);
}

}  // namespace game
