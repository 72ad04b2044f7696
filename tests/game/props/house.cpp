#include "house.hpp"

#include "game/props/props_registration.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {

HouseTest::HouseTest() {
    RegisterPropsComponents();
}

rt::Handle<rt::Collider> AreaOf(PlacingObjectData* area) {
    return area->GetNode().GetComponent<rt::Collider>();
}

void Tap(Playroom& r, rt::Vec3 at) {
    r.Press(at);
    r.Release();
}

void DragItem(Playroom& r, Interactable* item, rt::Vec3 to) {
    // A release starts the drag controller's 0.05-s drop wait even when nothing was carried; a finger
    // back within it would have its new object dropped for it.
    r.Seconds(0.1);
    r.Drag(item->GetNode().Position(), to);
}

Fridge MakeFridge(Playroom& r) {
    Fridge f;
    rt::Node* fridge = r.world.CreateNode("Fridge", r.room);
    fridge->SetPosition({-7, 1.5f, 0});
    f.closed = r.world.CreateNode("Closed", fridge);
    f.closed->SetPosition({-7, 1.5f, 0});
    r.AddSprite(f.closed, 2, 3, 20);
    f.open = r.world.CreateNode("Open", fridge);
    f.open->SetPosition({-5.3f, 1.5f, 0});
    r.AddSprite(f.open, 1, 3, 20);
    f.shelf = r.MakeArea("FridgeShelf", {-7, 1, 0}, {1.6f, 0.6f}, {-0.5f, 0.5f}, fridge);
    f.milk = r.MakeItem("Milk", {-7.5f, 1, 0}, 0.4f, 0.6f, 5, f.shelf->GetNode().Child(0));
    f.cheese = r.MakeItem("Cheese", {-6.5f, 1, 0}, 0.4f, 0.3f, 5, f.shelf->GetNode().Child(1));
    for (Interactable* item : {f.milk, f.cheese}) {
        item->ChildOfPAO = true;
        item->arrayOfAreasToCollideWith = {AreaOf(f.shelf), AreaOf(r.tableArea)};
    }
    f.locker = fridge->AddComponent<LockerObject>();
    f.locker->isAngleBased = false;
    f.locker->OpenStateImage = {f.open};
    f.locker->CloseStateImage = f.closed;
    f.locker->arrayOfAreaUnderConsidration = {AreaOf(f.shelf)};
    f.locker->openingSound = Playroom::Clip("fridge_open.wav");
    f.locker->closingSound = Playroom::Clip("fridge_close.wav");
    return f;
}

Cupboard MakeCupboard(Playroom& r) {
    Cupboard c;
    rt::Node* door = r.world.CreateNode("CupboardDoor", r.room);
    door->SetPosition({0.5f, 2, 0});
    auto* box = door->AddComponent<rt::BoxCollider>();
    box->SetSize({2, 1.6f});
    box->SetOffset({1, 0});
    c.shelf = r.MakeArea("CupboardShelf", {1.5f, 2, 0}, {1.6f, 0.6f}, {0}, r.room);
    c.dish = r.MakeItem("Dish", {1.5f, 2, 0}, 0.8f, 0.3f, 5, c.shelf->GetNode().Child(0));
    c.dish->ChildOfPAO = true;
    c.dish->arrayOfAreasToCollideWith = {AreaOf(c.shelf), AreaOf(r.tableArea)};
    c.locker = door->AddComponent<LockerObject>();
    c.locker->rotationAngleY = 110;
    c.locker->arrayOfAreaUnderConsidration = {AreaOf(c.shelf)};
    c.locker->openingSound = Playroom::Clip("creak_open.wav");
    c.locker->closingSound = Playroom::Clip("creak_close.wav");
    return c;
}

}  // namespace game::test
