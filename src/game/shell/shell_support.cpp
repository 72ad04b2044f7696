#include "game/shell/shell_support.hpp"

#include "game/interaction/sound_manager.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/store/key_value_store.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"

#include "runtime/data/scene_manager.hpp"

namespace game {
namespace {

// Plays nothing when the manager, the clip or the effect source is missing. A one-shot leaves the
// source's own clip alone, so quick taps can overlap.
void PlayOnEffectSource(const SoundManager::Clip& clip) {
    SoundManager* sm = SoundManager::instance->Get();
    if (!sm || !clip) return;
    if (rt::AudioSource* src = sm->effectSource.Get()) src->PlayOneShot(clip);
}

}  // namespace

void ShellSupport::Click() {
    if (SoundManager* sm = SoundManager::instance->Get()) PlayOnEffectSource(sm->buttonClick);
}

void ShellSupport::SelectClick() {
    if (SoundManager* sm = SoundManager::instance->Get()) PlayOnEffectSource(sm->SelectClick);
}

void ShellSupport::LoadScene(rt::World& world, int buildIndex) {
    if (rt::SceneManager* sm = rt::SceneManager::Find(world))
        sm->LoadScene(buildIndex);
    else
        rt::Log::Error("shell: the world has no scene manager; build index " + std::to_string(buildIndex) +
                       " is not loaded");
}
void ShellSupport::LoadSceneAsync(rt::World& world, const std::string& name) {
    if (rt::SceneManager* sm = rt::SceneManager::Find(world))
        sm->LoadSceneAsync(name);
    else
        rt::Log::Error("shell: the world has no scene manager; scene '" + name + "' is not loaded");
}
// Index 0 can be a real scene, so -1 stands for a world without a scene manager.
int ShellSupport::ActiveSceneIndex(rt::World& world) {
    rt::SceneManager* sm = rt::SceneManager::Find(world);
    return sm ? sm->ActiveSceneIndex() : -1;
}

void ShellSupport::SetInteractable(rt::Node* node, bool interactable) {
    if (!node) return;
    if (auto* b = node->GetComponent<rt::UiButton>()) b->interactable = interactable;
}

// A null node or one without a button answers false, just like a disabled button.
bool ShellSupport::IsInteractable(rt::Node* node) {
    auto* b = node ? node->GetComponent<rt::UiButton>() : nullptr;
    return b && b->interactable;
}

void ShellSupport::EnableAnimator(rt::Node* node, bool enabled) {
    if (!node) return;
    if (auto* a = node->GetComponent<rt::Animator>()) a->SetEnabled(enabled);
}

void ShellSupport::PlayAnimation(rt::Node* node, const std::string& state) {
    if (!node) return;
    if (auto* a = node->GetComponent<rt::Animator>()) a->Play(state);
}

// A node that carries both a sprite and a UI image gets the picture on both. A null picture is
// passed on too and clears what was set.
void ShellSupport::SetPicture(rt::Node* node, const std::shared_ptr<rt::Picture>& picture) {
    if (!node) return;
    if (auto* s = node->GetComponent<rt::SpriteRenderer>()) s->picture = picture;
    if (auto* i = node->GetComponent<rt::UiImage>()) i->picture = picture;
}

void ShellSupport::SetActive(rt::Node* node, bool active) {
    if (node) node->SetActive(active);
}

rt::KeyValueStore& ShellSupport::Prefs() {
    return rt::KeyValueStore::Game();
}

int ShellSupport::Pref(const char* key) {
    const std::string_view k = key;
    const int fallback = k == "Music" || k == "Volume" || k == "vibration" ? 1 : 0;
    return Prefs().Get(k, fallback);
}

void ShellSupport::SetPrefs(std::initializer_list<std::pair<std::string_view, int>> values) {
    rt::KeyValueStore& store = Prefs();
    store.SetAll(values);
    if (!store.AutoSave()) store.Save();
}

// The new value is in the store before the save, so what reaches the disk includes it.
void ShellSupport::SetPref(const char* key, int value) {
    rt::KeyValueStore& store = Prefs();
    store.Set(key, value);
    // Settings must survive a crash or a killed app: write at once unless the store already does.
    if (!store.AutoSave()) store.Save();
}

}  // namespace game
