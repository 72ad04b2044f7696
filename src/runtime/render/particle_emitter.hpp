#pragma once
// ParticleEmitter: a small particle system for bursts of stars, bubbles and crumbs. Particles leave the
// node's world position in a cone around the node's up direction, live startLifetime seconds, fall
// with `gravity` (world units per second squared, downward), and fade and grow from the "start" to the
// "end" values over their life. They live in world space: moving the emitter leaves them behind.
// Each particle keeps the start colour it was born with, so a new startColor tints only the particles
// emitted after it (bubbles already out keep theirs).
//
// Emission runs for `duration` seconds per cycle (again and again when looping): `burstCount` at the
// start of each cycle plus `rateOverTime` per second. Stop ends emission; live particles finish.
// Everything is deterministic: each emitter has its own rt::Random, reseeded from `seed` on Play.
// Particles come from a pool of maxParticles made once, so a steady emitter allocates nothing.
// The world's DrawList advances emitters in the Animation stage by the frame's scaled time.
#include <memory>
#include <vector>

#include "runtime/core/random.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/texture_slot.hpp"

namespace rt {

class ParticleEmitter : public Drawable {
    RT_COMPONENT(ParticleEmitter)

public:
    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter& other);
    ~ParticleEmitter() override;

    /// The particle's picture; null draws plain squares of the particle colour.
    std::shared_ptr<Picture> picture;
    Color startColor = Color::White();
    /// Seconds of emission per cycle.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float rateOverTime = 10.0f;
    int burstCount = 0;
    float startLifetime = 1.0f;
    float startSpeedMin = 1.0f;
    float startSpeedMax = 2.0f;
    /// World size of a particle at birth (before sizeOverLife).
    float startSize = 0.2f;
    float sizeOverLifeStart = 1.0f;
    float sizeOverLifeEnd = 1.0f;
    float alphaOverLifeStart = 1.0f;
    float alphaOverLifeEnd = 0.0f;
    float gravity = 0.0f;
    /// Full opening angle of the emission cone in degrees (360: all around).
    float coneAngle = 360.0f;
    int maxParticles = 200;
    int seed = 1;

    /// Starts a fresh cycle (reseeds, keeps live particles).
    void Play();
    /// Stops emitting; live particles play out.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || live_ > 0; }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return live_; }
    /// Emits n particles now (beyond the pool's room they are dropped).
    void Emit(int n);
    /// Advances time by dt seconds: ages, moves and spawns particles. Called by the DrawList.
    void Advance(float dt);

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
        Color color = Color::White();  // startColor when it was born
    };
    /// The live particles, oldest first among survivors (order is stable between frames).
    const Particle* Particles() const { return pool_.data(); }

    rt::Bounds Bounds() const override;
    void Draw(Renderer& renderer, const CameraView& view) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(KindBuilder<ParticleEmitter>& k);

private:
    void Spawn();
    Random random_;
    TextureSlot slot_;
    std::vector<Particle> pool_;  // the first live_ entries are alive
    int live_ = 0;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
};

}  // namespace rt
