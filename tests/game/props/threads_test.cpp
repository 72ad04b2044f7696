// Tied objects: balloons on strings tied to the playroom's table. Let go, a balloon snaps into a place
// it may go or slides home; its string always runs from the anchor to the balloon.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "../core/playroom.hpp"
#include "game/props/attacher_objects.hpp"
#include "game/props/thread_handler.hpp"
#include "game/props/thread_renderer.hpp"
#include "game/props/props_registration.hpp"
#include "game/core/item_mover.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/line_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// Every object of the scene, shown or hidden.
int ObjectCount(const rt::World& world) {
    int n = 0;
    std::function<void(const rt::Node&)> visit = [&](const rt::Node& node) {
        ++n;
        for (size_t i = 0; i < node.ChildCount(); ++i) visit(*node.Child(i));
    };
    for (const auto& root : world.SceneRoots()) visit(*root);
    return n;
}

// The balloon floats at (0, 1) above the table's anchor at (-4, -1.25); its knot is 0.7 below its
// middle. It may go onto the table's points (at y -1.25) and nowhere else. The string's template has
// `points` points, the first and the last named A and B.
class ThreadsTest : public PlayroomTest {
  protected:
    ThreadsTest() { RegisterPropsComponents(); }
    void Build(int points = 2, const std::function<void(Playroom&)>& more = {}) {
        room.emplace([&, points](Playroom& r) {
            anchor = r.world.CreateNode("Anchor", r.table);
            anchor->SetPosition({-4, -1.25f, 0});
            rt::Node* prefab = r.world.CreateNode("StringTemplate", r.room);
            prefab->SetTag("Thread");
            prefab->AddComponent<rt::LineRenderer>();
            auto* tr = prefab->AddComponent<ThreadRenderer>();
            for (int i = 0; i < points; ++i) {
                rt::Node* p = r.world.CreateNode(i == 0 ? "A" : i == points - 1 ? "B" : "M" + std::to_string(i), prefab);
                p->SetLocalPosition({static_cast<float>(i), 5, 0});
                tr->arrayOfThreadPoints.emplace_back(p);
            }
            prefab->SetActive(false);

            rt::Node* n = r.world.CreateNode("Balloon", r.room);
            n->SetPosition(kHome);
            r.AddSprite(n, 1, 1.4f, 8);
            n->AddComponent<rt::BoxCollider>()->SetSize({1, 1.4f});
            knot = r.world.CreateNode("Knot", n);
            knot->SetLocalPosition({0, -0.7f, 0});
            balloon = n->AddComponent<AttacherObjects>();
            balloon->startingStaticPoint = anchor;
            balloon->endingMovingPoint = knot;
            balloon->ThreadPrefab = prefab;
            balloon->threadColor = rt::Color{1, 0, 0, 0.3f};
            balloon->threadWidth = 0.06f;
            balloon->arrayOfAreasToCollideWith = {r.tableArea->GetNode().GetComponent<rt::Collider>()};
            balloon->tappingSound = Playroom::Clip("squeak.wav");
            if (more) more(r);
        });
    }
    const rt::LineRenderer* Line() const { return balloon->Thread()->GetComponent<rt::LineRenderer>(); }
    /// The string runs from the anchor to the knot, as drawn this frame.
    ::testing::AssertionResult Attached() const {
        const rt::LineRenderer* line = Line();
        const size_t n = line->PositionCount();
        if (n < 2) return ::testing::AssertionFailure() << "the line has " << n << " points";
        if (!rt::NearlyEqual(line->WorldPoint(0), anchor->Position(), 1e-3f))
            return ::testing::AssertionFailure() << "the string's first point left the anchor";
        if (!rt::NearlyEqual(line->WorldPoint(n - 1), knot->Position(), 1e-3f))
            return ::testing::AssertionFailure() << "the string's last point is not on the knot";
        return ::testing::AssertionSuccess();
    }
    static constexpr rt::Vec3 kHome{0, 1, 0};
    std::optional<Playroom> room;
    rt::Node* anchor = nullptr;
    rt::Node* knot = nullptr;
    AttacherObjects* balloon = nullptr;
};

TEST_F(ThreadsTest, DraggedAcrossTheRoomTheStringStaysTiedAndLetGoOverNothingItSlidesHome) {
    Build();
    Playroom& r = *room;
    r.Frame();
    EXPECT_TRUE(Attached());
    r.Press(kHome);
    ASSERT_EQ(ItemMover::selectedItem->Get(), &balloon->GetNode());
    for (rt::Vec3 to : {rt::Vec3{4, 2, 0}, rt::Vec3{7, -2, 0}, rt::Vec3{-6, 3, 0}}) {
        r.MoveTo(to, 5);
        EXPECT_TRUE(Attached()) << "while carried to " << to.x << ", " << to.y;
    }
    r.Release();
    r.Seconds(0.05);
    EXPECT_FALSE(*ItemMover::stop) << "the drag lock is free at once";
    EXPECT_TRUE(balloon->IsSlidingHome());
    r.Frames(3);
    EXPECT_TRUE(Attached()) << "and while it slides";
    r.Seconds(0.3);
    EXPECT_EQ(balloon->GetNode().Parent(), r.room);
    EXPECT_TRUE(rt::NearlyEqual(balloon->GetNode().LocalPosition(), balloon->initialPosition, 1e-4f));
    EXPECT_TRUE(Attached());
    EXPECT_EQ(r.Plays("squeak.wav"), 1);
}

TEST_F(ThreadsTest, LetGoOverAPlaceItMayGoItSnapsToTheNearestFreePointButAFloorLineIsPassedOver) {
    Build();
    Playroom& r = *room;
    r.Drag(kHome, {-3.2f, -1.25f, 0});  // onto the table, nearest its last point
    EXPECT_EQ(ParentName(balloon->GetNode()), "TableArea_P2");
    EXPECT_TRUE(rt::NearlyEqual(balloon->GetNode().Position(), rt::Vec3{-3, -1.25f, 0}, 1e-3f));
    EXPECT_EQ(r.Plays("table_place.wav"), 1);
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_TRUE(Attached());
    EXPECT_TRUE(log.Contains("Object is dragged inside an area"));

    r.Seconds(0.1);
    r.Drag({-3, -1.25f, 0}, {6, -3.5f, 0});  // onto the floor line: not a place for it
    r.Settle();
    EXPECT_EQ(balloon->GetNode().Parent(), r.room) << "back home, not on the floor";
    EXPECT_TRUE(rt::NearlyEqual(balloon->GetNode().Position(), kHome, 1e-3f));
}

TEST_F(ThreadsTest, TheStringIsOpaqueInItsColourAsWideAsAskedAndOnlyItsEndsArePlaced) {
    Build(5);
    room->Frame();
    const rt::LineRenderer* line = Line();
    ASSERT_EQ(line->PositionCount(), 5u);
    const rt::Color c = line->ColorAt(0.5f);
    EXPECT_EQ(c, (rt::Color{1, 0, 0, 1})) << "the colour's own alpha (0.3) is not used";
    EXPECT_EQ(line->startWidth, 0.06f);
    EXPECT_EQ(line->endWidth, 0.06f);
    EXPECT_TRUE(Attached());
    const rt::Node* thread = balloon->Thread();
    for (size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(rt::NearlyEqual(line->WorldPoint(i), thread->Position() + rt::Vec3{static_cast<float>(i), 5, 0}, 1e-4f))
            << "middle point " << i << " is the template's own";
}

// Hidden and shown again (a curtain, a locker), the balloon keeps its one string: nothing piles up.
TEST_F(ThreadsTest, AHundredTimesSwitchedOffAndOnLeavesExactlyOneStringAndNoMoreObjects) {
    Build();
    Playroom& r = *room;
    r.Frame();
    const int objects = ObjectCount(r.world);
    rt::Node* thread = balloon->Thread();
    for (int i = 0; i < 100; ++i) {
        balloon->GetNode().SetActive(false);
        r.Frame();
        EXPECT_FALSE(thread->ActiveSelf()) << "hidden with its balloon";
        balloon->GetNode().SetActive(true);
        r.Frame();
    }
    EXPECT_EQ(ObjectCount(r.world), objects);
    EXPECT_EQ(balloon->Thread(), thread);
    EXPECT_TRUE(thread->ActiveSelf());
    EXPECT_EQ(r.world.FindAllWithTag("Thread").size(), 1u) << "one line in the scene";
    EXPECT_TRUE(Attached());
    r.world.Destroy(&balloon->GetNode());
    r.Frame();
    EXPECT_TRUE(r.world.FindAllWithTag("Thread").empty()) << "and it goes with its balloon";
}

// A copy of a balloon (a template made into many) ties a string of its own; the original keeps its.
TEST_F(ThreadsTest, ACopiedBalloonTiesAStringOfItsOwn) {
    Build();
    Playroom& r = *room;
    r.Frame();
    rt::Node* thread = balloon->Thread();
    rt::Node* copy = r.world.Instantiate(balloon->GetNode(), r.room);
    r.Frame();
    const auto* other = copy->GetComponent<AttacherObjects>();
    ASSERT_NE(other->Thread(), nullptr);
    EXPECT_NE(other->Thread(), thread);
    EXPECT_EQ(balloon->Thread(), thread);
    EXPECT_EQ(r.world.FindAllWithTag("Thread").size(), 2u);
    copy->SetActive(false);
    EXPECT_TRUE(thread->ActiveSelf()) << "hiding the copy leaves the original's string alone";
    EXPECT_FALSE(other->Thread()->ActiveSelf());
}

TEST_F(ThreadsTest, AStringTemplateWithoutPointsDrawsNothingAndSaysSoOnce) {
    Build(0);
    Playroom& r = *room;
    r.Frames(3);
    balloon->GetNode().SetActive(false);
    balloon->GetNode().SetActive(true);
    r.Drag(kHome, {5, 2, 0});
    r.Settle();
    EXPECT_EQ(Line()->PositionCount(), 0u);
    EXPECT_EQ(log.Count("ThreadRenderer on 'StringTemplate': a thread without points draws nothing"), 1);
}

// The slide home does not fight the finger: a press during it stops it, and the balloon follows.
TEST_F(ThreadsTest, APressDuringTheSlideHomeStopsItAndTheBalloonFollowsTheFinger) {
    Build();
    Playroom& r = *room;
    r.Press(kHome);
    r.MoveTo({6, 2, 0}, 4);
    r.Release();
    r.Seconds(0.05);
    ASSERT_TRUE(balloon->IsSlidingHome());
    r.Frames(3);
    const rt::Vec3 caught = balloon->GetNode().Position();
    r.Press(caught);
    ASSERT_EQ(ItemMover::selectedItem->Get(), &balloon->GetNode());
    EXPECT_FALSE(balloon->IsSlidingHome());
    r.MoveTo({-6, -2, 0}, 10);
    r.Frames(10);
    EXPECT_TRUE(rt::NearlyEqual(balloon->GetNode().Position(), rt::Vec3{-6, -2, 0}, 1e-3f))
        << "under the finger, not pulled towards home";
    r.Release();
    r.Settle();
    EXPECT_TRUE(rt::NearlyEqual(balloon->GetNode().Position(), kHome, 1e-3f));
}

TEST_F(ThreadsTest, APressOnAThreadHandlerBringsEveryStringToTheFront) {
    ThreadHandler* handler = nullptr;
    Build(2, [&](Playroom& r) {
        rt::Node* n = r.world.CreateNode("Bell", r.room);
        n->SetPosition({6, 2, 0});
        n->AddComponent<rt::BoxCollider>()->SetSize({1, 1});
        handler = n->AddComponent<ThreadHandler>();
    });
    room->Frame();
    EXPECT_EQ(Line()->sortingLayerName, "Default");
    room->Press({6, 2, 0});
    room->Release();
    EXPECT_EQ(Line()->sortingLayerName, "Drag_Layer");
    EXPECT_NE(handler, nullptr);
}

}  // namespace
}  // namespace game::test
