#pragma once
// Animator: an object's animation states. Each state is a clip, named after it; the first clip of the
// list is the default state, entered when the animator starts (unless playOnStart is off or a state
// was played before). Game code and scene data play states by name; the AnimationSystem advances the
// current state every frame by the scaled frame time times `speed`, and the clip's events call methods
// by name on the components of this object (see ClipPlayback for the exact event rules).
//
// Playing a state starts it from its beginning, or from a normalised time (0..1 of its length; a
// looping clip wraps larger values), even when it is the current state already. A name that no state
// has logs one warning per animator and name and changes nothing.
//
// The current state and its playhead are kept while the animator is disabled or its object inactive;
// it goes on from there when it is enabled again. Tracks leave properties they do not name alone.
#include <map>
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

class Animator : public Component, public AnimationSystem::Client {
    RT_COMPONENT(Animator)
public:
    /// The states, by clip name; the first is the default. Null entries are skipped.
    std::vector<std::shared_ptr<AnimationClip>> clips;
    /// Enter the first state when the animator starts, if nothing was played before.
    bool playOnStart = true;
    /// Playback rate; 0 holds the pose, negative counts as 0.
    float speed = 1;

    Animator() = default;
    /// Copies the configuration (clips, playOnStart, speed); the copy starts in no state.
    Animator(const Animator& other);

    static void Describe(KindBuilder<Animator>& k);

    /// Enters `state` from its beginning.
    void Play(const std::string& state);
    /// Enters `state` at `normalizedTime` of its length; negative values start from the beginning.
    void Play(const std::string& state, float normalizedTime);
    /// The name of the current state; empty before any state was entered.
    const std::string& CurrentState() const;
    /// The clip of the current state; null before any.
    const AnimationClip* CurrentClip() const { return playback_.Clip(); }
    /// The names of the states in list order.
    std::vector<std::string> ClipNames() const;
    bool HasState(std::string_view state) const;
    /// The first clip of the list (the default state); null when there is none.
    std::shared_ptr<AnimationClip> FirstClip() const;
    /// A state is entered and has not come to its end (looping states never do).
    bool IsPlaying() const { return playback_.IsPlaying(); }
    /// How far into the current state, 0..1.
    float NormalizedTime() const { return playback_.NormalizedTime(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void StepAnimation(float dt) override;

private:
    const std::shared_ptr<AnimationClip>* FindState(std::string_view state) const;
    void RebuildIndex() const;
    bool IndexStale() const;

    ClipPlayback playback_;
    bool played_ = false;  // a state was entered (so Start leaves it alone)
    // Name -> position in `clips`. `clips` is a public field, so the index remembers what it was built
    // from and is rebuilt when a look-up finds it out of date.
    mutable std::map<std::string, size_t, std::less<>> index_;
    mutable std::vector<AnimationClip*> indexed_;
    std::set<std::string, std::less<>> unknownWarned_;
};

}  // namespace rt
