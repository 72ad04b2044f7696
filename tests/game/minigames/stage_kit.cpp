#include "stage_kit.hpp"

#include "game/interaction/sound_manager.hpp"
#include "game/minigames/minigames_registration.hpp"

namespace game::test {

void GiveClips(Playroom& r) {
    RegisterMiniGameComponents();
    SoundManager* s = r.sounds;
    s->toggle = Playroom::Clip("toggle.wav");
    s->spray = Playroom::Clip("spray.wav");
    s->wiper = Playroom::Clip("wiper.wav");
    s->buttonClick = Playroom::Clip("click.wav");
    s->water = Playroom::Clip("water.wav", 2);
    s->hitPSEffect = Playroom::Clip("hit.wav");
    s->arrayOfCheerUps = {Playroom::Clip("cheer.wav")};
}

rt::Node* MakeNode(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec3 local, bool active) {
    rt::Node* n = r.world.CreateNode(name, parent);
    n->SetLocalPosition(local);
    n->SetActive(active);
    return n;
}

rt::Node* MakePicture(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec3 local, float alpha,
                      rt::Vec2 size) {
    rt::Node* n = MakeNode(r, name, parent, local);
    auto* s = r.AddSprite(n, size.x, size.y, 5);
    s->sortingLayerName = "Minigame";
    s->color = {1, 1, 1, alpha};
    return n;
}

ForDrag* MakeTool(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec3 local, rt::Vec2 size,
                  bool placed) {
    rt::Node* n = MakePicture(r, name, parent, local, 1, size);
    n->GetComponent<rt::SpriteRenderer>()->sortingOrder = 10;
    auto* box = n->AddComponent<rt::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    box->SetEnabled(!placed);
    auto* t = n->AddComponent<ForDrag>();
    t->placed = placed;
    t->pos = local;  // as the scenes give it: home is where it starts
    return t;
}

rt::Node* MakeTarget(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec3 local, rt::Vec2 size,
                     bool colliderOn) {
    rt::Node* n = MakeNode(r, name, parent, local);
    auto* box = n->AddComponent<rt::BoxCollider>();
    box->SetSize(size);
    box->SetEnabled(colliderOn);
    return n;
}

forCollision* MakeSpot(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec3 local, float alpha,
                       rt::Vec2 size) {
    rt::Node* n = MakePicture(r, name, parent, local, alpha, size);
    n->AddComponent<rt::BoxCollider>()->SetSize(size);
    return n->AddComponent<forCollision>();
}

void Touch(Playroom& r, rt::Node& what, rt::Vec3 world, int frames) {
    what.SetPosition(world);
    r.Frames(frames);
}

void Leave(Playroom& r, rt::Node& what, int frames) {
    Touch(r, what, {40, 40, 0}, frames);
}

bool ColliderOn(const rt::Node& n) {
    const auto* c = n.GetComponent<rt::Collider>();
    return c && c->Enabled();
}

float Alpha(const rt::Node& n) {
    const auto* s = n.GetComponent<rt::SpriteRenderer>();
    return s ? s->color.a : -1.0f;
}

}  // namespace game::test
