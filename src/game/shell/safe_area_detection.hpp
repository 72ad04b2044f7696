#pragma once
// SafeAreaDetection: watches the screen's safe area (notches, rounded corners, rotation) and tells
// the SafeAreaPanels when it changes, in the frame it changes.
#include "runtime/core/event.hpp"
#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class SafeAreaDetection : public rt::Behaviour {
    RT_COMPONENT(SafeAreaDetection)

  public:
    /// Raised with the new safe area in screen pixels.
    static rt::ClassStatic<rt::Event<rt::Rect>> OnSafeAreaChanged;
    rt::Rect _safeArea;

    void Awake() override;
    void Update() override;
    static void Describe(rt::KindBuilder<SafeAreaDetection>&) {}
};

}  // namespace game
