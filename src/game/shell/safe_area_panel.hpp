#pragma once
// SafeAreaPanel: keeps a UI panel inside the screen's safe area by setting its rectangle's anchors
// to the safe area's share of the screen, when it wakes and whenever SafeAreaDetection reports a
// change while the panel is enabled.
#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class UiRect;
}

namespace game {

class SafeAreaPanel : public rt::Behaviour {
    RT_COMPONENT(SafeAreaPanel)

  public:
    rt::Handle<rt::UiRect> _rectTransform;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RefreshPanel(rt::Rect safeArea);

    static void Describe(rt::KindBuilder<SafeAreaPanel>& k);
};

}  // namespace game
