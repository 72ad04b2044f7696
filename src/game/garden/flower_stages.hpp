#pragma once
// FlowerStages: makes a flower's growth show in steps a child can see. It sits on the flower, whose
// x scale is its growth (MudDigging::FlowerGrowing), and shows one look at a time: looks[i] from growth
// stepStarts[i] on (a sprout, then a bud), and from the last entry of stepStarts on the flower's own
// picture, the bloom that the seed bag chose (the bloom sprite is hidden before that). Each new step
// pops into place (popNode, usually the node that holds the flower, springs from popScale back to 1),
// bursts the sparkle and plays growSound; watering stays continuous, only the look changes in steps.
//
// stepStarts holds one entry per look plus one for the bloom, in rising order.
#include <memory>
#include <vector>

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

    /// The looks before the bloom, in growth order.
    std::vector<rt::Handle<rt::Node>> looks;
    /// The growth from which each look shows, and last the growth from which the bloom shows.
    std::vector<float> stepStarts;
    /// The flower's own picture (the bloom).
    rt::Handle<rt::SpriteRenderer> bloom;
    /// Springs from popScale back to its scale when a new step shows.
    rt::Handle<rt::Node> popNode;
    float popScale = 1.3f;
    rt::Handle<rt::ParticleEmitter> sparkle;
    std::shared_ptr<rt::AudioClip> growSound;

    /// The step shown now: -1 before the first, looks.size() for the bloom.
    int ShownStep() const { return shown_; }
    /// The step for a growth.
    int StepFor(float growth) const;

    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<FlowerStages>& k);

  private:
    void Show(int step);
    int shown_ = -2;  // nothing applied yet
    rt::Vec3 popRest_{1, 1, 1};
    rt::Tween pop_;
};

}  // namespace game
