// End-to-end: what looks tappable in the living room answers (see room_run.hpp): the lamp switches on
// and off, the curtains open and close, the plants flower and the picture on the wall changes (its
// door is in doors_test.cpp with every room's).
#include <gtest/gtest.h>

#include <string>

#include "room_run.hpp"

namespace {

RoomRun PlayLivingRoom(const std::string& script, int frames) {
    return PlayScene("LivingRoom", script, frames);
}


// Swipes the camera from x 0 to one end of the room across the top of the wall, which nothing takes.
Finger& ToEnd(Finger& f, bool left) {
    f.Swipe(left ? 0.02f : 0.98f, 0.12f, left ? 0.98f : 0.02f, 0.12f).Wait(0.3);
    return f.CameraAt(left ? -9.1111f : 9.1111f);
}

TEST(LivingRoomProps, TheLampSwitchesOnAndOffWithAClick) {
    Finger f{Screen{}};
    f.Tap(-6.2f, 1.9f).Wait(0.3);
    const double on = f.Time();
    f.Wait(0.1);  // the dump at `on` comes before the next press
    f.Tap(-6.2f, 1.9f).Wait(0.3);
    const RoomRun lit = PlayLivingRoom(f.Text(), FramesFor(on, 0.0));
    EXPECT_TRUE(lit.Prop("SwitcherObject", "Room/Lamp")["on"].get<bool>());
    EXPECT_EQ(lit.Object("Light")["active"], true);
    const RoomRun r = PlayLivingRoom(f.Text(), FramesFor(f.Time(), 0.1));
    EXPECT_FALSE(r.Prop("SwitcherObject", "Room/Lamp")["on"].get<bool>());
    EXPECT_EQ(r.Object("Light")["active"], false);
    EXPECT_EQ(r.Plays("lamp_click.wav"), 2);
}

TEST(LivingRoomProps, ACurtainOpensOnATapAndClosesOnATapOnWhereItIsGathered) {
    Finger f{Screen{}};
    f.Tap(-7.6f, 1.5f).Wait(0.6);
    const double opened = f.Time();
    f.Wait(0.1);  // the dump at `opened` comes before the next press
    f.Tap(-7.5f, 1.5f).Wait(0.6);
    const RoomRun open = PlayLivingRoom(f.Text(), FramesFor(opened, 0.0));
    const Json& curtain = open.Prop("CurtainHandler", "Room/WindowLeft/CurtainRight");
    EXPECT_EQ(curtain["state"], "open");
    EXPECT_EQ(curtain["animationState"], "CurtainOpen");
    EXPECT_NEAR(open.ScaleX("Room/WindowLeft/CurtainRight/Drape"), 0.37f, 1e-3f) << "gathered at the side";
    const RoomRun r = PlayLivingRoom(f.Text(), FramesFor(f.Time(), 0.1));
    EXPECT_EQ(r.Prop("CurtainHandler", "Room/WindowLeft/CurtainRight")["state"], "close");
    EXPECT_NEAR(r.ScaleX("Room/WindowLeft/CurtainRight/Drape"), 1.0f, 1e-3f);
    EXPECT_EQ(r.Plays("curtain_open.wav"), 1);
    EXPECT_EQ(r.Plays("curtain_close.wav"), 1);
}

TEST(LivingRoomProps, APlantFlowersOnATapAndTheNextTapTakesItBack) {
    Finger f{Screen{}};
    ToEnd(f, false);
    f.Tap(17.0f, -1.0f).Wait(0.3);
    const double flowering = f.Time();
    f.Wait(0.1);  // the dump at `flowering` comes before the next press
    f.Tap(17.0f, -1.0f).Wait(0.3);
    const RoomRun one = PlayLivingRoom(f.Text(), FramesFor(flowering, 0.0));
    EXPECT_EQ(one.Prop("StateChangerObject", "Room/PlantRight")["look"], 0);
    const RoomRun r = PlayLivingRoom(f.Text(), FramesFor(f.Time(), 0.1));
    EXPECT_EQ(r.Prop("StateChangerObject", "Room/PlantRight")["look"], 1);
    EXPECT_EQ(r.Plays("leaf_rustle.wav"), 2);
}

TEST(LivingRoomProps, ThePictureOnTheWallGoesFromDayToNightToARainbowAndBack) {
    Finger f{Screen{}};
    for (int i = 0; i < 3; ++i) f.Tap(0.0f, 2.1f).Wait(0.3);
    const RoomRun r = PlayLivingRoom(f.Text(), FramesFor(f.Time(), 0.1));
    const Json& picture = r.Prop("StateChangerObject", "Room/WallPicture");
    EXPECT_EQ(picture["touchCount"], 3);
    const std::string shown = picture["picture"];
    EXPECT_NE(shown.find("art/lr_picture_day.svg"), std::string::npos) << shown;
    EXPECT_EQ(r.Plays("picture_ding.wav"), 3);
}

}  // namespace
