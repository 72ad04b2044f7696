#include "garden_bed.hpp"

#include <cmath>

#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/garden/garden_registration.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween_service.hpp"

namespace game::test {

namespace {

std::shared_ptr<rt::Picture> Named(const std::string& name) {
    return rt::Picture::FromMemory(
        name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"160\"></svg>");
}

rt::BoxCollider* Box(rt::Node* n, rt::Vec2 size, rt::Vec2 offset = {}, bool trigger = false) {
    auto* box = n->AddComponent<rt::BoxCollider>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetTrigger(trigger);
    return box;
}

std::shared_ptr<rt::AnimationClip> ShowClip(const std::string& name, bool shown) {
    auto clip = std::make_shared<rt::AnimationClip>();
    clip->name = name;
    clip->length = 0.2f;
    clip->tracks.push_back({"FallingWater", rt::TrackProperty::Active, {{0, shown}}});
    return clip;
}

}  // namespace

rt::Vec3 Patch::DropPoint() const {
    return dig->arrayOfPoints.front()->Position();
}

bool Patch::Shows(size_t look) const {
    const rt::Node* n = Node().Child(look);
    return n && n->ActiveSelf();
}

rt::Vec3 Tool::Grip() const {
    // Near its top, where a shorter tool standing beside it does not reach.
    const auto* box = Node().GetComponent<rt::BoxCollider>();
    return Node().Position() + rt::Vec3{0, box ? box->Size().y * 0.5f - 0.15f : 0, 0};
}

GardenBed::GardenBed(Options o) : room(Playroom::FromData{[this, o](Playroom& r) { Build(r, o); }}) {}

void GardenBed::Build(Playroom& r, Options o) {
    RegisterGardenComponents();
    r.Hold();
    r.background = r.world.CreateNode("Background");
    r.AddSprite(r.background, 36, 10, -100);
    r.room = r.world.CreateNode("Garden");
    r.floor = r.MakeGround("Grass", {0, kGrassY, 0}, 36, r.room);

    rt::Node* main = r.world.CreateNode("Main");
    r.mainScript = main->AddComponent<MainScript>();
    r.mainScript->bgTransform = r.background;
    r.mainScript->minimumSortingOrderForScene = 20;
    r.mover = main->AddComponent<ItemMover>();
    r.mover->interactableLayer = rt::Layers::Mask({"InteractableObject"});
    r.mover->isScalingEffectUse = false;

    rt::Node* camNode = r.world.CreateNode("Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 0, -10});
    r.camera = camNode->AddComponent<rt::Camera>();
    r.camera->orthographicSize = 5;
    r.camera->SetScreenSize({1280, 720});

    rt::Node* soundNode = r.world.CreateNode("Sounds");
    r.sounds = soundNode->AddComponent<SoundManager>();
    auto* effects = r.world.CreateNode("Effects", soundNode)->AddComponent<rt::AudioSource>();
    effects->playOnAwake = false;
    auto* loop = r.world.CreateNode("Loop", soundNode)->AddComponent<rt::AudioSource>();
    loop->playOnAwake = false;
    loop->loop = true;
    r.sounds->effectSource = effects;
    r.sounds->loopSource = loop;

    flowers = {Named("daisy.svg"), Named("tulip.svg"), Named("sunflower.svg")};
    a = MakePatch("PatchA", {-4, -2, 0}, o.points);
    b = MakePatch("PatchB", {1.5f, -2, 0}, o.points);
    for (int i = 0; i < o.shovels; ++i)
        shovels.push_back(MakeShovel(i == 0 ? "Shovel" : "Shovel" + std::to_string(i + 1),
                                     {-8.2f + 9.0f * static_cast<float>(i), kGrassY, 0}));
    shovel = shovels.front();
    for (int i = 0; i < 3; ++i) bags[i] = MakeBag(i, {-7.2f + 0.9f * static_cast<float>(i), kGrassY, 0});
    MakeCanAndTap();
    r.Wake();
}

Patch GardenBed::MakePatch(const std::string& name, rt::Vec3 at, int points) {
    Playroom& r = R();
    Patch p;
    rt::Node* n = r.world.CreateNode(name);
    n->SetPosition(at);
    n->SetTag("MudArea");
    Box(n, {2.4f, 3}, {0, 1});
    p.mud = n->AddComponent<MudDigging>();
    const char* looks[] = {"Base", "Covered", "Undug", "Dug"};
    for (int i = 0; i < 4; ++i) {
        rt::Node* look = r.world.CreateNode(looks[i], n);
        r.AddSprite(look, 2.4f, 1.0f, i == 3 ? 5 : 2);
        look->SetActive(i == 0 || i == 2);
    }
    // Points 1 unit apart; the bags' a unit to the right of the shovel's, so tools that leave the patch
    // land apart on the grass.
    auto xs = [points](float shift) {
        std::vector<float> out;
        for (int i = 0; i < points; ++i)
            out.push_back(static_cast<float>(i) - 0.5f * static_cast<float>(points - 1) + shift);
        return out;
    };
    auto area = [&](const char* areaName, float shift) {
        PlacingObjectData* pod = r.MakeArea(areaName, at + rt::Vec3{0, 0.2f, 0}, {3.6f, 1.2f}, xs(shift), n);
        pod->isManualMode = true;
        pod->sortingOrderOfPlacingObject = 3;
        return pod;
    };
    p.dig = area("DigArea", 0);
    p.seed = area("SeedArea", 1.0f);
    p.afterDig = area("AfterDigArea", 0);
    p.mud->DigArea = p.dig->GetNode().GetComponent<rt::BoxCollider>();
    p.mud->SeedArea = p.seed->GetNode().GetComponent<rt::BoxCollider>();
    p.mud->AfterDigArea = p.afterDig->GetNode().GetComponent<rt::BoxCollider>();
    p.mud->SeedArea->SetEnabled(false);
    p.mud->AfterDigArea->SetEnabled(false);

    rt::Node* spot = r.world.CreateNode("FlowerSpot", n);
    spot->SetLocalPosition({0, 0.3f, 0});
    p.flower = r.world.CreateNode("Flower", spot);
    p.flower->SetLocalScale({0, 0, 1});
    auto* bloom = r.AddSprite(p.flower, 1.4f, 2.2f, 12);
    bloom->picture = nullptr;
    p.steps = p.flower->AddComponent<FlowerStages>();
    for (const char* lookName : {"Sprout", "Bud", "Bloom"}) {
        rt::Node* look = r.world.CreateNode(lookName, p.flower);
        r.AddSprite(look, 1.0f, 1.6f, 12);
        look->SetActive(false);
        p.steps->looks.emplace_back(look);
    }
    p.steps->stepStarts = {0.001f, 0.35f, 0.7f};
    p.steps->bloom = bloom;
    p.steps->popNode = spot;
    p.steps->growSound = Playroom::Clip("grow.wav");
    p.mud->Flower = p.flower;
    p.mud->FlowerImage = flowers;
    return p;
}

Tool GardenBed::MakeShovel(const std::string& name, rt::Vec3 at) {
    Playroom& r = R();
    Interactable* it = r.MakeItem(name, at, 0.7f, 1.8f, 5, r.room);
    it->isAlreadyOnGround = true;
    for (const Patch* p : {&a, &b}) {
        it->arrayOfAreasToCollideWith.emplace_back(p->mud->DigArea.Get());
        it->arrayOfAreasToCollideWith.emplace_back(p->mud->AfterDigArea.Get());
    }
    rt::Node* soil = r.world.CreateNode("Soil", &it->GetNode());
    r.AddSprite(soil, 0.5f, 0.3f, 6)->color = rt::Color{1, 1, 1, 0};
    auto* work = it->GetNode().AddComponent<ShovalCollision>();
    work->Shoval = it;
    work->digSound = Playroom::Clip("dig.wav");
    return Tool{it};
}

Tool GardenBed::MakeBag(int number, rt::Vec3 at) {
    Playroom& r = R();
    Interactable* it = r.MakeItem("Bag" + std::to_string(number), at, 0.8f, 1.0f, 5, r.room);
    it->isAlreadyOnGround = true;
    for (const Patch* p : {&a, &b}) it->arrayOfAreasToCollideWith.emplace_back(p->mud->SeedArea.Get());
    auto* seeds = r.world.CreateNode("Seeds", &it->GetNode())->AddComponent<rt::ParticleEmitter>();
    seeds->playOnAwake = false;
    seeds->looping = true;
    auto* sow = it->GetNode().AddComponent<SeedBag>();
    sow->numberOfBag = number;
    sow->seedSound = Playroom::Clip("seeds.wav");
    return Tool{it};
}

void GardenBed::MakeCanAndTap() {
    Playroom& r = R();
    // The tap and the spot under it.
    tapNode = r.world.CreateNode("Tap", r.room);
    tapNode->SetPosition({6.8f, 1, 0});
    Box(tapNode, {1.6f, 1.2f});
    r.AddSprite(tapNode, 1.2f, 0.8f, 4);
    fallingWater = r.world.CreateNode("FallingWater", tapNode);
    r.AddSprite(fallingWater, 0.3f, 1.0f, 4);
    fallingWater->SetLocalScale({1, 2, 1});
    fallingWater->SetActive(false);
    auto* animator = tapNode->AddComponent<rt::Animator>();
    animator->playOnStart = false;
    auto on = ShowClip("TapOn", true), off = ShowClip("TapOff", false);
    animator->clips = {on, off};
    PlacingObjectData* spot = r.MakeArea("TapSpot", {6.8f, -1, 0}, {1.6f, 1.2f}, {0}, r.room);
    tapSpotPoint = spot->arrayOfPoints.empty() ? spot->GetNode().Child(0) : spot->arrayOfPoints.front().Get();
    puddle = r.world.CreateNode("Puddle", r.room);
    puddle->SetPosition({6.8f, kGrassY, 0});
    puddle->SetLocalScale({0, 0, 1});
    r.AddSprite(puddle, 1.6f, 0.4f, 1);

    // The can.
    rt::Node* canNode = r.world.CreateNode("Can", r.room);
    canNode->SetPosition({4.5f, kGrassY, 0});
    Box(canNode, {1.4f, 1.2f});
    auto* item = canNode->AddComponent<Interactable>();
    item->isAlreadyOnGround = true;
    item->arrayOfAreasToCollideWith = {spot->GetNode().GetComponent<rt::Collider>()};
    rt::Node* body = r.world.CreateNode("Body", canNode);
    r.AddSprite(body, 1.2f, 1.0f, 5);
    auto layer = [&](const char* name, float y) {
        rt::Node* n = r.world.CreateNode(name, body);
        n->SetLocalPosition({0, y, 0});
        rt::SpriteRenderer* s = r.AddSprite(n, 0.5f, 0.1f, 6);
        s->drawMode = rt::SpriteRenderer::kSliced;
        s->pivot = {0.5f, 0};
        s->size = {0.5f, 0};
        return s;
    };
    water = canNode->AddComponent<WaterCan>();
    water->LowerLayer = layer("Lower", -0.4f);
    water->UpperLayer = layer("Upper", 0.26f);
    water->CanToRotate = body;
    rt::Node* spoutNode = r.world.CreateNode("Spout", body);
    spoutNode->SetLocalPosition({-0.7f, 0.3f, 0});
    spout = spoutNode->AddComponent<rt::ParticleEmitter>();
    spout->playOnAwake = false;
    spout->looping = true;
    water->waterParticles = spout;
    water->pourSound = Playroom::Clip("pour.wav");
    rt::Node* streamNode = r.world.CreateNode("Stream", canNode);
    Box(streamNode, {0.8f, 2.0f}, {-0.9f, -1.2f}, true);
    stream = streamNode->AddComponent<CollisionForWater>();
    stream->WC = water;
    can = Tool{item};

    rt::Node* control = r.world.CreateNode("TapControl", r.room);
    tap = control->AddComponent<WaterCanFill>();
    tap->WaterCan = canNode;
    tap->CheckChildOf = tapSpotPoint;
    tap->TapToPress = tapNode;
    tap->TapOn = on;
    tap->TapOff = off;
    tap->GroundSplash = puddle;
    tap->TapClick = Playroom::Clip("tap_click.wav");
    tap->WaterRunning = Playroom::Clip("water_running.wav", 2.0f);
}

void GardenBed::Take(const Tool& tool) {
    const rt::Vec3 grip = tool.Grip();
    held_ = grip - tool.Node().Position();
    room.Press(grip);
}

void GardenBed::CarryTo(rt::Vec3 to, int steps) {
    // The tool follows the finger at the offset it was taken by: its own point ends at `to`.
    room.MoveTo(to + held_, steps);
}

void GardenBed::DragTo(const Tool& tool, rt::Vec3 to) {
    Take(tool);
    CarryTo(to);
    room.Release();
    room.Settle();
}

bool GardenBed::ToolsAtRest() const {
    auto rests = [](const Tool& t) {
        return t.item->isAllowToDrag && !rt::TweenService::Of(t.Node().GetWorld()).ActiveCount();
    };
    for (const Tool& t : shovels)
        if (!rests(t)) return false;
    for (const Tool& t : bags)
        if (!rests(t)) return false;
    return rests(can) && !*ItemMover::stop;
}

void GardenBed::Rest(double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / Playroom::kDt);
    for (int i = 0; i < frames && !ToolsAtRest(); ++i) room.Frame();
}

void GardenBed::PlantOn(const Patch& patch, const Tool& bag) {
    DropOn(shovel, patch);
    Rest();
    DragTo(bag, patch.seed->arrayOfPoints.front()->Position());
    Rest();
    DragTo(shovel, patch.afterDig->arrayOfPoints.front()->Position());
    Rest();
}

void GardenBed::TapTheTap() {
    room.TapScreen(room.Screen(tapNode->Position()));
}

void GardenBed::HoldCanOver(rt::Vec3 at) {
    Take(can);
    CarryTo(at + rt::Vec3{0.9f, 1.2f, 0}, 8);
}

}  // namespace game::test
