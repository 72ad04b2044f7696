#include "demo_scene.hpp"

#include <memory>
#include <string>

#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/clip_player.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/line_renderer.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace demo {
namespace {

using rt::Color;
using rt::Node;
using rt::SpriteRenderer;
using rt::Vec3;

// A flat rounded card in one colour: 100x100 picture units, so one world unit at pixelsPerUnit 100.
std::shared_ptr<rt::Picture> Card(const char* name, const char* fill) {
    std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">") +
                      "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" rx=\"8\" fill=\"" + fill + "\"/></svg>";
    return rt::Picture::FromMemory(name, std::move(svg));
}

SpriteRenderer* Sprite(rt::World& world, const char* name, std::shared_ptr<rt::Picture> picture, Vec3 position,
                       const char* layer = "Default", int order = 0) {
    Node* n = world.CreateNode(name);
    n->SetLocalPosition(position);
    auto* s = n->AddComponent<SpriteRenderer>();
    s->picture = std::move(picture);
    s->sortingLayerName = layer;
    s->sortingOrder = order;
    return s;
}

}  // namespace

void BuildDemoScene(rt::World& world) {
    // Like a scene load: everything wakes together once its fields are set.
    world.SuspendWaking();
    Node* cam = world.CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<rt::Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::FromHex(0xf6e7c8);

    // The room behind everything; furniture in front of it on the same layer by order.
    Sprite(world, "Background", rt::PictureCache::Load("art/lr_background.svg"), {0, 0, 0}, "Default", -100);
    Sprite(world, "Rug", rt::PictureCache::Load("art/lr_rug.svg"), {0, -3.6f, 0}, "Default", -50);
    Sprite(world, "Sofa", rt::PictureCache::Load("art/lr_sofa.svg"), {-1.5f, -1.2f, 0}, "Default", -40);

    // Sorting: the teddy stands on the Character_Layer, so the sofa (Default, any order) is behind it;
    // the ball is being dragged and sits above both.
    Sprite(world, "Teddy", rt::PictureCache::Load("art/lr_teddy.svg"), {-1.2f, -1.0f, 0}, "Character_Layer", 0);
    Sprite(world, "Ball", rt::PictureCache::Load("art/lr_ball.svg"), {-0.4f, -1.6f, 0}, "Drag_Layer", 0);

    // Test cards: the blue one has the higher order and the nearer z, yet the red one's layer wins.
    auto* back = Sprite(world, "Card Back", Card("card-blue", "#2f6fd6"), {kBackCardX, kBackCardY, -5}, "Default", 50);
    back->GetNode().SetLocalScale({kCardSize, kCardSize, 1});
    auto* front = Sprite(world, "Card Front", Card("card-red", "#d63a2f"), {kFrontCardX, kFrontCardY, 0}, "Drag_Layer", 0);
    front->GetNode().SetLocalScale({kCardSize, kCardSize, 1});

    // Turned 60 degrees about y: drawn half as wide as it is tall.
    auto* turned = Sprite(world, "Card Turned", Card("card-green", "#3aa655"), {kTurnedCardX, kTurnedCardY, 0}, "Minigame", 0);
    turned->GetNode().SetLocalScale({kCardSize, kCardSize, 1});
    turned->GetNode().SetLocalEuler({0, 60, 0});

    // A book turned the same way, to see it on real art.
    auto* book = Sprite(world, "Book", rt::PictureCache::Load("art/lr_book.svg"), {3.2f, 2.6f, 0}, "Character_Layer", 0);
    book->GetNode().SetLocalEuler({0, 60, 0});

    // A gradient line with round joins: a path from the ball to the toy box.
    Node* path = world.CreateNode("Path");
    auto* line = path->AddComponent<rt::LineRenderer>();
    line->points = {{-0.4f, -2.6f, 0}, {1.5f, -3.4f, 0}, {3.0f, -2.2f, 0}, {4.8f, -3.0f, 0}};
    line->startWidth = 0.18f;
    line->endWidth = 0.08f;
    line->startColor = Color::FromHex(0xffc83d);
    line->endColor = Color::FromHex(0xff7a3d);
    line->sortingLayerName = "Character_Layer";
    line->sortingOrder = -1;
    Sprite(world, "Toy Box", rt::PictureCache::Load("art/lr_toybox.svg"), {6.0f, -2.4f, 0}, "Default", 0);

    // Sparkles over the toy box, a fresh burst every second and a half.
    Node* sparkle = world.CreateNode("Sparkles");
    sparkle->SetLocalPosition({6.0f, -1.4f, 0});
    auto* fx = sparkle->AddComponent<rt::ParticleEmitter>();
    fx->picture = rt::PictureCache::Load("art/fx_sparkle.svg");
    fx->startColor = Color::FromHex(0xfff2a8);
    fx->burstCount = 30;
    fx->rateOverTime = 0;
    fx->duration = 1.5f;
    fx->looping = true;
    fx->startLifetime = 1.6f;
    fx->startSpeedMin = 1.0f;
    fx->startSpeedMax = 2.6f;
    fx->startSize = 0.5f;
    fx->sizeOverLifeEnd = 0.4f;
    fx->gravity = 2.0f;
    fx->coneAngle = 120;
    fx->sortingLayerName = "Minigame";
    fx->seed = 7;

    // A duck bobbing on a one-second loop, played by a clip.
    auto* duck = Sprite(world, "Duck", rt::PictureCache::Load("art/lr_duck.svg"), {2.0f, -1.0f, 0}, "Character_Layer", 1);
    auto clip = std::make_shared<rt::AnimationClip>();
    clip->name = "Bob";
    clip->length = 1.0f;
    clip->loop = true;
    rt::AnimationTrack bob;
    bob.property = rt::TrackProperty::LocalPosition;
    bob.keys = {{0.0f, Vec3{2.0f, -1.0f, 0}}, {0.5f, Vec3{2.0f, -0.6f, 0}}, {1.0f, Vec3{2.0f, -1.0f, 0}}};
    rt::AnimationTrack wiggle;
    wiggle.property = rt::TrackProperty::LocalEuler;
    wiggle.keys = {{0.0f, Vec3{0, 0, -8}}, {0.5f, Vec3{0, 0, 8}}, {1.0f, Vec3{0, 0, -8}}};
    clip->tracks = {bob, wiggle};
    auto* player = duck->GetNode().AddComponent<rt::ClipPlayer>();
    player->clips = {clip};
    world.ResumeWaking();
}

}  // namespace demo
