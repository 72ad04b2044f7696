#pragma once
// BlinkEffect: a star that blinks at random. When it starts, and again whenever it is enabled, a blink
// sequence begins: the sprite goes transparent, waits a random 0 to 1 s, goes opaque, waits another
// random 0 to 1 s, and begins again. A star active when the scene loads is enabled before it starts,
// so two sequences blink it at once, each with its own random times. Disabling it stops them.
//
// Whom it talks to: its own SpriteRenderer and the game's seeded random source. Like the party lights
// it counts its waits down itself by the scaled frame time, allocating nothing as it runs.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class BlinkEffect : public rt::Behaviour {
    RT_COMPONENT(BlinkEffect)

  public:
    BlinkEffect() = default;

    static constexpr float kLongestWait = 1.0f;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    size_t SequenceCount() const { return blinks_.size(); }
    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<BlinkEffect>& /*k*/) {}

  private:
    struct Blink {
        float wait = 0;      // seconds left in this wait
        bool shown = false;  // the wait after turning opaque
    };
    void BeginSequence();
    void Show(bool opaque);

    std::vector<Blink> blinks_;
};

}  // namespace game
