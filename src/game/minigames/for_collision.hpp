#pragma once
// forCollision: a dirt or foam spot on a surface to be cleaned. Each contact of the first tool (by
// default the object named "spray") makes it more opaque, each contact of the second tool ("cleaner")
// more transparent; when it is fully opaque or fully transparent it reports to its controller
// (minigames1, or minigames4 for the kitchen's dishes). Configuration decides what a spot reports:
// a plain spot counts once per phase, a mud spot twice when wiped, a window-mud spot never when
// sprayed and, if it is also mud, once when wiped.
//
// One contact sound plays at a time for the whole scene (Forsound of GameManager, cleared 1.2 s after
// the sound began). The spot that set the flag clears it when it goes away before then, so the tools
// never fall silent for the rest of the run.
//
// Talks to: GameManager (Forsound), SoundManager (spray, wiper clips), minigames1 / minigames4.
#include <string>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Collider;
}  // namespace rt

namespace game {

class forCollision : public rt::Behaviour {
    RT_COMPONENT(forCollision)

  public:
    forCollision() = default;
    forCollision(const forCollision& other) = default;

    /// The first-tool phase is over (full opacity reached).
    bool on = false;
    /// The second-tool phase is over (zero opacity reached).
    bool off = false;
    /// Configuration: reports nothing when sprayed, and when wiped only if `mud` is set.
    bool windowmud = false;
    /// Configuration: reports the end of its second phase once more.
    bool mud = false;
    /// Configuration: opacity step per contact.
    float change = 0.5f;
    /// Configuration: object names of the first and second tool.
    std::string first = "spray";
    std::string second = "cleaner";
    /// Configuration: the first tool sounds like a spray instead of a wiper.
    bool windows = false;
    /// Configuration: the first phase reports to minigames4 (OnSponge) instead of minigames1.
    bool iskitchen = false;
    rt::Handle<rt::Node> mini;

    /// Clears Forsound (called by name 1.2 s after a contact sound started).
    void Soundoff();

    /// The alpha of the spot's sprite now.
    float Opacity() const;
    /// This spot started the contact sound that is playing and will switch it off.
    bool OwnsSound() const { return ownsSound_; }

    void OnDisable() override;
    void OnTriggerEnter(rt::Collider& other) override;

    static void Describe(rt::KindBuilder<forCollision>& k);

  private:
    void SetOpacity(float alpha);
    /// Plays `clip` unless a contact sound is playing; this spot then owns Forsound for 1.2 s.
    void ContactSound(bool spray);
    void EnableAnimation();

    bool ownsSound_ = false;
};

}  // namespace game
