// The oven: a picture locker (the fridge of house.hpp, its door standing in for the oven's) with the
// milk on its first point, and a bake button beside it.
#include <gtest/gtest.h>

#include <optional>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/props/for_baking.hpp"
#include "house.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// The bake button at (-7, 3.9), 1 unit square, above the oven door; the glow a sprite of its own.
class OvenTest : public HouseTest {
  protected:
    void Build() {
        room.emplace([&](Playroom& r) {
            oven = MakeFridge(r);
            rt::Node* button = r.world.CreateNode("BakeButton", r.room);
            button->SetPosition(kButton);
            button->AddComponent<rt::BoxCollider>()->SetSize({1, 1});
            glow = r.AddSprite(r.world.CreateNode("Glow", r.room), 2, 2, 30);
            baking = button->AddComponent<ForBaking>();
            baking->OvenPlacingArea = oven.shelf->GetNode().Child(0);
            baking->ovenDoor = oven.locker;
            baking->Chicken = glow;
            baking->BakedChicken = baked;
        });
    }
    Playroom& R() { return *room; }
    bool ButtonArmed() const { return baking->myCollider.Get() && baking->myCollider.Get()->Enabled(); }

    static constexpr rt::Vec3 kButton{-7, 3.9f, 0};
    std::shared_ptr<rt::Picture> baked = rt::Picture::FromMemory(
        "baked.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"50\"></svg>");
    Fridge oven;
    ForBaking* baking = nullptr;
    rt::SpriteRenderer* glow = nullptr;
    std::optional<Playroom> room;
};

TEST_F(OvenTest, APressOnTheArmedButtonBakesForFourSecondsThenOpensTheDoorOnTheBakedThing) {
    Build();
    R().Frame();
    EXPECT_STREQ(baking->StateName(), "loaded") << "the milk lies behind the closed door";
    EXPECT_TRUE(ButtonArmed());
    EXPECT_EQ(glow->color.a, 0.0f);

    R().Press(kButton);
    EXPECT_TRUE(baking->startBaking);
    EXPECT_TRUE(log.Contains("Here"));
    EXPECT_FALSE(oven.locker->Enabled()) << "the door answers no press while baking";
    EXPECT_FALSE(ButtonArmed());
    EXPECT_TRUE(*CameraController::stop && *ItemMover::stop) << "the press owns the touch";
    R().Release();
    EXPECT_FALSE(*CameraController::stop || *ItemMover::stop);
    Tap(R(), Fridge::kClosedDoor);
    EXPECT_EQ(oven.locker->CurrentState(), lockerState::close) << "a tap on the door changes nothing";

    R().Seconds(2);
    EXPECT_NEAR(glow->color.a, 0.5f, 0.03f) << "half baked after two seconds";
    EXPECT_NE(oven.milk->GetNode().GetComponent<rt::SpriteRenderer>()->picture, baked);
    R().Seconds(2.1);
    EXPECT_FALSE(baking->startBaking);
    EXPECT_EQ(oven.milk->GetNode().GetComponent<rt::SpriteRenderer>()->picture, baked);
    const auto* box = oven.milk->GetNode().GetComponent<rt::BoxCollider>();
    EXPECT_TRUE(Near(box->Size(), {0.8f, 0.5f})) << "the box fits the baked picture";
    EXPECT_EQ(glow->color.a, 0.0f);
    EXPECT_TRUE(oven.locker->Enabled());
    R().Seconds(0.3);
    EXPECT_EQ(oven.locker->CurrentState(), lockerState::open);
    EXPECT_TRUE(oven.milk->isAllowToDrag) << "the baked thing can be taken out";
    EXPECT_STREQ(baking->StateName(), "empty") << "an open door disarms the button";
    EXPECT_EQ(R().Plays("fridge_open.wav"), 1);
}

// Before the press, an open door or an empty point leaves nothing to bake.
TEST_F(OvenTest, OpeningTheDoorOrTakingTheThingOutDisarmsTheButton) {
    struct Case {
        const char* what;
        bool takeOut;
    };
    for (const Case& c : {Case{"door opened", false}, Case{"milk taken out", true}}) {
        SCOPED_TRACE(c.what);
        rt::StaticsRegistry::ResetAll();
        Build();
        R().Frame();
        ASSERT_TRUE(ButtonArmed());
        Tap(R(), Fridge::kClosedDoor);
        R().Seconds(0.3);
        if (c.takeOut) {
            DragItem(R(), oven.milk, {-4, -1.25f, 0});
            EXPECT_EQ(ParentName(oven.milk->GetNode()), "TableArea_P1");
            Tap(R(), Fridge::kOpenDoor);
            R().Seconds(0.3);
            EXPECT_EQ(oven.locker->CurrentState(), lockerState::close);
            EXPECT_STREQ(baking->StateName(), "empty") << "the first point is empty";
        }
        EXPECT_FALSE(ButtonArmed());
        Tap(R(), kButton);
        EXPECT_FALSE(baking->startBaking);
        room.reset();
    }
}

TEST_F(OvenTest, APressWhileAPopupIsUpIsIgnored) {
    Build();
    R().Frame();
    GameManager::Instance().ForUI = true;
    Tap(R(), kButton);
    EXPECT_FALSE(baking->startBaking);
    EXPECT_FALSE(*CameraController::stop);
    GameManager::Instance().ForUI = false;
    Tap(R(), kButton);
    EXPECT_TRUE(baking->startBaking);
}

// Baking ends with nothing on the point (the thing was taken away under the door's lock): nothing is
// baked, the door opens all the same, and it is said once.
TEST_F(OvenTest, BakingThatEndsOnAnEmptyPointOpensTheDoorOnAnEmptyOven) {
    Build();
    R().Frame();
    Tap(R(), kButton);
    ASSERT_TRUE(baking->startBaking);
    R().world.Destroy(&oven.milk->GetNode());
    R().Seconds(4.2);
    EXPECT_FALSE(baking->startBaking);
    EXPECT_EQ(
        log.Count(
            "ForBaking on 'Room/BakeButton': baking ended with nothing on the oven's snap point; the door "
            "opens on an empty oven"),
        1);
    R().Seconds(0.3);
    EXPECT_EQ(oven.locker->CurrentState(), lockerState::open);
}

}  // namespace
}  // namespace game::test
