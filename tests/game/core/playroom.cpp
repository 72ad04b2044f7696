#include "playroom.hpp"

#include <cmath>

#include "game/core/core_registration.hpp"
#include "game/interaction/interaction_registration.hpp"
#include "runtime/core/random.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/tween/tween_service.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "test_runtime.hpp"

namespace game::test {

namespace {

/// A blank SVG of w x h world units at 100 picture units per world unit.
std::shared_ptr<rt::Picture> Blank(float w, float h) {
    // Rounds because a float size times 100 need not be a whole number. A 0.6 x 0.8 item gives 60
    // x 80 and the name blank_60x80.svg.
    int pw = static_cast<int>(std::lround(w * 100)), ph = static_cast<int>(std::lround(h * 100));
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(pw) +
                      "\" height=\"" + std::to_string(ph) + "\"></svg>";
    return rt::Picture::FromMemory("blank_" + std::to_string(pw) + "x" + std::to_string(ph) + ".svg", svg);
}

}  // namespace

// A fixture's room is a member of the derived class, so this base constructor finishes before the
// room is built. The scene therefore starts from reset statics and a fixed seed, which makes
// random choices repeat from run to run.
PlayroomTest::PlayroomTest() {
    rt::StaticsRegistry::ResetAll();
    rt::Random::Game().Seed(7);
}

// Runs after the derived fixture's room is gone, so whatever the scene wrote to the statics up to
// its end is put back too.
PlayroomTest::~PlayroomTest() {
    rt::StaticsRegistry::ResetAll();
}

std::string ParentName(const rt::Node& n) {
    return n.Parent() ? n.Parent()->Name() : "";
}

void Playroom::InstallServices(const std::string& assets) {
    RegisterCoreComponents();
    RegisterInteractionComponents();

    recording = &rt::test::InstallTestRuntime(world, [&assets](rt::RuntimeContext& c) { c.assets = assets; });
    input = &rt::InputService::Of(world);
}

// The scene fields, such as cup and mover, stay null here unless the build function sets them. The
// camera is looked up after the first frame.
Playroom::Playroom(const FromData& data) {
    InstallServices();
    data.build(*this);
    Frame();
    FindCamera();
}

void Playroom::FindCamera() {
    camera = rt::Camera::Main(world);
    // A scene without a main camera leaves the pointer null. Screen uses it unchecked, so Press,
    // MoveTo and Drag need a scene that has one.
    if (camera) camera->SetScreenSize({1280, 720});
}

Playroom::Playroom(const std::function<void(Playroom&)>& tweak, const std::string& assets) {
    InstallServices(assets);

    Hold();
    background = world.CreateNode("Background");
    AddSprite(background, 36, 10, -10);

    room = world.CreateNode("Room");
    floor = MakeGround("Floor", {0, -3.5f, 0}, 36, room);

    table = world.CreateNode("Table", room);
    table->SetPosition({-4, -2, 0});
    auto* tableSprite = AddSprite(table, 3, 1.5f, 2);
    tableArea = MakeArea("TableArea", {-4, -1.25f, 0}, {3, 0.5f}, {-1, 0, 1}, table);
    tableArea->objectForReference_SP = tableSprite;
    tableArea->arrayOfObjectPlacedSounds = {Clip("table_place.wav")};

    plateArea = MakeArea("Plate", {2, -1.25f, 0}, {1.4f, 0.4f}, {}, room);
    shelfArea = MakeArea("Shelf", {5, 1, 0}, {2, 0.4f}, {-0.5f, 0.5f}, room);
    shelfArea->isTouchedObjectReset = true;

    cup = MakeItem("Cup", {-1, -3.1f, 0}, 0.6f, 0.8f, 5, room);
    cup->isAlreadyOnGround = true;
    cup->tappingSound = Clip("cup_tap.wav");
    cup->arrayOfAreasToCollideWith = {tableArea->GetNode().GetComponent<rt::Collider>(),
                                      plateArea->GetNode().GetComponent<rt::Collider>(),
                                      shelfArea->GetNode().GetComponent<rt::Collider>()};
    ball = MakeItem("Ball", {1.5f, -3.1f, 0}, 0.7f, 0.7f, 5, room);
    ball->isAlreadyOnGround = true;
    ball->tappingSound = Clip("ball_tap.wav");
    ball->arrayOfAreasToCollideWith = {shelfArea->GetNode().GetComponent<rt::Collider>(),
                                       tableArea->GetNode().GetComponent<rt::Collider>()};

    rt::Node* main = world.CreateNode("Main");
    mainScript = main->AddComponent<MainScript>();
    mainScript->bgTransform = background;
    mover = main->AddComponent<ItemMover>();
    mover->interactableLayer = rt::Layers::Mask({"InteractableObject"});

    rt::Node* camNode = world.CreateNode("Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 0, -10});
    camera = camNode->AddComponent<rt::Camera>();
    camera->orthographicSize = 5;
    camera->SetScreenSize({1280, 720});
    cameraController = camNode->AddComponent<CameraController>();

    rt::Node* soundNode = world.CreateNode("Sounds");
    sounds = soundNode->AddComponent<SoundManager>();
    auto* effects = world.CreateNode("Effects", soundNode)->AddComponent<rt::AudioSource>();
    effects->playOnAwake = false;
    auto* loop = world.CreateNode("Loop", soundNode)->AddComponent<rt::AudioSource>();
    loop->playOnAwake = false;
    loop->loop = true;
    sounds->effectSource = effects;
    sounds->loopSource = loop;

    rt::Node* canvasNode = world.CreateNode("Canvas");
    canvasNode->AddComponent<rt::Canvas>();
    rt::Node* buttonNode = world.CreateNode("SettingsButton", canvasNode);
    auto* rect = buttonNode->AddComponent<rt::UiRect>();
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->anchoredPosition = {-60, -60};
    rect->sizeDelta = {100, 100};
    buttonNode->AddComponent<rt::UiImage>();
    settingsButton = buttonNode->AddComponent<rt::UiButton>();

    if (tweak) tweak(*this);
    Wake();
    Frame();
}

Playroom::~Playroom() = default;

rt::SpriteRenderer* Playroom::AddSprite(rt::Node* n, float w, float h, int order) {
    auto* s = n->AddComponent<rt::SpriteRenderer>();
    s->picture = Blank(w, h);
    s->sortingOrder = order;
    return s;
}

Interactable* Playroom::MakeItem(const std::string& name, rt::Vec3 pos, float w, float h, int order,
                                 rt::Node* parent) {
    rt::Node* n = world.CreateNode(name, parent);
    n->SetPosition(pos);
    AddSprite(n, w, h, order);
    // The box matches the sprite, so a press hits the item exactly where it is drawn.
    n->AddComponent<rt::BoxCollider>()->SetSize({w, h});
    return n->AddComponent<Interactable>();
}

PlacingObjectData* Playroom::MakeArea(const std::string& name, rt::Vec3 pos, rt::Vec2 size,
                                      const std::vector<float>& points, rt::Node* parent) {
    rt::Node* n = world.CreateNode(name, parent);
    n->SetPosition(pos);
    auto* box = n->AddComponent<rt::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    for (size_t i = 0; i < points.size(); ++i) {
        rt::Node* p = world.CreateNode(name + "_P" + std::to_string(i), n);
        // The offsets are local, so the points travel with the area when its parent is dragged.
        p->SetLocalPosition({points[i], 0, 0});
    }
    auto* area = n->AddComponent<PlacingObjectData>();
    // Set only after the component exists, so callers hold waking around this method to have it in
    // place when the area wakes.
    area->isAutoGet = true;
    return area;
}

rt::Node* Playroom::MakeGround(const std::string& name, rt::Vec3 pos, float width, rt::Node* parent) {
    rt::Node* n = world.CreateNode(name, parent);
    n->SetPosition(pos);
    n->SetTag("Ground");
    n->AddComponent<rt::BoxCollider>()->SetSize({width, 0.2f});
    return n;
}

void Playroom::Seconds(double seconds) {
    // The small subtraction absorbs rounding in the division: 0.05 s is meant to be 3 frames, and
    // a quotient a hair above 3 would otherwise round up to 4. A true fraction still rounds up, as
    // 0.06 s gives 4.
    Frames(static_cast<int>(std::ceil(seconds / kDt - 1e-9)));
}

rt::Vec2 Playroom::Screen(rt::Vec3 w) const {
    return camera->WorldToScreen(w).xy();
}

void Playroom::Press(rt::Vec3 at) {
    pointer = Screen(at);
    input->InjectPointer(Action::Down, pointer);
    Frame();
}

void Playroom::MoveTo(rt::Vec3 to, int steps) {
    // The target pixel is worked out once, so it does not follow a camera that moves during the
    // steps. Each step is measured from the fixed start, which keeps rounding errors from adding
    // up; with 4 steps the pointer stops at each quarter of the way.
    rt::Vec2 from = pointer, target = Screen(to);
    for (int i = 1; i <= steps; ++i) {
        pointer = from + (target - from) * (static_cast<float>(i) / static_cast<float>(steps));
        input->InjectPointer(Action::Move, pointer);
        Frame();
    }
}

void Playroom::Release() {
    input->InjectPointer(Action::Up, pointer);
    Frame();
}

void Playroom::Drag(rt::Vec3 from, rt::Vec3 to, int steps) {
    Press(from);
    MoveTo(to, steps);
    Release();
    Settle();
}

void Playroom::Settle(double maxSeconds) {
    // The release waits 0.05 s before the drop starts; then tweens run until the object rests.
    Seconds(0.1);
    // The limit, 180 frames for the default 3 s, ends the loop when a tween never finishes or a
    // test keeps the drag lock set. Nothing reports that it was reached, so the caller's own
    // checks have to show it.
    int frames = static_cast<int>(maxSeconds / kDt);
    for (int i = 0; i < frames && (rt::TweenService::Of(world).ActiveCount() > 0 || *ItemMover::stop); ++i)
        Frame();
}

void Playroom::TapScreen(rt::Vec2 pixel) {
    // The pixel is used as it is, without the camera, so a tap on the UI lands in the same place
    // however far the scene has panned.
    pointer = pixel;
    input->InjectPointer(Action::Down, pixel);
    Frames(2);
    input->InjectPointer(Action::Up, pixel);
    Frames(2);
}

}  // namespace game::test
