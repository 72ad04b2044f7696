#pragma once
// WaterCan: the watering can's water and its pouring. The water inside shows as two sliced sprites
// whose heights change: the lower part (0 to 0.66) fills first and empties last, the upper part (0 to
// 0.07) fills last and empties first. Filling (IsFilling, set by the tap's WaterCanFill while the can
// stands under the running tap) and pouring (IsEmpty, true while water flows out, its name
// notwithstanding) each move the water by 0.1 of a unit per second, so a full can takes 7.3 s to fill
// and as long to pour out.
//
// WaterPlant tilts CanToRotate to 45 degrees (0.5 s) and then pours: the stream's particles run and
// pourSound loops on the can's own audio source. StopWatering stops the stream and tilts the can back.
// A tilt still under way when watering stops is stopped, so it can never finish and start pouring
// away from the patch; a can that runs dry stands up again by itself, and a can that is disabled, taken
// out of the scene or destroyed stops pouring and falls silent. So the can never stays tilted or
// pouring when nobody waters.
//
// Whom it talks to: CollisionForWater (on the can's stream trigger) calls WaterPlant and StopWatering
// and reads IsEmpty; WaterCanFill sets IsFilling; the garden dump reads the water level.
#include <memory>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {
class AudioClip;
class AudioSource;
class ParticleEmitter;
class SpriteRenderer;
}  // namespace rt

namespace game {

class WaterCan : public rt::Behaviour {
    RT_COMPONENT(WaterCan)

  public:
    static constexpr float kLowerFull = 0.66f;
    static constexpr float kUpperFull = 0.07f;
    /// Units of water height per second, filling and pouring alike.
    static constexpr float kFlow = 0.1f;
    static constexpr float kTiltAngle = 45.0f;
    static constexpr float kTiltTime = 0.5f;

    WaterCan() = default;
    /// A copy keeps every field; the tilt under way stays with the original.
    WaterCan(const WaterCan& other);

    /// The lower part of the water, drawn sliced; its height (size y) runs from 0 to 0.66.
    rt::Handle<rt::SpriteRenderer> LowerLayer;
    /// The upper part, drawn the same way; its height runs from 0 to 0.07.
    rt::Handle<rt::SpriteRenderer> UpperLayer;
    /// The node that tilts when pouring.
    rt::Handle<rt::Node> CanToRotate;
    /// Water is running into the can.
    bool IsFilling = false;
    /// The can is pouring: true while water flows out.
    bool IsEmpty = false;
    /// The stream from the spout.
    rt::Handle<rt::ParticleEmitter> waterParticles;
    /// Looped on the can's own audio source while it pours.
    std::shared_ptr<rt::AudioClip> pourSound;
    rt::Handle<rt::AudioSource> pourSource;

    /// Tilt and, once tilted, pour.
    void WaterPlant();
    /// Stop pouring and tilt back.
    void StopWatering();

    /// The water in the can, 0 (empty) to 1 (full).
    float WaterLevel() const;
    /// Fills the can to `level` (held to 0..1) at once: the lower part first, as filling does.
    void SetWaterLevel(float level);
    float LowerHeight() const;
    float UpperHeight() const;
    /// The tilt of CanToRotate in degrees about z (0 upright).
    float TiltAngle() const;
    /// Tilted or tilting (a tilt tween runs or the angle is not 0).
    bool IsUpright() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<WaterCan>& k);

  private:
    void Pour(bool pouring);
    void TiltTo(float angle, bool thenPour);
    static void SetHeight(rt::SpriteRenderer* layer, float h);
    rt::Tween tilt_;  // the tilt or the tilt back, whichever runs
};

}  // namespace game
