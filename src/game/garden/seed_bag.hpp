#pragma once
// SeedBag: a bag of seeds that sows into a dug patch and chooses which flower the patch grows. Dropped
// into a patch's seed area it tilts to pour and moves over the hole (0.5 s), lets its seeds fall for
// 2 s (the particle effect on its first child, with seedSound), turns upright again (0.5 s), gives the
// patch's flower the picture of its numberOfBag, and leaves the patch on its own (MudDigging::LetGo).
// The patch's seed area is open only on a dug, unsown patch, so a bag dropped anywhere else just lands.
//
// A bag whose number has no flower picture on the patch sows nothing: it says so once (one warning
// per bag, however often it is tried) and leaves the patch as it found it, open for another bag.
#include <memory>

#include "game/garden/garden_tool.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {
class AudioClip;
}  // namespace rt

namespace game {

class SeedBag : public GardenTool {
    RT_COMPONENT(SeedBag)

  public:
    SeedBag() = default;
    SeedBag(const SeedBag& other) = default;

    /// The bag's own Interactable, taken when the component starts.
    rt::Handle<Interactable> Bag;
    /// The patch being sown, found when the bag lands on it.
    rt::Handle<rt::Node> Mud;
    /// Which flower this bag grows: an index into the patch's FlowerImage.
    int numberOfBag = 0;
    std::shared_ptr<rt::AudioClip> seedSound;

    Interactable* Tool() const override;

    void Start() override;

    static void Describe(rt::KindBuilder<SeedBag>& k);

    /// How long the seeds fall before the bag turns back.
    static constexpr float kPourTime = 2.0f;

  protected:
    void BeginOn(MudDigging& mud) override;

  private:
    void Sow();
    void SeedsFalling(bool falling);
    MudDigging* Patch() const;
    bool warnedNoPicture_ = false;
};

}  // namespace game
