#pragma once
// FlipImage: a card that keeps turning over. A turn sets the card's rotation to (0, a, 0) degrees for
// a = 0, 10, ..., 180 (back to face) or 180, ..., 0 (face to back), one step every 0.01 s and never
// more than one a frame; at 90 degrees, where the card is seen edge-on, it swaps the picture shown.
// At the end of a turn facedUp flips and the next turn begins at once.
//
// Whom it talks to: its own SpriteRenderer and its node's rotation. The turning lives in the frame
// step, so a card that is hidden and shown again goes on turning from where it stopped (a sequence
// started once at the start would have died with the hiding and never come back).
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Picture;
class SpriteRenderer;
}  // namespace rt

namespace game {

class FlipImage : public rt::Behaviour {
    RT_COMPONENT(FlipImage)

  public:
    FlipImage() = default;

    static constexpr float kStepSeconds = 0.01f;
    static constexpr int kStepDegrees = 10;

    /// Run-time state: its own sprite, taken at start.
    rt::Handle<rt::SpriteRenderer> rend;
    std::shared_ptr<rt::Picture> faceSprite;
    std::shared_ptr<rt::Picture> backSprite;
    /// Run-time state: the face is up (flips at the end of each turn).
    bool facedUp = false;

    void Start() override;
    void Update() override;

    /// The angle about y the card shows now, 0..180.
    int Angle() const { return angle_; }
    bool ShowsFace() const;
    /// Whole turns made so far.
    int Turns() const { return turns_; }
    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<FlipImage>& k);

  private:
    void Step();
    void ShowAngle();

    int angle_ = 0;
    float sinceStep_ = 0;
    int turns_ = 0;
    bool turning_ = false;
};

}  // namespace game
