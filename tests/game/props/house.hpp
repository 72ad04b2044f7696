#pragma once
// The house: props for the playroom of the game tests (see ../core/playroom.hpp), made in a Playroom
// tweak so they wake with the room.
//
//   Fridge   picture locker: closed door (-7, 1.5) 2 x 3, open door (-5.3, 1.5) 1 x 3; its Shelf area
//            at (-7, 1), 1.6 x 0.6, points at x -7.5 and -6.5 holding Milk and Cheese
//   Cupboard angle locker hinged at (0.5, 2), opening to y 110; its box collider covers x 0.5..2.5,
//            y 1.2..2.8 while closed and x -0.18..0.5 while open; its Shelf area at (1.5, 2), one
//            point holding a Dish
// Everything inside may also be dropped onto the playroom's table.
#include "../core/playroom.hpp"
#include "game/props/locker_object.hpp"

namespace game::test {

struct Fridge {
    LockerObject* locker = nullptr;
    rt::Node* closed = nullptr;
    rt::Node* open = nullptr;
    PlacingObjectData* shelf = nullptr;
    Interactable* milk = nullptr;
    Interactable* cheese = nullptr;
    static constexpr rt::Vec3 kClosedDoor{-7, 2.2f, 0};
    static constexpr rt::Vec3 kOpenDoor{-5.3f, 2.2f, 0};
};
Fridge MakeFridge(Playroom& r);

struct Cupboard {
    LockerObject* locker = nullptr;
    PlacingObjectData* shelf = nullptr;
    Interactable* dish = nullptr;
    static constexpr rt::Vec3 kClosedDoor{1.5f, 2.6f, 0};
    static constexpr rt::Vec3 kOpenDoor{0.15f, 2.6f, 0};
};
Cupboard MakeCupboard(Playroom& r);

/// A press and a release at a world point, one frame each.
void Tap(Playroom& r, rt::Vec3 at);
/// A placing-area collider as a handle, for the props' area lists.
rt::Handle<rt::Collider> AreaOf(PlacingObjectData* area);
/// The drag of `item` by the finger onto `to`, from where the item stands, a moment after the last tap.
void DragItem(Playroom& r, Interactable* item, rt::Vec3 to);

/// Puts every class-wide static back and registers the props' kinds (calls by name need them).
class HouseTest : public PlayroomTest {
  protected:
    HouseTest();
};

}  // namespace game::test
