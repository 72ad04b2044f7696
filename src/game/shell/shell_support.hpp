#pragma once
// ShellSupport: the few runtime calls every shell component makes, in one place: the button click on
// the scene's sound manager, scene loads by build index and by name, the active scene's index, and
// small UI helpers (a button's interactable flag, an object's animation component, a caption's picture).
// Each helper tolerates a missing reference or service: the step is skipped, as the shell's
// components expect of optional scene references.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace rt {
class Picture;
class KeyValueStore;
}  // namespace rt

namespace game {

namespace ShellSupport {

/// One play of the sound manager's buttonClick on its effect source.
void Click();
/// One play of the sound manager's SelectClick on its effect source.
void SelectClick();

/// Loads a scene by build index at the end of the frame.
void LoadScene(rt::World& world, int buildIndex);
/// Loads a scene by name in the background; it replaces the current one when ready.
void LoadSceneAsync(rt::World& world, const std::string& name);
/// The active scene's build index (-1 when unknown).
int ActiveSceneIndex(rt::World& world);

/// The interactable flag of the UiButton on `node` (nothing without one).
void SetInteractable(rt::Node* node, bool interactable);
bool IsInteractable(rt::Node* node);
/// Enables the animation component (Animator) on `node`.
void EnableAnimator(rt::Node* node, bool enabled = true);
/// Plays a state on the Animator of `node`.
void PlayAnimation(rt::Node* node, const std::string& state);
/// Shows `picture` on the sprite or UI image of `node`.
void SetPicture(rt::Node* node, const std::shared_ptr<rt::Picture>& picture);
void SetActive(rt::Node* node, bool active);

/// The game's persistent preferences (saved at once when they change).
rt::KeyValueStore& Prefs();
/// A preference, or its default when it was never written (or lost with a damaged file): the sound
/// settings "Music", "Volume" and "vibration" default to on (1), every other key to 0.
int Pref(const char* key);
void SetPref(const char* key, int value);
/// Several preferences in one save, so a crash keeps all of them or none.
void SetPrefs(std::initializer_list<std::pair<std::string_view, int>> values);

}  // namespace ShellSupport

}  // namespace game
