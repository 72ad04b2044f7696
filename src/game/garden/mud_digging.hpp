#pragma once
// MudDigging: one mud patch of the garden, where a flower is grown in four steps, each done by
// dropping a tool on the patch: the shovel digs a hole, a seed bag sows into it, the shovel covers it,
// and the watering can waters the patch until the flower has grown.
//
// The patch is a root object tagged "MudArea" with a collider of its own (the can's stream meets it).
// Below it lie its looks, three of them by child index (1 covered, 2 undug, 3 dug), its three placing
// areas (one per tool step) and the flower, whose scale is its growth (0 nothing, 1 fully grown).
//
// Which step can happen next is which area is open: the dig area while untouched, the seed area once
// dug, the after-dig area once sown, none once covered. The patch keeps its areas to that rule itself
// and takes one tool at a time: while a tool sits in one of its areas all three are shut, so a second
// tool dropped there lands as if the patch were not there (a second shovel could otherwise cover a
// hole nobody sowed, a second bag sow into a patch being covered). At rest, with no tool in it, it also
// shows the looks of its stage, so a tool stopped half-way never leaves a stage the patch cannot show.
//
// Whom it talks to: ShovalCollision and SeedBag set its flags, switch its looks during their motions
// and hand their tool back through LetGo; SeedBag gives the flower its picture from FlowerImage;
// CollisionForWater calls FlowerGrowing once per physics step while the can pours over the patch.
#include <memory>
#include <vector>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class BoxCollider;
class Picture;
}  // namespace rt

namespace game {

class Interactable;

class MudDigging : public rt::Behaviour {
    RT_COMPONENT(MudDigging)

  public:
    /// The steps of a patch, each opened by the tool step before it.
    enum class Stage { Untouched, Dug, Seeded, Ready };

    /// Child indices of the looks the tools switch.
    static constexpr size_t kCoveredLook = 1, kUndugLook = 2, kDugLook = 3;

    MudDigging() = default;
    MudDigging(const MudDigging& other) = default;

    /// The hole has been dug: the next shovel drop covers instead of digging.
    bool isDigged = false;
    /// A seed bag has begun sowing into this patch.
    bool isSeeded = false;
    /// The sown hole has been covered: watering now grows the flower.
    bool isReady = false;
    rt::Handle<rt::BoxCollider> DigArea;
    rt::Handle<rt::BoxCollider> SeedArea;
    rt::Handle<rt::BoxCollider> AfterDigArea;
    /// Its sprite is chosen by the seed bag, its scale grows while it is watered.
    rt::Handle<rt::Node> Flower;
    /// The flower pictures, indexed by a seed bag's numberOfBag.
    std::vector<std::shared_ptr<rt::Picture>> FlowerImage;
    /// Optional: shown while seeds lie in the open hole, so a child sees that the sowing took.
    rt::Handle<rt::Node> seedsLook;

    /// One step of growth while watered: 0.1 of the full size per second, up to the first step that
    /// reaches x scale 1; nothing before the patch is covered.
    void FlowerGrowing();

    Stage CurrentStage() const;
    /// A tool (any interactable) lies in one of the patch's areas.
    bool IsBusy() const;
    /// The flower's picture for a bag number, or null when FlowerImage has none there.
    std::shared_ptr<rt::Picture> FlowerPictureFor(int numberOfBag) const;
    /// The flower's growth: its x scale, 0 without a flower.
    float Growth() const;
    /// The bag number whose picture the flower wears, -1 while unsown.
    int SownBag() const;
    /// Puts the patch in a stage at once, silently (a garden the child comes back to): its flags, its
    /// looks and open area, the flower of bag `numberOfBag` (none while untouched or dug) at `growth`
    /// (0 before the patch is covered), shown at its step without a pop, a sparkle or a sound.
    void ShowAtOnce(Stage stage, int numberOfBag, float growth);
    /// Activates or deactivates the look at a child index; a missing child is skipped.
    void ShowLook(size_t childIndex, bool shown);

    /// A tool that has finished on this patch (or refuses it) leaves: it is dropped anew from where it
    /// stands, as any released object there, with the patch's areas shut so it cannot land on them
    /// again; then the areas of the patch's stage open.
    void LetGo(Interactable& tool);

    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<MudDigging>& k);

  private:
    void KeepToStage();
    void OpenAreas(bool dig, bool seed, bool afterDig);
};

const char* StageName(MudDigging::Stage s);

}  // namespace game
