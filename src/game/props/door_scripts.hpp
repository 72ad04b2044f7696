#pragma once
// DoorScripts: the way out of a play scene to the next room. A door is two pictures, closed and open.
// Tapping the closed door opens it and shows the next button; tapping the open door closes it and
// hides the button. Pressing the button leaves: a click, then after 2 s the scene named by
// nextSceneName is loaded in the background in place of this one.
//
// Whom it talks to: MainScript's press event (not the release: the door takes no touch locks),
// GameManager's ForUI (a popup is up) and `loading`, SoundManager (its sounds and the button click),
// the next button's press, and the scene loader. A door whose nextSceneName is empty or names no scene
// of the build list says so once when it starts and never shows its button, so it cannot start a
// leaving that would go nowhere.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class AudioClip;
class UiButton;
}  // namespace rt

namespace game {

class DoorScripts : public rt::Behaviour {
    RT_COMPONENT(DoorScripts)

  public:
    DoorScripts() = default;
    /// A copy keeps the configuration and state; its button listener is added when it starts.
    DoorScripts(const DoorScripts& other);
    ~DoorScripts() override;

    static constexpr float kLeaveWait = 2.0f;

    /// The open door's picture; its sprite's box answers presses while open.
    rt::Handle<rt::Node> openDoor;
    /// The closed door's picture; whether it is active is the door's state.
    rt::Handle<rt::Node> closeDoor;
    /// Shown only while the door is open; its press leaves the scene.
    rt::Handle<rt::UiButton> nextButton;
    /// The scene to load when leaving.
    std::string nextSceneName;
    std::shared_ptr<rt::AudioClip> openingSound;
    /// Played on every closing but the first (the silent one at start).
    std::shared_ptr<rt::AudioClip> closingSound;
    /// Run-time state: leaving has begun; further presses of the button are ignored.
    bool stop = false;
    /// Run-time state: a closing has already happened.
    bool istart = false;

    void OnTouchBegin(rt::Vec3 screenPosition);
    void openTheDoor();
    void lockTheDoor();
    void GoToNextScene();

    /// Open exactly when the closed picture is inactive.
    bool IsOpen() const;
    /// nextSceneName is a scene of the build list.
    bool LeadsSomewhere() const { return leadsSomewhere_; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<DoorScripts>& k);

  private:
    void ShowButton(bool shown);
    bool CheckNextScene();

    rt::Handle<rt::UiButton> listenedTo_;
    bool leadsSomewhere_ = false;
};

}  // namespace game
