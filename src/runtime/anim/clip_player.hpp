#pragma once
// ClipPlayer: the simple clip player. It plays one clip from its start each time it is enabled and
// stops (leaving the pose where it was) when it is disabled, so the game switches an effect on and off
// by enabling the component. It may hold a few clips; the first plays unless Play picked another,
// which then also plays on later enables. Stepped by the AnimationSystem like the Animator, with the
// same event rules (ClipPlayback).
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animation_system.hpp"
#include "runtime/anim/clip_playback.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class ClipPlayer : public Component, public AnimationSystem::Client {
    RT_COMPONENT(ClipPlayer)
public:
    /// The clips by name; the first plays on enable unless Play picked another. Null entries are skipped.
    std::vector<std::shared_ptr<AnimationClip>> clips;

    ClipPlayer() = default;
    /// Copies the clips; the copy has not picked one.
    ClipPlayer(const ClipPlayer& other);

    static void Describe(KindBuilder<ClipPlayer>& k);

    /// Picks the clip named `name` and, while enabled, plays it from its start. Unknown names log one
    /// warning per player and name and change nothing.
    void Play(const std::string& name);
    /// Stops where it is; enabling again plays from the start.
    void Stop();
    /// Name of the picked clip (the first one until Play picks another); empty when there is none.
    const std::string& CurrentState() const;
    std::vector<std::string> ClipNames() const;
    bool IsPlaying() const { return playback_.IsPlaying(); }
    float NormalizedTime() const { return playback_.NormalizedTime(); }

    void OnEnable() override;
    void OnDisable() override;
    void StepAnimation(float dt) override;

private:
    std::shared_ptr<AnimationClip> Picked() const;

    ClipPlayback playback_;
    std::shared_ptr<AnimationClip> picked_;  // null: the first clip
    std::set<std::string, std::less<>> unknownWarned_;
};

}  // namespace rt
