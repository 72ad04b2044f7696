#include "game/garden/seed_bag.hpp"

#include "game/garden/mud_digging.hpp"
#include "game/interaction/interactable.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

namespace {
const rt::Vec3 kTilted{0, 0, -95};
const rt::Vec3 kUpright{0, 0, 0};
// Over the hole, relative to the snap point that holds the bag.
const rt::Vec3 kOverTheHole{-0.646f, 0.49f, 0};
}  // namespace

Interactable* SeedBag::Tool() const {
    return Bag.Get();
}

void SeedBag::Start() {
    Bag = GetNode().GetComponent<Interactable>();
    Listen();
}

MudDigging* SeedBag::Patch() const {
    rt::Node* n = Mud.Get();
    return n ? n->GetComponent<MudDigging>() : nullptr;
}

void SeedBag::SeedsFalling(bool falling) {
    Interactable* bag = Bag.Get();
    rt::Node* holder = bag ? bag->GetNode().Child(0) : nullptr;
    rt::ParticleEmitter* seeds = holder ? holder->GetComponent<rt::ParticleEmitter>() : nullptr;
    if (!seeds) return;
    if (falling)
        seeds->Play();
    else
        seeds->Stop();
}

void SeedBag::BeginOn(MudDigging& mud) {
    Mud = &mud.GetNode();
    if (!mud.FlowerPictureFor(numberOfBag)) {
        if (!warnedNoPicture_) {
            warnedNoPicture_ = true;
            rt::Log::Warning(Component::Describe() + ": numberOfBag " + std::to_string(numberOfBag) +
                             " has no flower picture in FlowerImage of '" + mud.GetNode().Path() +
                             "'; nothing is sown from this bag");
        }
        mud.LetGo(*Bag.Get());
        return;
    }
    Sow();
}

void SeedBag::Sow() {
    Interactable* bag = Bag.Get();
    Patch()->isSeeded = true;
    rt::Node& node = bag->GetNode();
    rt::Tween::Rotate(node, kTilted, kMoveTime);
    MoveThen(kOverTheHole, [this] {
        Interactable* bag = Bag.Get();
        SeedsFalling(true);
        PlayEffectOnSoundManager(seedSound, *this);
        rt::Handle<SeedBag> self(this);
        rt::Tween::Rotate(bag->GetNode(), kUpright, kMoveTime)
            .SetDelay(kPourTime)
            .OnStart([self] {
                if (SeedBag* me = self.Get()) me->SeedsFalling(false);
            })
            .OnComplete([self] {
                SeedBag* me = self.Get();
                Interactable* bag = me ? me->Bag.Get() : nullptr;
                MudDigging* mud = me ? me->Patch() : nullptr;
                if (!bag) return;
                if (!mud) {
                    bag->isAllowToDrag = true;
                    return;
                }
                if (rt::Node* flower = mud->Flower.Get())
                    if (auto* sprite = flower->GetComponent<rt::SpriteRenderer>())
                        sprite->picture = mud->FlowerPictureFor(me->numberOfBag);
                mud->LetGo(*bag);
            });
    });
}

void SeedBag::Describe(rt::KindBuilder<SeedBag>& k) {
    k.Field("Bag", &SeedBag::Bag)
        .Field("Mud", &SeedBag::Mud)
        .Field("numberOfBag", &SeedBag::numberOfBag)
        .Field("seedSound", &SeedBag::seedSound)
        .Method("OnToolReleased", &SeedBag::OnToolReleased);
}

}  // namespace game
