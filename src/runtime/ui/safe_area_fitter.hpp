#pragma once
// SafeAreaFitter: keeps its node's UiRect anchored to the device's safe area (Device::SafeArea, in
// screen pixels), so a panel under it stays clear of notches and rounded corners. The UiService
// applies it at every layout, so a safe area that changes moves the panel in the same frame. Put it
// on a rectangle whose parent covers the whole screen (a child of the canvas): the anchors are the
// safe area as fractions of the screen.
#include "runtime/core/math.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class UiRect;

class SafeAreaFitter : public Component {
    RT_COMPONENT(SafeAreaFitter)

public:
    /// Sets `rect`'s anchors to `safeArea` as fractions of `screen` and clears its offsets.
    static void Fit(UiRect& rect, Rect safeArea, Vec2 screen);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(KindBuilder<SafeAreaFitter>&) {}

private:
    friend class UiService;
    void Apply(Vec2 screen);
};

}  // namespace rt
