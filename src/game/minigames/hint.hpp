#pragma once
// Hint: one hint picture of a mini-game (a pointing hand that moves along the gesture, an arrow, a
// pulsing outline). The controllers and tools show and hide it step by step; when it is shown it fades
// in, so the next step's hint arrives gently rather than popping up. Its motion is scene data (a
// looping clip on a child), so the controllers may move the hint itself.
//
// Every show and hide is written down, in order, with the scene time: the dump lists them, which is
// how a replay tells that the hints came one at a time and in the order of the task. The record keeps
// the latest 256 hints.
//
// Talks to: its own sprites (the fade) and the class-wide record.
#include <string>
#include <vector>

#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {
class SpriteRenderer;
}  // namespace rt

namespace game {

class Hint : public rt::Behaviour {
    RT_COMPONENT(Hint)

  public:
    struct Shown {
        rt::Handle<rt::Node> node;
        std::string path;
        double shown = 0;
        double hidden = -1;  // still showing
    };

    Hint() = default;
    Hint(const Hint& other) : rt::Behaviour(other), fadeIn(other.fadeIn) {}

    /// Seconds the hint takes to fade in when shown; 0 shows it at once.
    float fadeIn = 0.25f;

    /// The hints shown so far, oldest first.
    static const std::vector<Shown>& Record() { return *record_; }
    /// Writes down that `node` started or stopped showing as a hint at scene time `time` (the hint
    /// pictures do it themselves; a pulsing button, which is a hint too, does it through these).
    static void NoteShown(rt::Node& node, double time);
    static void NoteHidden(const rt::Node& node, double time);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<Hint>& k);

  private:
    struct Faded {
        rt::Handle<rt::SpriteRenderer> sprite;
        float alpha = 1;  // as the scene drew it
        rt::Tween tween;
    };
    std::vector<Faded> faded_;
    static constexpr size_t kKept = 256;
    static rt::ClassStatic<std::vector<Shown>> record_;
};

}  // namespace game
