// A room's arrangement, captured from one visit to the playroom and put back into a fresh copy of it:
// things on points, in an open area and on the floor, a tray carried with a cup on it, a fridge that
// hides its shelf while shut, a cupboard left open; things in the finger or on their way, and a landing
// while another thing is carried; saves that are refused whole; a room that changed since it was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../props/house.hpp"
#include "game/saves/room_arrangement.hpp"
#include "game/saves/room_keys.hpp"
#include "game/saves/saves_registration.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

namespace game::test {
namespace {

constexpr const char* kRoom = "Playroom";

// One visit: the playroom with the house's fridge and cupboard and a tray, its names and its kept
// components taken as it starts (as the game takes them when a room has loaded).
struct Visit {
    explicit Visit(const std::function<void(Playroom&, Visit&)>& extra = {}) {
        room = std::make_unique<Playroom>([&](Playroom& r) {
            fridge = MakeFridge(r);
            fridge.locker->isToHideAlsoWhenClosed = true;
            cupboard = MakeCupboard(r);
            tray = r.MakeItem("Tray", {6, -3.1f, 0}, 1.2f, 0.2f, 5, r.room);
            tray->isAlreadyOnGround = true;
            trayArea = r.MakeArea("TrayTop", {6, -2.9f, 0}, {1.2f, 0.4f}, {0}, &tray->GetNode());
            tray->arrayOfAreasToCollideWith = {AreaOf(r.tableArea)};
            r.cup->arrayOfAreasToCollideWith.push_back(AreaOf(trayArea));
            r.ball->arrayOfAreasToCollideWith.push_back(AreaOf(r.plateArea));
            if (extra) extra(r, *this);
        });
        keys.Build(room->world);
        arrangement.Build(keys);
    }
    Playroom& R() { return *room; }
    rt::Json Capture() { return arrangement.Capture(kRoom, keys); }
    RoomArrangement::Result Apply(const rt::Json& doc) { return arrangement.Apply(doc, kRoom, keys); }

    std::unique_ptr<Playroom> room;
    Fridge fridge;
    Cupboard cupboard;
    Interactable* tray = nullptr;
    PlacingObjectData* trayArea = nullptr;
    RoomKeys keys;
    RoomArrangement arrangement;
};

// What a child sees of the room: for every thing its parent, world place, flags and whether it is
// shown, each locker's state, and every picture in the order it is drawn (which takes in the layers,
// the orders and which of two equal pictures lies on top).
std::vector<std::string> Seen(Playroom& r) {
    std::vector<std::string> out;
    std::vector<const rt::Drawable*> drawn;
    for (const auto& root : r.world.SceneRoots()) {
        for (Interactable* it : root->GetComponentsInChildren<Interactable>(true)) {
            const rt::Node& n = it->GetNode();
            const rt::Vec3 p = n.Position();
            char line[256];
            std::snprintf(line, sizeof line, "%s under %s (child %d) at %.3f %.3f %s%s%s", n.Path().c_str(),
                          n.Parent() ? n.Parent()->Path().c_str() : "-", n.SiblingIndex(), p.x, p.y,
                          n.ActiveInHierarchy() ? "shown" : "hidden", it->isAllowToDrag ? " free" : " locked",
                          it->ChildOfPAO ? " placed" : "");
            out.push_back(line);
        }
        for (LockerObject* l : root->GetComponentsInChildren<LockerObject>(true))
            out.push_back(l->GetNode().Path() + (l->CurrentState() == lockerState::open ? " open" : " shut") +
                          " at " + std::to_string(static_cast<int>(std::lround(l->GetNode().Euler().y))));
        for (rt::Drawable* d : root->GetComponentsInChildren<rt::Drawable>(false)) drawn.push_back(d);
    }
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const rt::Drawable* a, const rt::Drawable* b) { return rt::DrawOrderOf(*a) < rt::DrawOrderOf(*b); });
    std::string order = "drawn:";
    for (const rt::Drawable* d : drawn) order += " " + d->GetNode().Name();
    out.push_back(order);
    return out;
}

class ArrangementTest : public HouseTest {
  protected:
    ArrangementTest() { RegisterSavesComponents(); }
    /// Between two visits the class-wide statics go back as a scene change leaves them.
    static void NextVisit() { rt::StaticsRegistry::ResetAll(); }
};

// ---- Everything comes back.

TEST_F(ArrangementTest, EveryThingComesBackWhereTheChildLeftItAndAResetStillKnowsTheStart) {
    rt::Json doc;
    std::vector<std::string> left;
    {
        Visit a;
        Playroom& r = a.R();
        DragItem(r, r.cup, {6, -2.85f, 0});  // onto the tray
        // The tray, cup and all, onto the table: taken at its end, clear of the cup.
        r.Seconds(0.1);
        r.Drag({6.5f, -3.1f, 0}, {-3.5f, -1.0f, 0});
        DragItem(r, r.ball, {2, -1.0f, 0});  // into the plate, an area without points
        Tap(r, Fridge::kClosedDoor);
        r.Seconds(0.3);
        DragItem(r, a.fridge.milk, {-5, -1.0f, 0});  // out of the fridge onto the table
        Tap(r, Fridge::kOpenDoor);                   // shut on the cheese
        Tap(r, Cupboard::kClosedDoor);               // left open
        r.Seconds(1.2);
        ASSERT_EQ(a.tray->GetNode().Parent()->Parent(), &r.tableArea->GetNode());
        ASSERT_EQ(r.cup->GetNode().Parent()->Parent(), &a.trayArea->GetNode());
        left = Seen(r);
        doc = a.Capture();
    }
    NextVisit();
    Visit b;
    ASSERT_NE(Seen(b.R()), left) << "a fresh room starts as its scene lays it out";
    const RoomArrangement::Result result = b.Apply(doc);
    EXPECT_EQ(result.fault, "");
    EXPECT_TRUE(result.missing.empty());
    EXPECT_EQ(Seen(b.R()), left);

    // The milk had not started when it was put on the table (the shut fridge hid it): its reset still
    // takes it back onto the fridge's shelf, where the scene has it.
    b.fridge.milk->ResetMe();
    EXPECT_EQ(b.fridge.milk->GetNode().Parent(), b.fridge.shelf->GetNode().Child(0));
    b.R().Frames(2);
    EXPECT_FALSE(b.fridge.milk->GetNode().ActiveInHierarchy()) << "back inside the shut fridge";
}

TEST_F(ArrangementTest, AThingInTheFingerIsKeptWhereItLastStoodAndOneFallingWhereItLands) {
    Visit a;
    Playroom& r = a.R();
    const rt::Json start = a.Capture();
    const rt::Vec3 ballAt = r.ball->GetNode().Position();
    r.Seconds(0.1);
    r.Press(ballAt);
    r.MoveTo({-2, 3.5f, 0}, 4);
    ASSERT_TRUE(a.arrangement.AnyInMotion());
    EXPECT_EQ(a.Capture(), start) << "carried, the ball is still where it was lifted from";

    r.Release();
    r.Seconds(0.1);  // the drop has begun: the ball falls towards the floor
    ASSERT_TRUE(rt::Tween::IsSettling(r.ball->GetNode()));
    a.arrangement.Settle();
    EXPECT_FALSE(a.arrangement.AnyInMotion());
    EXPECT_FALSE(*ItemMover::stop) << "a settled drop frees the drag lock as a landing does";
    const rt::Json landed = a.Capture();

    // The same drop played out to its end lands the ball on the same spot.
    NextVisit();
    Visit b;
    Playroom& q = b.R();
    q.Seconds(0.1);
    q.Drag(ballAt, {-2, 3.5f, 0});
    EXPECT_EQ(b.Capture(), landed);
}

// ---- What a save after the load compares with.

TEST_F(ArrangementTest, APutBackRoomSaysWhatItsCaptureSaysAndASaveFindsOnlyWhatMovedSince) {
    rt::Json doc;
    {
        Visit a;
        DragItem(a.R(), a.R().cup, {6, -2.85f, 0});  // onto the tray
        DragItem(a.R(), a.R().ball, {2, -1.0f, 0});
        Tap(a.R(), Cupboard::kClosedDoor);
        a.R().Seconds(1.2);
        doc = a.Capture();
    }
    NextVisit();
    Visit b;
    ASSERT_EQ(b.Apply(doc).fault, "");
    // Taken over from the save or captured where the room differs from it, but never behind the room.
    EXPECT_EQ(b.arrangement.Document(kRoom), b.Capture());
    EXPECT_FALSE(b.arrangement.Refresh(b.keys)) << "nothing moved since it was put back";

    DragItem(b.R(), b.R().ball, {-4, -1.0f, 0});  // from the plate onto the table
    b.R().Seconds(1.2);
    EXPECT_TRUE(b.arrangement.Refresh(b.keys));
    const rt::Json afterDrop = b.arrangement.Document(kRoom);
    EXPECT_EQ(afterDrop, b.Capture());
    EXPECT_NE(afterDrop, doc);
    EXPECT_FALSE(b.arrangement.Refresh(b.keys)) << "the drop is said once";
}

// ---- A landing while another thing is carried.

// The child lets one thing go above the floor and, while it falls, puts a finger on another, which is
// lifted the moment the first has landed and is then carried. A capture then keeps the landing, and
// writes the carried thing and what its lift shifted (the place it stood in, with everything there,
// and what it carries) as they last stood still: every other thing as in the room where nothing was
// lifted after the landing.
struct CarriedCase {
    const char* name;
    std::function<void(Playroom&, Visit&)> build;  // more of the room, made with it
    std::function<void(Visit&)> arrange;           // how the room stands first
    std::function<Interactable*(Visit&)> letGo;  // let go high above the floor: it falls
    std::function<Interactable*(Visit&)> lifted;
    rt::Vec3 grip;                     // where on the lifted thing the finger takes it, from its position
    std::vector<std::string> shifted;  // the things (and what is under them) kept as they last stood
};
void PrintTo(const CarriedCase& c, std::ostream* os) {
    *os << c.name;
}

class LandingWhileCarried : public ArrangementTest, public ::testing::WithParamInterface<CarriedCase> {
  protected:
    static constexpr rt::Vec3 kAboveTheFloor{-1.5f, 3, 0};
    static void LetGo(Playroom& r, Interactable* item) {
        r.Seconds(0.1);
        r.Press(item->GetNode().Position());
        r.MoveTo(kAboveTheFloor, 4);
        r.Release();
        r.Seconds(0.1);  // past the release's wait: the fall has begun
        ASSERT_TRUE(rt::Tween::IsSettling(item->GetNode()));
    }
    /// Each state of a capture by its thing's name and kind.
    static std::map<std::string, rt::Json> States(const rt::Json& doc) {
        std::map<std::string, rt::Json> out;
        for (const rt::Json& t : doc["things"]) out[t["path"].get<std::string>() + " " + t["kind"].get<std::string>()] = t;
        return out;
    }
};

TEST_P(LandingWhileCarried, KeepsTheLandingAndWhatTheLiftShiftedAsItLastStood) {
    const CarriedCase& c = GetParam();
    rt::Json landed;
    {
        Visit a(c.build);
        c.arrange(a);
        LetGo(a.R(), c.letGo(a));
        a.R().Settle();
        landed = a.Capture();
    }
    NextVisit();
    Visit b(c.build);
    Playroom& r = b.R();
    c.arrange(b);
    const rt::Json before = b.Capture();  // the room at rest, as it is saved before the drop
    Interactable* first = c.letGo(b);
    Interactable* second = c.lifted(b);
    LetGo(r, first);
    r.Press(second->GetNode().Position() + c.grip);  // waits for the falling one to land
    r.Seconds(0.6);
    r.MoveTo({3, 3, 0}, 4);
    ASSERT_FALSE(rt::Tween::IsSettling(first->GetNode()));
    ASSERT_EQ(ItemMover::selectedItem->Get(), &second->GetNode());

    const auto was = States(before), after = States(landed), now = States(b.Capture());
    ASSERT_EQ(now.size(), after.size());
    int kept = 0;
    for (const auto& [name, state] : now) {
        const bool shifted = std::any_of(c.shifted.begin(), c.shifted.end(), [&](const std::string& s) {
            return name.rfind(s + " ", 0) == 0 || name.rfind(s + "/", 0) == 0;
        });
        kept += shifted;
        EXPECT_EQ(state, (shifted ? was : after).at(name)) << name << (shifted ? " as it last stood" : " as it is");
    }
    EXPECT_GT(kept, 1) << "the lifted thing and what it shifted";
    const std::string landing = std::string(*b.keys.KeyOf(&first->GetNode())) + " Interactable";
    EXPECT_NE(now.at(landing), was.at(landing)) << "the landing is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, LandingWhileCarried,
    ::testing::Values(
        // The fridge's door and its shelf's other things.
        CarriedCase{"MilkOutOfTheFridge", {},
                    [](Visit& v) {
                        Tap(v.R(), Fridge::kClosedDoor);
                        v.R().Seconds(0.3);
                    },
                    [](Visit& v) { return v.R().ball; }, [](Visit& v) { return v.fridge.milk; }, {},
                    {"Room/Fridge"}},
        // The tray, whose animator shows whether its top holds something: the cup's leaving sets it back.
        CarriedCase{"CupOffATrayThatShowsItHoldsIt",
                    [](Playroom&, Visit& v) {
                        auto* animator = v.tray->GetNode().AddComponent<rt::Animator>();
                        animator->clips = {Playroom::Animation("Empty"), Playroom::Animation("Full")};
                        v.trayArea->UseAnimattorOfParent = true;
                        v.trayArea->MyParent = animator;
                        v.trayArea->clipToPlay = animator->clips[1];
                    },
                    [](Visit& v) {
                        DragItem(v.R(), v.R().cup, {6, -2.85f, 0});
                        Tap(v.R(), Fridge::kClosedDoor);
                        v.R().Seconds(0.3);
                        ASSERT_EQ(v.tray->GetNode().GetComponent<rt::Animator>()->CurrentState(), "Full");
                    },
                    [](Visit& v) { return v.fridge.milk; }, [](Visit& v) { return v.R().cup; }, {},
                    {"Room/Cup", "Room/Tray"}},
        // The cup the tray carries is drawn in the finger's layer; the ball stays on the table.
        CarriedCase{"TrayWithItsCupOffTheTable", {},
                    [](Visit& v) {
                        DragItem(v.R(), v.R().cup, {6, -2.85f, 0});
                        v.R().Seconds(0.1);
                        v.R().Drag({6.5f, -3.1f, 0}, {-3.5f, -1.0f, 0});
                        DragItem(v.R(), v.R().ball, {-5, -1.0f, 0});
                        Tap(v.R(), Fridge::kClosedDoor);
                        v.R().Seconds(0.3);
                    },
                    [](Visit& v) { return v.fridge.milk; }, [](Visit& v) { return v.tray; }, {0.45f, 0, 0},
                    {"Room/Tray", "Room/Cup", "Room/Table", "Room/Ball"}},
        // The cup left in the plate would move up to the ball's place among the plate's things.
        CarriedCase{"BallOutOfThePlateBesideTheCup", {},
                    [](Visit& v) {
                        DragItem(v.R(), v.R().ball, {1.6f, -1.0f, 0});
                        DragItem(v.R(), v.R().cup, {2.5f, -1.0f, 0});
                        Tap(v.R(), Fridge::kClosedDoor);
                        v.R().Seconds(0.3);
                    },
                    [](Visit& v) { return v.fridge.milk; }, [](Visit& v) { return v.R().ball; }, {},
                    {"Room/Ball", "Room/Cup", "Room/Plate"}}),
    [](const ::testing::TestParamInfo<CarriedCase>& i) { return std::string(i.param.name); });

// ---- Saves that cannot be used change nothing.

struct Refused {
    const char* name;
    std::function<void(rt::Json&)> spoil;
    const char* fault;  // the start of the reason given
};
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class RefusedSave : public ArrangementTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedSave, IsRefusedWholeAndTheRoomStaysAsItsSceneLaysItOut) {
    rt::Json doc;
    {
        Visit a;
        DragItem(a.R(), a.R().cup, {-4, -1.0f, 0});
        doc = a.Capture();
    }
    GetParam().spoil(doc);
    NextVisit();
    Visit b;
    const std::vector<std::string> fresh = Seen(b.R());
    const RoomArrangement::Result result = b.Apply(doc);
    EXPECT_EQ(result.fault.rfind(GetParam().fault, 0), 0u) << result.fault;
    EXPECT_EQ(result.restored, 0);
    EXPECT_EQ(Seen(b.R()), fresh);
}

// Every spoilt state comes after the cup's in the file, so a save read as it goes would have moved the
// cup already.
INSTANTIATE_TEST_SUITE_P(
    Saves, RefusedSave,
    ::testing::Values(
        Refused{"NotAnObject", [](rt::Json& d) { d = rt::Json::array({1, 2}); }, "it is not a saved room"},
        Refused{"ForeignFormat", [](rt::Json& d) { d["format"] = "somebody-else"; }, "it is not a saved room"},
        Refused{"NewerVersion", [](rt::Json& d) { d["version"] = RoomArrangement::kVersion + 1; },
                "it was written by a newer game"},
        Refused{"NoVersion", [](rt::Json& d) { d.erase("version"); }, "its version is not"},
        Refused{"AnotherRoom", [](rt::Json& d) { d["scene"] = "Garden"; }, "it is the save of another room"},
        Refused{"NoThings", [](rt::Json& d) { d["things"] = "lots"; }, "it has no list of things"},
        Refused{"ThingWithoutPath", [](rt::Json& d) { d["things"].back().erase("path"); }, "thing "},
        Refused{"StateNotAnObject", [](rt::Json& d) { d["things"].back()["state"] = 3; }, "thing "},
        Refused{"PositionNotNumbers",
                [](rt::Json& d) {
                    for (rt::Json& t : d["things"])
                        if (t["path"] == "Room/Tray") t["state"]["position"] = "here";
                },
                "Interactable on 'Room/Tray': 'position' is not three numbers"},
        Refused{"LockerStateNotABool",
                [](rt::Json& d) {
                    for (rt::Json& t : d["things"])
                        if (t["kind"] == "LockerObject") t["state"]["open"] = "yes";
                },
                "LockerObject on 'Room/Fridge': 'open' is not true or false"},
        Refused{"RotationOutOfRange",
                [](rt::Json& d) {
                    for (rt::Json& t : d["things"])
                        if (t["path"] == "Room/Ball") t["state"]["rotation"] = {5, 0, 0, 0};
                },
                "Interactable on 'Room/Ball': 'rotation' is not a rotation"}),
    [](const ::testing::TestParamInfo<Refused>& i) { return std::string(i.param.name); });

// ---- A room that changed in an update.

TEST_F(ArrangementTest, ASaveOfARoomThatChangedPutsBackTheRestAndNamesWhatIsGone) {
    rt::Json doc;
    {
        Visit a;
        DragItem(a.R(), a.R().cup, {-4, -1.0f, 0});
        DragItem(a.R(), a.R().ball, {2, -1.0f, 0});
        doc = a.Capture();
    }
    NextVisit();
    // The update renamed the ball (so the save's ball is gone) and brought a teapot.
    Interactable* teapot = nullptr;
    Visit b([&](Playroom& r, Visit&) {
        r.ball->GetNode().SetName("BeachBall");
        teapot = r.MakeItem("Teapot", {-6, -3.1f, 0}, 0.6f, 0.6f, 5, r.room);
        teapot->isAlreadyOnGround = true;
    });
    const rt::Vec3 teapotAt = teapot->GetNode().Position();
    const rt::Vec3 beachBallAt = b.R().ball->GetNode().Position();
    const RoomArrangement::Result result = b.Apply(doc);
    EXPECT_EQ(result.fault, "");
    EXPECT_EQ(result.missing, std::vector<std::string>{"Room/Ball"});
    EXPECT_EQ(b.R().cup->GetNode().Parent()->Parent(), &b.R().tableArea->GetNode()) << "the rest is put back";
    EXPECT_EQ(teapot->GetNode().Position(), teapotAt) << "a new thing stands where its scene puts it";
    EXPECT_EQ(b.R().ball->GetNode().Position(), beachBallAt);
}

TEST_F(ArrangementTest, AThingSavedOnAPlaceTheRoomNoLongerHasStaysAtItsStart) {
    rt::Json doc;
    {
        Visit a;
        DragItem(a.R(), a.R().cup, {-4, -1.0f, 0});
        doc = a.Capture();
    }
    NextVisit();
    Visit b([](Playroom& r, Visit&) { r.table->SetName("Desk"); });
    const rt::Vec3 cupAt = b.R().cup->GetNode().Position();
    const RoomArrangement::Result result = b.Apply(doc);
    ASSERT_FALSE(result.missing.empty());
    EXPECT_EQ(result.missing.front().rfind("Room/Table", 0), 0u) << result.missing.front();
    EXPECT_EQ(b.R().cup->GetNode().Position(), cupAt);
    EXPECT_EQ(b.R().cup->GetNode().Parent(), b.R().room);
}

// ---- Names.

TEST(RoomKeys, NamesThingsByWhereTheSceneHasThemAndTellsNamesakesApart) {
    rt::World world;
    rt::Node* shelf = world.CreateNode("Shelf");
    rt::Node* first = world.CreateNode("Cup", shelf);
    rt::Node* other = world.CreateNode("Plate", shelf);
    rt::Node* second = world.CreateNode("Cup", shelf);
    rt::Node* inSecond = world.CreateNode("Spoon", second);
    // A long level: a drawer of spoons with a fork among them, under the second cup.
    rt::Node* drawer = world.CreateNode("Drawer", second);
    std::vector<rt::Node*> spoons;
    for (int i = 0; i < 30; ++i) spoons.push_back(world.CreateNode(i == 10 ? "Fork" : "Spoon", drawer));
    RoomKeys keys;
    keys.Build(world);
    EXPECT_EQ(*keys.KeyOf(first), "Shelf/Cup");
    EXPECT_EQ(*keys.KeyOf(other), "Shelf/Plate");
    EXPECT_EQ(*keys.KeyOf(second), "Shelf/Cup#2");
    EXPECT_EQ(*keys.KeyOf(inSecond), "Shelf/Cup#2/Spoon");
    EXPECT_EQ(*keys.KeyOf(spoons[0]), "Shelf/Cup#2/Drawer/Spoon");
    EXPECT_EQ(*keys.KeyOf(spoons[10]), "Shelf/Cup#2/Drawer/Fork");
    EXPECT_EQ(*keys.KeyOf(spoons[11]), "Shelf/Cup#2/Drawer/Spoon#11");
    EXPECT_EQ(*keys.KeyOf(spoons[29]), "Shelf/Cup#2/Drawer/Spoon#29");
    EXPECT_EQ(keys.NodeOf("Shelf/Cup#2/Drawer/Spoon#29"), spoons[29]);
    EXPECT_EQ(keys.NodeOf("Shelf/Cup#2/Drawer/Spoon#31"), nullptr);
    EXPECT_EQ(keys.NodeOf("Shelf/Bowl"), nullptr);
    // Carried elsewhere, a thing keeps its name; one made later has none.
    second->SetParent(nullptr);
    EXPECT_EQ(keys.NodeOf("Shelf/Cup#2"), second);
    EXPECT_FALSE(keys.KeyOf(world.CreateNode("Cup", shelf)).has_value());
}

}  // namespace
}  // namespace game::test
