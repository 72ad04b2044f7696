#pragma once
// DacingLights: a party light that changes colour. When it starts, and again whenever it is enabled,
// its sprite takes a colour chosen at random from ColorToChange and a colour sequence begins: wait a
// random 0.5 to 1 s, take another random colour (it may be the same), and so on. A light active when
// the scene loads is enabled before it starts, so it runs two sequences at once and changes about
// twice as often. Disabling it stops its sequences.
//
// Whom it talks to: its own SpriteRenderer and the game's seeded random source. The sequences are
// count-downs of its own, advanced by the scaled frame time (a time scale of 0 halts them), so a light
// allocates nothing as it runs. A light without colours does nothing and says so once.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class DacingLights : public rt::Behaviour {
    RT_COMPONENT(DacingLights)

  public:
    DacingLights() = default;

    static constexpr float kShortestWait = 0.5f;
    static constexpr float kLongestWait = 1.0f;

    /// The colours the light takes.
    std::vector<rt::Color> ColorToChange;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    /// Colour sequences running now.
    size_t SequenceCount() const { return waits_.size(); }
    /// Colours taken so far (the one at each start and enabling included).
    int Changes() const { return changes_; }
    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<DacingLights>& k);

  private:
    void BeginSequence();
    void TakeRandomColour();

    std::vector<float> waits_;  // seconds left in each running sequence's wait
    int changes_ = 0;
    bool warnedNoColours_ = false;
};

}  // namespace game
