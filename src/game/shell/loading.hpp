#pragma once
// loading: the loading screen's controller (build index 1). Every scene change by build index passes
// here: it un-pauses the game, waits 4 s and has the SettingPopup open the destination held in
// GameManager's `loading`. On every third pass from the fourth on (the pass counter `ads` at 3, 6,
// 9 ...), when the device is online and an interstitial is loaded, it swaps its caption for the one
// announcing an advertisement and shows the interstitial at 2 s.
//
// A destination that cannot be loaded (a missing scene file or picture) must not leave the child on
// this screen for ever: after the scene loader's one error line, a broken room goes back to the level
// selection it was chosen on, and a broken selection to the menu.
//
// Talks to: GameManager, MobAdsNetwork (its current interstitial), the device (reachability), the
// SettingPopup on the main camera and the scene loader (whose failures it listens to).
#include <memory>
#include <string>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Picture;
}

namespace game {

class loading : public rt::Behaviour {
    RT_COMPONENT(loading)

  public:
    /// The caption: an object with a sprite or a UI image.
    rt::Handle<rt::Node> Loading;
    std::shared_ptr<rt::Picture> LoadingText;
    std::shared_ptr<rt::Picture> loadingadtext;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Called by name after a delay.
    void nextactive();
    void ads();

    static void Describe(rt::KindBuilder<loading>& k);

  private:
    /// The destination could not be loaded: goes back to where the child chose it from.
    void DestinationFailed(const std::string& name, int buildIndex);
};

}  // namespace game
