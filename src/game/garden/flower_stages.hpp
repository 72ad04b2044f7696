#pragma once
// FlowerStages: makes a flower's growth show in steps a child can see. It sits on the flower, whose
// x scale is its growth (MudDigging::FlowerGrowing), and shows one look at a time: looks[i] from growth
// stepStarts[i] on, typically a sprout, a bud, and last the bloom. The bloom look shows the picture
// the seed bag gave the flower's own sprite (`bloom`), which itself stays hidden. Each new step pops
// into place (popNode, usually the node that holds the flower, springs from popScale back to its
// size), bursts the sparkle and plays growSound.
//
// Watering grows the flower a little every physics step, but the look is drawn at a size that moves
// on only in steps of `sizeStep` of the growth: a child sees it grow in little jumps, and the picture
// is not drawn afresh at a new size every frame.
#include <memory>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {
class AudioClip;
class ParticleEmitter;
class SpriteRenderer;
}  // namespace rt

namespace game {

class FlowerStages : public rt::Behaviour {
    RT_COMPONENT(FlowerStages)

  public:
    FlowerStages() = default;
    FlowerStages(const FlowerStages& other);

    /// The looks in growth order; the last one shows the bloom's picture.
    std::vector<rt::Handle<rt::Node>> looks;
    /// The growth from which each look shows.
    std::vector<float> stepStarts;
    /// The flower's own sprite, whose picture the seed bag chose; hidden, the last look shows it.
    rt::Handle<rt::SpriteRenderer> bloom;
    /// Springs from popScale back to its scale when a new step shows.
    rt::Handle<rt::Node> popNode;
    float popScale = 1.3f;
    rt::Handle<rt::ParticleEmitter> sparkle;
    std::shared_ptr<rt::AudioClip> growSound;
    /// The drawn size moves on in steps of this much growth.
    float sizeStep = 0.05f;

    /// The step shown now: -1 before the first look.
    int ShownStep() const { return shown_; }
    /// The step for a growth.
    int StepFor(float growth) const;
    /// The growth the looks are drawn at: `growth` rounded up to a whole sizeStep.
    float DrawnGrowth(float growth) const;
    /// Shows the step of the flower's growth now, without a pop, a sparkle or a sound: for a growth
    /// put back, not grown.
    void ShowAtOnce();

    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<FlowerStages>& k);

  private:
    void Show(int step);
    void KeepDrawnSize(float growth);
    int shown_ = -2;                    // nothing applied yet
    std::vector<rt::Vec3> lookScales_;  // each look's own scale, taken at start
    rt::Vec3 popRest_{1, 1, 1};
    rt::Tween pop_;
};

}  // namespace game
