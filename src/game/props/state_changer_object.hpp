#pragma once
// StateChangerObject: a prop that steps through a list of looks on each tap, sprites or animation
// states, back to the first after the last: a radio's stations, a plant that wiggles, a picture that
// changes. Each tap plays a one-shot on the sound manager, or starts or stops a loop of its own.
// touchCount is the index of the look the next tap shows.
//
// Whom it talks to: the runtime's per-collider press and release on its own collider (not
// MainScript's events); GameManager's ForUI and ForMiniGame; the camera lock while the press lasts;
// its SpriteRenderer or Animator; SoundManager's effect source or its own AudioSource. A press on a UI
// element above it does not count. A state changer with no looks for its mode, or a touchCount that
// names no look, does nothing and says so once.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/props/press_locks.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
struct AnimationClip;
class Animator;
class AudioClip;
class AudioSource;
class Picture;
class SpriteRenderer;
}  // namespace rt

namespace game {

class StateChangerObject : public rt::Behaviour {
    RT_COMPONENT(StateChangerObject)

  public:
    StateChangerObject() = default;
    StateChangerObject(const StateChangerObject& other);

    /// True: the looks are sprites; false: animation states.
    bool isSpriteBased = false;
    std::vector<std::shared_ptr<rt::Picture>> arrayOfSpritesToChangeWith;
    /// Run-time state: the object's sprite, found at start.
    rt::Handle<rt::SpriteRenderer> mySpriteRenderer;
    /// The looks in animation mode: the state named after each clip.
    std::vector<std::shared_ptr<rt::AnimationClip>> arrayOfAnimatioinClips;
    /// Run-time state: the object's animator, found at start.
    rt::Handle<rt::Animator> myAnimator;
    std::shared_ptr<rt::AudioClip> tappingSound;
    /// The sound is a loop that each tap starts or stops, instead of a one-shot.
    bool isLopping = false;
    /// Run-time state: the object's own audio source, found or made at start.
    rt::Handle<rt::AudioSource> myAudio;
    /// Run-time state: the loop is on.
    bool isPlaying = false;
    /// The index of the look the next tap shows; after a tap, one past the look shown.
    int touchCount = 0;
    /// Run-time state: tapped at least once; from then on enabling re-applies the look and sound.
    bool isFirstTime = false;

    /// The number of looks for the mode in use.
    int LookCount() const;
    /// The look shown now, or -1 before the first tap.
    int ShownLook() const { return shown_; }
    /// Shows the look before `nextLook` (as after the tap that left touchCount so), with its loop on
    /// or off, at once and without a tap's one-shot: a room put back as the child left it. With
    /// `tapped` clear it is as it starts: nothing shown by it, no loop.
    void ShowAtOnce(int nextLook, bool playing, bool tapped);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<StateChangerObject>& k);

  private:
    bool Show(int index);
    bool WarnOnce(const std::string& why);

    int shown_ = -1;
    bool warned_ = false;
    PressLocks locks_;
};

}  // namespace game
