#include "game/characters/characters_dump.hpp"

#include "game/characters/character_bar_controller.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/cloth_attacher_objects.hpp"
#include "game/characters/for_hand_item_tapped.hpp"
#include "game/characters/for_setting_clothes_in_center.hpp"
#include "game/characters/handling_bed_issue.hpp"
#include "game/characters/handling_two_items.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/data/scene_dumper.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {

rt::Json PathOf(const rt::Node* n) {
    return n ? rt::Json(n->Path()) : rt::Json();
}

rt::Json CharacterEntry(const CharacterManager& c) {
    const rt::Node& n = c.GetNode();
    auto* animator = n.GetComponent<rt::Animator>();
    rt::Json hands = rt::Json::array();
    for (size_t h = 0; h < c.arrayOfHands.size(); ++h) {
        const rt::Node* hand = c.arrayOfHands[h].Get();
        const Interactable* item = c.HeldItem(static_cast<int>(h));
        hands.push_back({{"hand", h == 0 ? "left" : "right"},
                         {"path", PathOf(hand)},
                         {"active", hand && hand->ActiveInHierarchy()},
                         {"holds", item ? PathOf(&item->GetNode()) : rt::Json()}});
    }
    const rt::Vec3 p = n.Position();
    return {{"path", n.Path()},
            {"parent", PathOf(n.Parent())},
            {"position", {p.x, p.y, p.z}},
            {"scale", {n.LocalScale().x, n.LocalScale().y, n.LocalScale().z}},
            {"isInCharacterBar", c.isInCharacterBar},
            {"currentDressNumber", c.currentDressNumber},
            {"currentShoesNumber", c.currentShoesNumber},
            {"animationState", animator ? rt::Json(animator->CurrentState()) : rt::Json()},
            {"MyClipOnDisable", c.MyClipOnDisable},
            {"ChildOfPAO", c.ChildOfPAO},
            {"isAllowToDrag", c.isAllowToDrag},
            {"hands", hands}};
}

rt::Json ClothesEntry(const ClothAttacherObjects& c) {
    const rt::Node& n = c.GetNode();
    auto* sprite = n.GetComponent<rt::SpriteRenderer>();
    const int i = c.currentIndexHolding;
    const bool valid = i >= 0 && i < static_cast<int>(c.arrayOfFoldedTextures.size());
    const rt::Vec3 p = n.Position();
    return {{"path", n.Path()},
            {"tag", n.Tag()},
            {"currentIndexHolding", i},
            {"folded", valid && sprite && sprite->picture == c.arrayOfFoldedTextures[static_cast<size_t>(i)]},
            {"parent", PathOf(n.Parent())},
            {"position", {p.x, p.y, p.z}},
            {"ChildOfPAO", c.ChildOfPAO}};
}

rt::Json BarEntry(const CharacterBarController* bar) {
    if (!bar) return rt::Json();
    rt::Json points = rt::Json::array();
    for (const auto& pt : bar->arrayOfStandingPoints) {
        const rt::Node* p = pt.Get();
        points.push_back(p && p->ChildCount() > 0 ? PathOf(p->Child(0)) : rt::Json());
    }
    const rt::Node& n = bar->GetNode();
    return {{"path", n.Path()},
            {"active", n.ActiveInHierarchy()},
            {"isCharacterPanelOpen", bar->isCharacterPanelOpen},
            {"stop", bar->stop},
            {"localPosition", {n.LocalPosition().x, n.LocalPosition().y, n.LocalPosition().z}},
            {"scrollRange", {bar->minimum_CameraX, bar->maximum_CameraX}},
            {"points", points}};
}

bool OwnBoxEnabled(const rt::Node& n) {
    auto* box = n.GetComponent<rt::BoxCollider>();
    return box && box->Enabled();
}

/// The small helpers on hand items, beds and hangers, each with the state it keeps.
void AddHelpers(const rt::Node& root, rt::Json& helpers) {
    for (const ForHandItemTapped* h : root.GetComponentsInChildren<ForHandItemTapped>(true)) {
        const Interactable* item = h->ObjectToSwitch.Get();
        helpers.push_back({{"kind", "ForHandItemTapped"},
                           {"path", h->GetNode().Path()},
                           {"isTapped", h->isTapped},
                           {"ObjectToSwitch", item ? PathOf(&item->GetNode()) : rt::Json()}});
    }
    for (const HandlingTwoItems* h : root.GetComponentsInChildren<HandlingTwoItems>(true)) {
        const HandlingTwoItems* brother = h->MySecondBrother.Get();
        helpers.push_back({{"kind", "HandlingTwoItems"},
                           {"path", h->GetNode().Path()},
                           {"isHanded", h->isHanded},
                           {"colliderEnabled", OwnBoxEnabled(h->GetNode())},
                           {"parent", PathOf(h->GetNode().Parent())},
                           {"initialParent", PathOf(h->initialParent.Get())},
                           {"MySecondBrother", brother ? PathOf(&brother->GetNode()) : rt::Json()}});
    }
    for (const HandlingBedIssue* h : root.GetComponentsInChildren<HandlingBedIssue>(true)) {
        const rt::Node* watched = h->myChild.Get();
        helpers.push_back(
            {{"kind", "HandlingBedIssue"},
             {"path", h->GetNode().Path()},
             {"hasChild", h->hasChild},
             {"colliderEnabled", OwnBoxEnabled(h->GetNode())},
             {"holds", watched && watched->ChildCount() > 0 ? PathOf(watched->Child(0)) : rt::Json()}});
    }
    for (const ForSettingClothesInCenter* h : root.GetComponentsInChildren<ForSettingClothesInCenter>(true)) {
        const rt::Node& n = h->GetNode();
        helpers.push_back({{"kind", "ForSettingClothesInCenter"},
                           {"path", n.Path()},
                           {"holds", n.ChildCount() > 0 ? PathOf(n.Child(0)) : rt::Json()}});
    }
}

}  // namespace

void CharactersDump::Install() {
    rt::SceneDumper::AddSection("Characters", &CharactersDump::Section);
}

rt::Json CharactersDump::Section(const rt::World& world) {
    rt::Json characters = rt::Json::array(), clothes = rt::Json::array(), helpers = rt::Json::array();
    for (const auto& root : world.SceneRoots()) {
        for (const CharacterManager* c : root->GetComponentsInChildren<CharacterManager>(true))
            characters.push_back(CharacterEntry(*c));
        for (const ClothAttacherObjects* c : root->GetComponentsInChildren<ClothAttacherObjects>(true))
            clothes.push_back(ClothesEntry(*c));
        AddHelpers(*root, helpers);
    }
    return {{"characters", characters},
            {"clothes", clothes},
            {"helpers", helpers},
            {"bar", BarEntry(CharacterBarController::instance->Get())},
            {"locks",
             {{"drag", *ItemMover::stop},
              {"dragHolders", ItemMover::dragLock.Holders()},
              {"camera", *CameraController::stop},
              {"cameraHolders", CameraController::cameraLock.Holders()}}}};
}

}  // namespace game
