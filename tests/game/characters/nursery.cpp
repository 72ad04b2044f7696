#include "nursery.hpp"

#include <cmath>

#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween_service.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace game::test {

namespace {

std::shared_ptr<rt::Picture> Named(const std::string& name, float w, float h) {
    const int pw = static_cast<int>(std::lround(w * 100)), ph = static_cast<int>(std::lround(h * 100));
    return rt::Picture::FromMemory(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                             std::to_string(pw) + "\" height=\"" + std::to_string(ph) +
                                             "\"></svg>");
}

}  // namespace

std::shared_ptr<rt::AnimationClip> Nursery::Clip(const std::string& name, float length, bool loop) {
    auto c = std::make_shared<rt::AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    return c;
}

Nursery::Nursery(const std::function<void(Nursery&)>& tweak)
    : room([this, &tweak](Playroom& r) {
          Build(r);
          if (tweak) tweak(*this);
      }) {
    // The bar closes itself when the room starts (0.8 s, its button held meanwhile).
    SettleAll();
}

rt::Collider* Nursery::ColliderOf(PlacingObjectData* area) const {
    return area->GetNode().GetComponent<rt::Collider>();
}

PlacingObjectData* Nursery::MakeSeat(const std::string& name, rt::Vec3 pos, rt::Vec2 size,
                                     const std::vector<float>& points, const std::string& clip) {
    PlacingObjectData* area = room.MakeArea(name, pos, size, points, room.room);
    if (clip == "Sit") area->clipToPlay = sit;
    if (clip == "Lie") area->clipToPlay = lie;
    return area;
}

CharacterManager* Nursery::MakeCharacter(const std::string& name, rt::Vec3 pos, rt::Node* parent,
                                         float height, bool inBar) {
    rt::World& w = room.world;
    rt::Node* n = w.CreateNode(name, parent);
    n->SetTag("Character");
    n->SetPosition(pos);
    auto* box = n->AddComponent<rt::BoxCollider>();
    box->SetSize({1.2f, height});
    box->SetOffset({0, height / 2});
    rt::Node* body = w.CreateNode("Body", n);
    room.AddSprite(body, 1.2f, height, 5)->pivot = {0.5f, 0};
    rt::Node* face = w.CreateNode("Face", body);
    face->SetLocalPosition({0, height * 0.8f, 0});
    room.AddSprite(face, 0.8f, 0.8f, 8);
    auto* animator = n->AddComponent<rt::Animator>();
    animator->clips = {stand, sit, lie, held};
    auto* c = n->AddComponent<CharacterManager>();
    c->CharacterVoices = {Playroom::Clip(name + "_voice1.wav"), Playroom::Clip(name + "_voice2.wav"),
                          Playroom::Clip(name + "_voice3.wav"), Playroom::Clip(name + "_voice4.wav")};
    c->isInCharacterBar = inBar;
    for (int i = 0; i < 3; ++i) {
        rt::Node* d = w.CreateNode("Dress" + std::to_string(i), body);
        d->SetActive(i == 0);
        c->arrayOfDress.emplace_back(d);
    }
    for (int i = 0; i < 2; ++i) {
        rt::Node* s = w.CreateNode("Shoes" + std::to_string(i), body);
        s->SetActive(i == 0);
        c->arrayOfShoes.emplace_back(s);
    }
    const char* hands[] = {"PlacingObjectForLeftHand", "PlacingObjectForRightHand"};
    for (int h = 0; h < 2; ++h) {
        PlacingObjectData* area = room.MakeArea(
            hands[h], pos + rt::Vec3{h == 0 ? 0.75f : -0.75f, height * 0.4f, 0}, {0.6f, 0.6f}, {0}, body);
        area->objectForReference_SP = face->GetComponent<rt::SpriteRenderer>();
        c->arrayOfHands[static_cast<size_t>(h)] = &area->GetNode();
    }
    c->arrayOfAreasToCollideWith = {ColliderOf(bed), ColliderOf(chair), ColliderOf(stool)};
    return c;
}

ClothAttacherObjects* Nursery::MakeClothes(const std::string& name, const std::string& tag, rt::Vec3 pos,
                                           int garment, rt::Node* parent) {
    rt::Node* n = room.world.CreateNode(name, parent);
    n->SetTag(tag);
    n->SetPosition(pos);
    auto* sprite = n->AddComponent<rt::SpriteRenderer>();
    sprite->pivot = {0.5f, 0};
    sprite->sortingOrder = 4;
    auto* box = n->AddComponent<rt::BoxCollider>();
    auto* c = n->AddComponent<ClothAttacherObjects>();
    for (int i = 0; i < 3; ++i) {
        c->arrayOfFoldedTextures.push_back(Named(tag + "_folded_" + std::to_string(i), 1, 0.6f));
        c->arrayofUnFoldedTexture.push_back(Named(tag + "_unfolded_" + std::to_string(i), 1.4f, 1.6f));
    }
    c->currentIndexHolding = garment;
    sprite->picture = c->arrayOfFoldedTextures[static_cast<size_t>(garment)];
    box->SetSize({1, 0.6f});
    box->SetOffset({0, 0.3f});
    c->targetObjectTag = "Character";
    c->arrayOfAreasToCollideWith = {ColliderOf(wardrobe), ColliderOf(rail), ColliderOf(room.shelfArea)};
    c->myFoldedArea = {ColliderOf(wardrobe)};
    return c;
}

void Nursery::Build(Playroom& r) {
    rt::World& w = r.world;
    stand = Clip("Stand", 1, true);
    sit = Clip("Sit");
    lie = Clip("Lie");
    held = Clip("Held", 1, true);

    bed = MakeSeat("Bed", {-7, -2.2f, 0}, {3, 1}, {-0.8f, 0.8f}, "Lie");
    chair = MakeSeat("Chair", {6.3f, -2, 0}, {1.2f, 1}, {0}, "Sit");
    stool = MakeSeat("Stool", {8, -2, 0}, {1, 1}, {0}, "Sit");
    stool->ResetHandItemsOnPlace = true;
    wardrobe = r.MakeArea("Wardrobe", {7, 3, 0}, {2, 0.6f}, {-0.5f, 0.5f}, r.room);
    rail = r.MakeArea("Rail", {-3, 3, 0}, {1, 0.6f}, {0}, r.room);

    mia = MakeCharacter("Mia", {-2.5f, -3.5f, 0}, r.room);

    book = r.MakeItem("Book", {3, -3.1f, 0}, 0.6f, 0.6f, 5, r.room);
    book->isAlreadyOnGround = true;
    book->tappingSound = Playroom::Clip("book_tap.wav");

    dress = MakeClothes("DressItem", "Dress", {4.2f, -3.5f, 0}, 2, r.room);
    shoes = MakeClothes("ShoesItem", "Shoes", {5.4f, -3.5f, 0}, 1, r.room);

    // The bar hangs under the camera, at the characters' depth (the camera stands at z -10).
    rt::Node* barNode = w.CreateNode("Bar", &r.camera->GetNode());
    barNode->SetLocalPosition({0, -8, 10});
    r.AddSprite(barNode, 20, 3, 0);
    for (int i = 0; i < 4; ++i) {
        rt::Node* p = w.CreateNode("Point" + std::to_string(i), barNode);
        p->SetLocalPosition({-6.0f + 4.0f * static_cast<float>(i), -1.3f, 0});
    }
    bar = barNode->AddComponent<CharacterBarController>();
    bar->isAutoGetStandingPoints = true;
    bar->CharacterScalingUpFactor = 1;
    bar->MakeScalingUpFactor_CharacterScale = true;
    leo = MakeCharacter("Leo", barNode->Child(0)->Position(), barNode->Child(0), 2.5f, true);

    rt::Node* canvas = w.FindByName("Canvas", true);
    barButton = w.CreateNode("BarButton", canvas);
    auto* rect = barButton->AddComponent<rt::UiRect>();
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->anchoredPosition = {60, -60};
    rect->sizeDelta = {100, 100};
    barButton->AddComponent<rt::UiImage>();
    barButton->AddComponent<rt::UiButton>();
    bar->characterPanelTransform = barButton;

    for (Interactable* it : {static_cast<Interactable*>(mia), static_cast<Interactable*>(leo)})
        for (auto& hand : static_cast<CharacterManager*>(it)->arrayOfHands)
            book->arrayOfAreasToCollideWith.emplace_back(hand->GetComponent<rt::Collider>());
    book->arrayOfAreasToCollideWith.push_back(ColliderOf(r.tableArea));
    book->arrayOfAreasToCollideWith.push_back(ColliderOf(stool));
}

void Nursery::TapBarButton() {
    room.TapScreen(barButtonPixel);
    SettleAll(2);
}

void Nursery::SettleAll(double seconds) {
    room.Seconds(0.1);
    const int frames = static_cast<int>(seconds / Playroom::kDt);
    for (int i = 0; i < frames && (rt::TweenService::Of(room.world).ActiveCount() > 0 ||
                                   ItemMover::dragLock.IsHeld() || CameraController::cameraLock.IsHeld());
         ++i)
        room.Frame();
}

std::string Nursery::PictureOf(const Interactable& item) {
    auto* s = item.GetNode().GetComponent<rt::SpriteRenderer>();
    return s && s->picture ? s->picture->Path() : "";
}

}  // namespace game::test
