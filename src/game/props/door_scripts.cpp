#include "game/props/door_scripts.hpp"

#include "game/core/game_manager.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/sound_manager.hpp"
#include "game/props/press_box.hpp"
#include "game/props/props_dump.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_button.hpp"

namespace game {

DoorScripts::DoorScripts(const DoorScripts& other)
    : rt::Behaviour(other),
      openDoor(other.openDoor),
      closeDoor(other.closeDoor),
      nextButton(other.nextButton),
      nextSceneName(other.nextSceneName),
      openingSound(other.openingSound),
      closingSound(other.closingSound),
      stop(other.stop),
      istart(other.istart) {}

DoorScripts::~DoorScripts() {
    // The button may outlive the door; it must not call a door that is gone.
    if (rt::UiButton* b = listenedTo_.Get()) b->onClick.Remove(this, &DoorScripts::GoToNextScene);
}

void DoorScripts::OnEnable() {
    MainScript::OnMouseDown->Add(this, &DoorScripts::OnTouchBegin);
}

void DoorScripts::OnDisable() {
    MainScript::OnMouseDown->Remove(this, &DoorScripts::OnTouchBegin);
}

bool DoorScripts::CheckNextScene() {
    const rt::SceneManager* scenes = rt::SceneManager::Find(GetWorld());
    std::string why;
    if (nextSceneName.empty())
        why = "its nextSceneName is empty";
    else if (!scenes)
        why = "the game has no scene loader for '" + nextSceneName + "'";
    else if (scenes->Builds().IndexOf(nextSceneName) < 0)
        why = "its nextSceneName '" + nextSceneName + "' is not a scene of the build list";
    if (!why.empty())
        rt::Log::Warning(Component::Describe() + ": " + why + "; the door opens but shows no next button");
    return why.empty();
}

void DoorScripts::Start() {
    leadsSomewhere_ = CheckNextScene();
    if (rt::UiButton* b = nextButton.Get()) {
        b->onClick.Add(this, &DoorScripts::GoToNextScene);
        listenedTo_ = b;
    }
    if (rt::Node* n = closeDoor.Get()) n->SetActive(true);
    if (rt::Node* n = openDoor.Get()) n->SetActive(false);
    ShowButton(false);
    lockTheDoor();
}

void DoorScripts::ShowButton(bool shown) {
    if (rt::UiButton* b = nextButton.Get()) b->GetNode().SetActive(shown && leadsSomewhere_);
}

bool DoorScripts::IsOpen() const {
    const rt::Node* closed = closeDoor.Get();
    return closed && !closed->ActiveSelf();
}

void DoorScripts::OnTouchBegin(rt::Vec3 screenPosition) {
    const std::optional<rt::Vec3> p = PressBox::WorldPoint(GetWorld(), screenPosition);
    if (!p) return;
    rt::Node* closed = closeDoor.Get();
    if (closed && closed->ActiveSelf()) {
        if (PressBox::Hits(PressBox::OfSprite(closed), *p)) openTheDoor();
    } else if (PressBox::Hits(PressBox::OfSprite(openDoor.Get()), *p)) {
        lockTheDoor();
    }
}

void DoorScripts::openTheDoor() {
    if (GameManager::Instance().ForUI) return;
    PlayEffectOnSoundManager(openingSound, *this);
    if (rt::Node* n = closeDoor.Get()) n->SetActive(false);
    if (rt::Node* n = openDoor.Get()) n->SetActive(true);
    ShowButton(true);
}

void DoorScripts::lockTheDoor() {
    if (GameManager::Instance().ForUI) return;
    if (rt::Node* n = closeDoor.Get()) n->SetActive(true);
    if (rt::Node* n = openDoor.Get()) n->SetActive(false);
    ShowButton(false);
    if (istart) PlayEffectOnSoundManager(closingSound, *this);
    istart = true;
}

void DoorScripts::GoToNextScene() {
    // Leaving for a scene that does not exist would only leave the door stuck in "leaving".
    if (!leadsSomewhere_ || stop) return;
    stop = true;
    if (SoundManager* sm = SoundManager::instance->Get()) PlayEffectOnSoundManager(sm->buttonClick, *this);
    GameManager::Instance().loading = 2;
    StartSequence(rt::Sequence().Wait(kLeaveWait).Do([this] {
        if (rt::SceneManager* scenes = rt::SceneManager::Find(GetWorld()))
            scenes->LoadSceneAsync(nextSceneName);
    }));
}

nlohmann::json DoorScripts::DumpState() const {
    const rt::UiButton* button = nextButton.Get();
    return rt::Json{{"path", GetNode().Path()},
                    {"open", IsOpen()},
                    {"nextButtonShown", button && button->GetNode().ActiveSelf()},
                    {"nextSceneName", nextSceneName},
                    {"leadsSomewhere", leadsSomewhere_},
                    {"leaving", stop}};
}

void DoorScripts::Describe(rt::KindBuilder<DoorScripts>& k) {
    k.Field("openDoor", &DoorScripts::openDoor)
        .Field("closeDoor", &DoorScripts::closeDoor)
        .Field("nextButton", &DoorScripts::nextButton)
        .Field("nextSceneName", &DoorScripts::nextSceneName)
        .Field("openingSound", &DoorScripts::openingSound)
        .Field("closingSound", &DoorScripts::closingSound)
        .Field("stop", &DoorScripts::stop)
        .Field("istart", &DoorScripts::istart)
        .Method("openTheDoor", &DoorScripts::openTheDoor)
        .Method("lockTheDoor", &DoorScripts::lockTheDoor)
        .Method("GoToNextScene", &DoorScripts::GoToNextScene);
}

}  // namespace game
