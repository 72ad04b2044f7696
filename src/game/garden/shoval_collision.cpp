#include "game/garden/shoval_collision.hpp"

#include "game/garden/mud_digging.hpp"
#include "game/interaction/interactable.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
// The blade's way, relative to the snap point that holds the shovel.
const rt::Vec3 kLifted{0.26f, 0.28f, 1};
const rt::Vec3 kInTheHole{0, 0, 0};
const rt::Vec3 kOverTheHeap{0.523f, -0.547f, 1};
}  // namespace

Interactable* ShovalCollision::Tool() const {
    return Shoval.Get();
}

void ShovalCollision::Start() {
    Listen();
}

MudDigging* ShovalCollision::Patch() const {
    rt::Node* n = Mud.Get();
    return n ? n->GetComponent<MudDigging>() : nullptr;
}

rt::SpriteRenderer* ShovalCollision::ShovelSprite() const {
    Interactable* s = Shoval.Get();
    return s ? s->GetNode().GetComponent<rt::SpriteRenderer>() : nullptr;
}

rt::SpriteRenderer* ShovalCollision::SoilSprite() const {
    Interactable* s = Shoval.Get();
    rt::Node* soil = s ? s->GetNode().Child(0) : nullptr;
    return soil ? soil->GetComponent<rt::SpriteRenderer>() : nullptr;
}

void ShovalCollision::SetOrders(int shovel, int soil) {
    if (rt::SpriteRenderer* s = ShovelSprite()) s->sortingOrder = shovel;
    if (soil >= 0)
        if (rt::SpriteRenderer* s = SoilSprite()) s->sortingOrder = soil;
}

void ShovalCollision::SetSoilAlpha(float a) {
    if (rt::SpriteRenderer* s = SoilSprite()) s->color = rt::Color{1, 1, 1, a};
}

void ShovalCollision::PlayDig() {
    PlayEffectOnSoundManager(digSound, *this);
}

void ShovalCollision::BeginOn(MudDigging& mud) {
    Mud = &mud.GetNode();
    if (!mud.isDigged)
        Dig();
    else
        Cover();
}

void ShovalCollision::Dig() {
    Patch()->isDigged = true;
    MoveThen(kLifted, [this] {
        SetOrders(3, 4);
        MoveThen(kInTheHole, [this] {
            if (MudDigging* mud = Patch()) mud->ShowLook(MudDigging::kUndugLook, false);
            SetSoilAlpha(1);
            PlayDig();
            MoveThen(kLifted, [this] {
                SetOrders(6, 7);
                MoveThen(kOverTheHeap, [this] {
                    if (MudDigging* mud = Patch()) mud->ShowLook(MudDigging::kDugLook, true);
                    SetSoilAlpha(0);
                    PlayDig();
                    MoveThen(kInTheHole, [this] {
                        SetOrders(8, 9);
                        Finish();
                    });
                });
            });
        });
    });
}

void ShovalCollision::Cover() {
    MoveThen(kOverTheHeap, [this] {
        if (MudDigging* mud = Patch()) mud->ShowLook(MudDigging::kDugLook, false);
        SetSoilAlpha(1);
        PlayDig();
        MoveThen(kLifted, [this] {
            MoveThen(kInTheHole, [this] {
                if (MudDigging* mud = Patch()) mud->ShowLook(MudDigging::kCoveredLook, true);
                SetSoilAlpha(0);
                PlayDig();
                // A pause in place before the shovel leaves.
                MoveThen(kInTheHole, [this] {
                    SetOrders(8, -1);
                    if (MudDigging* mud = Patch()) mud->isReady = true;
                    Finish();
                });
            });
        });
    });
}

void ShovalCollision::Finish() {
    Interactable* shovel = Shoval.Get();
    if (!shovel) return;
    if (MudDigging* mud = Patch())
        mud->LetGo(*shovel);
    else
        shovel->isAllowToDrag = true;
}

void ShovalCollision::Describe(rt::KindBuilder<ShovalCollision>& k) {
    k.Field("Shoval", &ShovalCollision::Shoval)
        .Field("Mud", &ShovalCollision::Mud)
        .Field("digSound", &ShovalCollision::digSound)
        .Method("OnToolReleased", &ShovalCollision::OnToolReleased);
}

}  // namespace game
