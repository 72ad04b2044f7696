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

void RubOnTarget(Playroom& r, ForDrag* tool, int times) {
    for (int i = 0; i < times; ++i) {
        Touch(r, tool->GetNode(), {0, 1, 0});
        Leave(r, tool->GetNode());
    }
}

std::pair<rt::Node*, rt::Node*> MakeFramesCloseUps(Playroom& r, minigames3* c) {
    rt::Node* ctrlNode = &c->GetNode();
    c->bgimg = MakeNode(r, "Dim", nullptr, {}, false);
    rt::Node* painting = MakeNode(r, "Painting", nullptr, {}, false);
    c->minigames1 = painting;
    c->paint = MakePicture(r, "Paint", painting, {0, 1, 0}, 0);
    c->indi1 = MakeNode(r, "HandPaint", painting, {}, false);
    c->indi2 = MakeNode(r, "PaintRing", painting, {}, false);
    rt::Node* area = MakeTarget(r, "PaintArea", painting, {0, 1, 0}, {2, 2});
    c->brush = MakeTool(r, "Brush", painting, {4, -2, 0}, {1.2f, 0.6f}, true);
    c->brush->ispaint = true;
    c->brush->mini = ctrlNode;
    c->brush->col = area->GetComponent<rt::Collider>();
    rt::Node* picture = MakeNode(r, "Picture", nullptr, {}, false);
    c->minigames2 = picture;
    c->crack = MakePicture(r, "Crack", picture, {0, 1, 0}, 1);
    c->filled = MakePicture(r, "Glued", picture, {0, 1, 0}, 0);
    c->indi3 = MakeNode(r, "HandGlue", picture, {}, false);
    c->indi4 = MakeNode(r, "CrackRing", picture, {}, false);
    rt::Node* crack = MakeTarget(r, "CrackArea", picture, {0, 1, 0}, {2, 2});
    c->glue = MakeTool(r, "Glue", picture, {-9, 0, 0}, {0.8f, 1.4f}, true);
    c->glue->isglue2 = true;
    c->glue->mini = ctrlNode;
    c->glue->col = crack->GetComponent<rt::Collider>();
    return {painting, picture};
}

}  // namespace game::test
