#pragma once
// MainScript: the scene's touch-event source. Every frame it reads the first touch (or, in mouse
// mode, mouse button 0) from the runtime's InputService, drops presses that land on the UI, and
// broadcasts press (with the screen position), move and release as class-wide events. The drag
// controller, the character bar, lockers, curtains, cell gates and doors listen; they subscribe when
// enabled and unsubscribe when disabled, so only live components hear a broadcast.
//
// It also holds three per-scene facts: the background's node (the camera takes its panning limits
// from it), half the background's world height (the vertical reach of a drag) and the lowest order in
// layer that world depth sorting hands out.
//
// Only the press is filtered by the UI test: the moves and the release after a press on a button are
// still broadcast, and each listener decides whether the gesture is its own.
#include "runtime/core/event.hpp"
#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

using TouchBegin = rt::Event<rt::Vec3>;
using TouchMoved = rt::Event<>;
using TouchEnded = rt::Event<>;

class MainScript : public rt::Behaviour {
    RT_COMPONENT(MainScript)

  public:
    MainScript() = default;
    MainScript(const MainScript& other) = default;

    /// The scene's touch-event source; set when the component wakes.
    static rt::ClassStatic<rt::Handle<MainScript>> instance;
    /// Whether the platform reports more than one finger (applied when the component starts).
    bool multiTouch = false;
    /// The node of the scene's background sprite.
    rt::Handle<rt::Node> bgTransform;
    /// True: read touches; false: read mouse button 0. Set again when the component wakes.
    bool isTouchEnabled = true;
    /// Press, with the screen position in pixels (z = 0).
    static rt::ClassStatic<TouchBegin> OnMouseDown;
    static rt::ClassStatic<TouchMoved> OnMouseMoved;
    static rt::ClassStatic<TouchEnded> OnMouseEnded;
    /// Half the world height of the background sprite, computed when the component wakes.
    static rt::ClassStatic<float> maxHeightFromCenter;
    /// The first (lowest) order in layer that world depth sorting gives out in this scene.
    int minimumSortingOrderForScene = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<MainScript>& k);

  private:
    void ReadTouch();
    void ReadMouse();
    bool PressIsOnUi() const;
};

}  // namespace game
