// The drag controller: what a press lifts, how the object follows the finger, and what blocks it.
#include <gtest/gtest.h>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "playroom.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// Plays presses, moves and releases on the playroom's objects and checks what the drag controller
// does with them. A press picks an object and sets the drag and camera locks, moves carry it
// along, and a release leads after 0.05 s to a drop that tweens to its resting place. The state
// checked is largely static (ItemMover::selectedItem, ItemMover::stop, CameraController::stop), so
// it is read through the classes and not through the room. Until the drop has settled the drag
// lock refuses a new press, which is why tests that go on playing call Settle first.
class DragTest : public PlayroomTest {
  protected:
    rt::Node& Cup() { return room.cup->GetNode(); }
    rt::Node& Ball() { return room.ball->GetNode(); }
    rt::Node* Selected() { return ItemMover::selectedItem->Get(); }
    static const rt::SpriteRenderer& SpriteOf(rt::Node& n) { return *n.GetComponent<rt::SpriteRenderer>(); }

    Playroom room;
};

TEST_F(DragTest, TheDragsRoadFromPressToRest) {
    std::vector<std::string> placed;
    room.tableArea->OnObjectPlaced.Add(
        [&](rt::Node* point) { placed.push_back(point ? point->Name() : "null"); });

    // Press: the cup is lifted, leaves its parent, goes to the drag layer and taps.
    room.Press(Cup().Position());
    ASSERT_EQ(Selected(), &Cup());
    EXPECT_EQ(Cup().Parent(), nullptr);
    EXPECT_EQ(SpriteOf(Cup()).sortingLayerName, "Drag_Layer");
    EXPECT_EQ(room.Plays("cup_tap.wav"), 1);
    EXPECT_TRUE(*ItemMover::stop);
    EXPECT_TRUE(*CameraController::stop);
    room.Seconds(ItemMover::kSquashSeconds);  // the pick-up's squash

    // Move: it follows the finger and is drawn at 0.4 + 0.6 * (y / -2) for y between 0 and -2.
    room.MoveTo({-4, -1.2f, 0}, 3);
    EXPECT_TRUE(Near(Cup().Position().xy(), rt::Vec2{-4, -1.2f}))
        << Cup().Position().x << ", " << Cup().Position().y;
    EXPECT_NEAR(Cup().LocalScale().x, 0.76f, 1e-4f);

    // Release: nothing happens for 0.05 s.
    room.Release();
    room.Frame();
    EXPECT_EQ(Selected(), &Cup());
    room.Frames(3);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(*CameraController::stop);

    // The drop: onto the nearest free point P1 at once, sorted one above the table, with the table's
    // sound, tweening there while the drag lock stays set.
    EXPECT_EQ(ParentName(Cup()), "TableArea_P1");
    EXPECT_TRUE(room.cup->ChildOfPAO);
    EXPECT_EQ(SpriteOf(Cup()).sortingLayerName, "Default");
    EXPECT_EQ(SpriteOf(Cup()).sortingOrder, 3);
    EXPECT_EQ(Cup().LocalScale(), rt::Vec3::One());
    EXPECT_EQ(room.Plays("table_place.wav"), 1);
    EXPECT_TRUE(*ItemMover::stop);
    EXPECT_TRUE(placed.empty());

    // A press on the ball while the cup snaps lifts nothing.
    room.Press(Ball().Position());
    EXPECT_EQ(Selected(), nullptr);
    room.Release();

    room.Settle();
    EXPECT_TRUE(rt::NearlyEqual(Cup().Position(), rt::Vec3{-4, -1.25f, 0}, 1e-4f));
    EXPECT_EQ(placed, std::vector<std::string>{"TableArea_P1"});
    EXPECT_FALSE(*ItemMover::stop);

    // Only now does a press lift something.
    room.Press(Ball().Position());
    EXPECT_EQ(Selected(), &Ball());
}

TEST_F(DragTest, TheSnapTakesAQuarterOfASecond) {
    room.Press(Cup().Position());
    room.MoveTo({-4, -1.2f, 0});
    room.Release();
    // Brings the clock close to the end of the release's wait. The loop below then stops on the
    // very frame the selection clears, so the times that follow are counted from the start of the
    // snap.
    room.Seconds(0.05);
    while (Selected()) room.Frame();
    rt::Vec3 start = Cup().Position();
    room.Seconds(0.2);
    EXPECT_TRUE(*ItemMover::stop) << "still snapping after 0.2 s";
    EXPECT_NE(Cup().Position(), start);
    // 0.3 s in all, so the quarter of a second is over with a few frames to spare.
    room.Seconds(0.1);
    EXPECT_FALSE(*ItemMover::stop);
}

TEST_F(DragTest, TheObjectStaysWithinTheBackgroundsHeightButNotItsWidth) {
    room.Press(Cup().Position());
    // The limit applies to the object's position, not to its edges: the cup's centre reaches
    // exactly 5, the top of the 10 unit high background, although half its height then lies above.
    room.MoveTo({-1, 40, 0});
    EXPECT_FLOAT_EQ(Cup().Position().y, 5.0f);
    room.MoveTo({-1, -40, 0});
    EXPECT_FLOAT_EQ(Cup().Position().y, -5.0f);
    // x 30 is pixel 2800, outside both the 1280 wide screen and the background's half width of 18.
    // The pointer can be injected there all the same, and x is not clamped.
    room.MoveTo({30, 0, 0});
    EXPECT_NEAR(Cup().Position().x, 30.0f, 1e-3f);
}

TEST_F(DragTest, ScaleFollowsTheHeightAndHoldsBelowTheBottomLimit) {
    struct Case {
        float y, scale;
    };
    room.Press(Cup().Position());
    room.Seconds(ItemMover::kSquashSeconds);
    for (Case c : {Case{1, 0.4f}, Case{0, 0.4f}, Case{-1, 0.7f}, Case{-2, 1.0f}, Case{-3, 1.0f}}) {
        room.MoveTo({-1, c.y, 0});
        EXPECT_NEAR(Cup().LocalScale().x, c.scale, 1e-4f) << "at y = " << c.y;
    }
}

TEST_F(DragTest, WithoutTheScalingEffectTheStartingScaleStays) {
    room.mover->isScalingEffectUse = false;
    room.Press(Cup().Position());
    room.Seconds(ItemMover::kSquashSeconds);
    room.MoveTo({-1, 1, 0});
    EXPECT_EQ(Cup().LocalScale(), rt::Vec3::One());
}

// The squash rides on the scale the height gives: a little wider and lower, then exactly back.
TEST_F(DragTest, APickUpSquashesTheObjectForAMoment) {
    room.Press(Cup().Position());
    room.MoveTo({-1, -1, 0});  // drawn at 0.7 here
    room.Seconds(ItemMover::kSquashSeconds * 0.4);
    EXPECT_GT(Cup().LocalScale().x, 0.7f * 1.05f);
    EXPECT_LT(Cup().LocalScale().y, 0.7f * 0.95f);
    room.Seconds(ItemMover::kSquashSeconds * 0.7);
    EXPECT_TRUE(rt::NearlyEqual(Cup().LocalScale(), rt::Vec3{0.7f, 0.7f, 0.7f}));
}

TEST_F(DragTest, TheGrabOffsetIsKept) {
    room.Press(Cup().Position() + rt::Vec3{0.2f, 0.3f, 0});
    // The cup was held 0.2 right of and 0.3 above its centre, so the centre ends up that much left
    // of and below the pointer.
    room.MoveTo({0, -2, 0});
    EXPECT_TRUE(Near(Cup().Position().xy(), rt::Vec2{-0.2f, -2.3f}));
}

TEST_F(DragTest, OverlappingObjectsGoByTappingOrder) {
    // A second cup in front of the first, half covering it.
    room.Hold();
    Interactable* front =
        room.MakeItem("FrontCup", Cup().Position() + rt::Vec3{0.2f, 0, 0}, 0.6f, 0.8f, 9, room.room);
    room.Wake();
    room.Frame();
    // x -0.9 lies inside both boxes, the cup's from -1.3 to -0.7 and the front cup's from -1.1 to
    // -0.5, so only the order decides between them.
    room.Press(Cup().Position() + rt::Vec3{0.1f, 0, 0});
    EXPECT_EQ(Selected(), &front->GetNode());
}

// Of two equal tapping orders the press lifts the one drawn in front, whichever the overlap query
// found first: the twin, made after the cup, is drawn over it; brought to the front, the cup is.
class DragTieTest : public DragTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DragTieTest, EqualTappingOrdersGoToTheOneDrawnInFront) {
    room.Hold();
    Interactable* twin =
        room.MakeItem("Twin", Cup().Position() + rt::Vec3{0.2f, 0, 0}, 0.6f, 0.8f, 0, room.room);
    room.Wake();
    room.Frame();
    twin->ChangeMySortingOrderAccordingToGround(room.cup->GetLowesetSortingOrder(), "Default");
    const bool cupForward = GetParam();
    if (cupForward) room.cup->GetNode().GetComponent<rt::SpriteRenderer>()->BringToFrontOfTies();
    rt::Node& front = cupForward ? Cup() : twin->GetNode();
    rt::Node& back = cupForward ? twin->GetNode() : Cup();
    ASSERT_TRUE(rt::DrawsBefore(SpriteOf(back), SpriteOf(front)));
    room.Press(Cup().Position() + rt::Vec3{0.1f, 0, 0});
    EXPECT_EQ(Selected(), &front);
}

INSTANTIATE_TEST_SUITE_P(Ties, DragTieTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CupBroughtForward" : "TwinMadeLater"; });

TEST_F(DragTest, AFixedObjectAboveADraggableOneDoesNotBlockIt) {
    room.Hold();
    // The lid covers the cup exactly and has the higher order, 20 against 5, so it would win the
    // press if objects that cannot be dragged were compared at all.
    Interactable* lid = room.MakeItem("Lid", Cup().Position(), 0.6f, 0.8f, 20, room.room);
    lid->isAllowToDrag = false;
    room.Wake();
    room.Frame();
    room.Press(Cup().Position());
    EXPECT_EQ(Selected(), &Cup());
}

TEST_F(DragTest, APressOnEmptySpaceLiftsNothingAndLocksNothing) {
    room.Press({-6, 3, 0});
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(*ItemMover::stop);
    room.Release();
    room.Seconds(0.1);
    EXPECT_FALSE(*CameraController::stop);
}

TEST_F(DragTest, InputIsBlockedByTheFlagsAndTheDragLock) {
    struct Case {
        const char* name;
        std::function<void()> block;
    };
    const Case cases[] = {
        {"ForUI", [] { GameManager::Instance().ForUI = true; }},
        {"ForMiniGame", [] { GameManager::Instance().ForMiniGame = true; }},
        {"drag lock", [] { *ItemMover::stop = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        room.Press(Cup().Position());
        EXPECT_EQ(Selected(), nullptr);
        // A lifted object has no parent, so still hanging on the room shows that the cup was not
        // picked up even for a moment.
        EXPECT_EQ(ParentName(Cup()), "Room");
        room.Release();
        // Lets the release's wait run out while the block is still in place. All three blocks are
        // then cleared, whichever one this case set.
        room.Seconds(0.1);
        GameManager::Instance().ForUI = false;
        GameManager::Instance().ForMiniGame = false;
        *ItemMover::stop = false;
    }
    room.Press(Cup().Position());
    EXPECT_EQ(Selected(), &Cup()) << "unblocked, the same press lifts the cup";
}

TEST_F(DragTest, APressOnAUiButtonLiftsNothing) {
    room.Hold();
    Interactable* under =
        room.MakeItem("UnderButton", room.camera->ScreenToWorld({1220, 660, 10}), 1.5f, 1.5f, 5, room.room);
    room.Wake();
    room.Frame();
    int clicks = 0;
    room.settingsButton->onClick.Add([&] { ++clicks; });
    room.TapScreen(room.settingsButtonPixel);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(ParentName(under->GetNode()), "Room");
}

TEST_F(DragTest, PickUpRestoresTheStartingScaleAndRotationAndShowsTheTapObject) {
    room.Hold();
    rt::Node* glow = room.world.CreateNode("Glow", &Cup());
    glow->SetActive(false);
    room.cup->ObjectToTurnOnTap = glow;
    room.Wake();
    Cup().SetLocalScale({2, 2, 2});
    Cup().SetLocalEuler({0, 0, 30});
    room.mover->isScalingEffectUse = false;
    room.Press(Cup().Position());
    room.Seconds(ItemMover::kSquashSeconds);
    EXPECT_EQ(Cup().LocalScale(), rt::Vec3::One());
    EXPECT_TRUE(rt::NearlyEqual(Cup().LocalRotation(), rt::Quat::Identity()));
    EXPECT_TRUE(glow->ActiveSelf());
    EXPECT_TRUE(rt::NearlyEqual(*ItemMover::previousPosition, rt::Vec3{-1, -3.1f, 0}));
    room.Release();
    room.Settle();
    EXPECT_FALSE(glow->ActiveSelf());
}

TEST_F(DragTest, LiftingAnObjectDisablesTheAreasItCarriesUntilItsDropSettles) {
    room.Hold();
    PlacingObjectData* tray = room.MakeArea("TrayArea", Cup().Position(), {0.4f, 0.2f}, {0}, &Cup());
    rt::Node* hidden = room.world.CreateNode("Hidden", &Cup());
    PlacingObjectData* inner = room.MakeArea("HiddenArea", Cup().Position(), {0.4f, 0.2f}, {}, hidden);
    hidden->SetActive(false);
    room.Wake();
    room.Frame();
    // The hidden branch is switched on for one frame, so that its area has lived through an active
    // frame, and is off again before the press.
    hidden->SetActive(true);
    room.Frame();
    hidden->SetActive(false);
    auto* trayCollider = tray->GetNode().GetComponent<rt::Collider>();
    auto* innerCollider = inner->GetNode().GetComponent<rt::Collider>();
    room.Press(Cup().Position());
    EXPECT_FALSE(trayCollider->Enabled());
    EXPECT_FALSE(innerCollider->Enabled()) << "inactive descendants too";
    room.MoveTo({-4, -1.2f, 0});
    room.Release();
    room.Settle();
    EXPECT_TRUE(trayCollider->Enabled());
    EXPECT_FALSE(innerCollider->Enabled()) << "only the active descendants' areas come back";
}

TEST_F(DragTest, AReleaseWithNothingHeldOnlyFreesTheCamera) {
    room.Press({-6, 3, 0});
    *CameraController::stop = true;  // as a prop that owns the touch would
    room.Release();
    room.Seconds(0.1);
    EXPECT_FALSE(*CameraController::stop);
    EXPECT_EQ(ParentName(Cup()), "Room");
}

TEST_F(DragTest, APressRightAfterAnEmptyTapKeepsWhatItLifted) {
    // The tap's release waits 0.05 s before it drops what it held (nothing); a press within that time
    // lifts the cup, and that wait running out must not drop the cup from under the finger.
    room.Press({-6, 3, 0});
    room.Release();
    room.Press(Cup().Position());
    room.Seconds(0.1);
    EXPECT_EQ(ItemMover::selectedItem->Get(), &Cup());
    EXPECT_TRUE(CameraController::cameraLock.IsHeld());
    room.Release();
    room.Settle();
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

/// A character as the characters subsystem will make it, through Interactable's hooks.
class Kid : public Interactable {
    RT_COMPONENT(Kid)

  public:
    std::vector<AudioClipPtr> voices;
    std::vector<std::string> animationNames;
    int unfolded = 0;
    bool HoldsCharacterManager() const override { return true; }
    // The span looks straight into the vector, so a test that changes the voices changes what the
    // next pick-up finds. It must not be kept across such a change.
    std::span<const AudioClipPtr> CharacterVoiceClips() const override { return voices; }
    void SetMyAnimationName(std::shared_ptr<rt::AnimationClip> anim) override {
        // A null clip is noted as an empty name, so a call without a clip still shows up in the
        // list.
        animationNames.push_back(anim ? anim->name : "");
    }
    void RefreshPictureForDrag() override { ++unfolded; }
};

class CharacterDragTest : public PlayroomTest {
  protected:
    CharacterDragTest()
        : room([this](Playroom& r) {
              rt::Node* n = r.world.CreateNode("Kid", r.room);
              n->SetPosition({-6, -2, 0});
              n->SetTag("Character");
              r.AddSprite(n, 1, 2, 4);
              n->AddComponent<rt::BoxCollider>()->SetSize({1, 2});
              auto* animator = n->AddComponent<rt::Animator>();
              // Stand comes first on purpose: the pick-up is expected to take the first clip, and
              // Wave is there to be passed over.
              for (const char* name : {"Stand", "Wave"}) {
                  auto clip = std::make_shared<rt::AnimationClip>();
                  clip->name = name;
                  clip->length = 1;
                  animator->clips.push_back(clip);
              }
              kid = n->AddComponent<Kid>();
              // The fourth voice is there to prove that the choice stops at three.
              for (const char* v : {"voice_1.wav", "voice_2.wav", "voice_3.wav", "voice_4.wav"})
                  kid->voices.push_back(Playroom::Clip(v));
              kid->tappingSound = Playroom::Clip("kid_tap.wav");
          }) {}
    // Declared before the room because the room's constructor runs the function that sets it.
    // Declared after, its null initialiser would run later and wipe the pointer.
    Kid* kid = nullptr;
    Playroom room;
};

TEST_F(CharacterDragTest, ALiftedCharacterSpeaksOneOfItsFirstThreeVoices) {
    // The fixture seeds the random generator, so the same voices come up in each run. Every round
    // settles before the next press, which the drag lock would otherwise refuse, and presses
    // wherever the last drop left the character.
    for (int i = 0; i < 30; ++i) {
        room.Press(kid->GetNode().Position());
        room.Release();
        room.Settle();
    }
    const int first3 = room.Plays("voice_1.wav") + room.Plays("voice_2.wav") + room.Plays("voice_3.wav");
    // The sum equals the number of lifts, so each lift played one of the three voices and none was
    // silent.
    EXPECT_EQ(first3, 30);
    EXPECT_GT(room.Plays("voice_1.wav"), 0);
    EXPECT_GT(room.Plays("voice_2.wav"), 0);
    EXPECT_GT(room.Plays("voice_3.wav"), 0);
    EXPECT_EQ(room.Plays("voice_4.wav"), 0);
    EXPECT_EQ(room.Plays("kid_tap.wav"), 0) << "a character speaks instead of tapping";
}

TEST_F(CharacterDragTest, ThePickUpHandsTheCharacterItsFirstAnimationAndLetsItUnfold) {
    room.Press(kid->GetNode().Position());
    EXPECT_EQ(kid->animationNames, std::vector<std::string>{"Stand"});
    EXPECT_EQ(kid->unfolded, 1);
    EXPECT_EQ(kid->GetNode().GetComponent<rt::Animator>()->CurrentState(), "Stand");
}

TEST_F(CharacterDragTest, ACharacterWithoutVoicesIsLiftedSilentlyWithAWarning) {
    kid->voices.clear();
    room.Audio().ClearEvents();
    room.Press(kid->GetNode().Position());
    EXPECT_EQ(ItemMover::selectedItem->Get(), &kid->GetNode());
    EXPECT_TRUE(room.Audio().Lines().empty());
    // The whole list is compared, so the room's building and the pick-up together may log this one
    // warning and no other.
    EXPECT_EQ(log.Texts(rt::LogLevel::Warning),
              std::vector<std::string>{"Kid on 'Room/Kid': a character without voices is lifted silently"});
}

}  // namespace
}  // namespace game::test
