// Per-collider pointer notifications: press to the front-most collider under a new press, drag to the
// same one every frame while held, release when lifted, wherever the pointer is then.
#include "runtime/core/log.hpp"
#include "physics_fixture.hpp"

namespace rt::testing {
namespace {

// Test component that writes each pointer message it receives into a shared list as the object's
// name and a word, such as "Front down". The tests compare that list with the expected sequence,
// so both the receiver and the order of delivery are checked.
class PressJournal : public Component {
    RT_COMPONENT(PressJournal)
public:
    // Not owned. It must be set before the first pointer message arrives, because Note uses it
    // without a null check; Listen does so as it adds the component.
    std::vector<std::string>* events = nullptr;
    void OnPointerDown() override { Note("down"); }
    void OnPointerDrag() override { Note("drag"); }
    void OnPointerUp() override { Note("up"); }

private:
    void Note(const char* what) { events->push_back(GetNode().Name() + " " + what); }
};

class PointerTest : public PhysicsTest {
protected:
    // Every journal of a test writes here, so the order of entries is the order of delivery across
    // all objects.
    std::vector<std::string> events;
    using List = std::vector<std::string>;
    // Returns the collider it was given, so a test can wrap AddBox in it and go on to SetTrigger,
    // SetEnabled or GetNode in the same expression.
    template <class C>
    C* Listen(C* c) {
        c->GetNode().template AddComponent<PressJournal>()->events = &events;
        return c;
    }
    // Empties the list while returning it, so each expectation covers only what happened since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

TEST_F(PointerTest, PressDragAndReleaseGoToTheFrontMostColliderWhereverThePointerGoes) {
    Listen(AddBox("Back", {4, 4}));
    Listen(AddBox("Front", {1, 1}));
    Listen(AddBox("Elsewhere", {1, 1}, {{5, 0, 0}}));
    // The point lies in both Back (-2 to 2) and Front (-0.5 to 0.5). No draw order is installed,
    // so the later registration, Front, wins.
    physics.FeedPointer(PointerPhase::Began, {0.2f, 0.2f});
    EXPECT_EQ(physics.PressedCollider()->GetNode().Name(), "Front");
    physics.FeedPointer(PointerPhase::Held, {0.2f, 0.2f});
    physics.FeedPointer(PointerPhase::Held, {5, 0});  // over another collider: the press stays where it began
    physics.FeedPointer(PointerPhase::Ended, {5, 0});
    EXPECT_EQ(Take(), (List{"Front down", "Front drag", "Front drag", "Front up"}));
    EXPECT_EQ(physics.PressedCollider(), nullptr);
    // Nothing is pressed any more, so a hold and a lift over both boxes must stay silent; only
    // Began may start a press.
    physics.FeedPointer(PointerPhase::Held, {0, 0});
    physics.FeedPointer(PointerPhase::Ended, {0, 0});
    EXPECT_EQ(Take(), List{});
    physics.FeedPointer(PointerPhase::Began, {1.5f, 1.5f});  // only the back box is there
    physics.FeedPointer(PointerPhase::Ended, {1.5f, 1.5f});
    EXPECT_EQ(Take(), (List{"Back down", "Back up"}));
}

TEST_F(PointerTest, TheInstalledDrawOrderDecidesTheFrontMost) {
    Listen(AddBox("Low", {2, 2}, {{0, 0, 0}}));
    // Registered between the other two, so neither first nor last registration could pick it by
    // accident. Once the draw order is removed, Mid wins because it was registered last.
    Listen(AddBox("High", {2, 2}, {{0, 0, -1}}));
    Listen(AddBox("Mid", {2, 2}, {{0, 0, -0.5f}}));
    // Stand-in for the drawing order: nearer the camera (smaller z here) is in front.
    physics.SetInFront([](const Collider& a, const Collider& b) {
        return a.GetNode().Position().z < b.GetNode().Position().z;
    });
    physics.FeedPointer(PointerPhase::Began, {0, 0});
    physics.FeedPointer(PointerPhase::Ended, {0, 0});
    physics.SetInFront(nullptr);  // back to "later registration in front"
    physics.FeedPointer(PointerPhase::Began, {0, 0});
    physics.FeedPointer(PointerPhase::Ended, {0, 0});
    EXPECT_EQ(Take(), (List{"High down", "High up", "Mid down", "Mid up"}));
}

TEST_F(PointerTest, WhatAPressCanAndCannotHit) {
    Listen(AddBox("Solid", {1, 1}));
    Listen(AddBox("Trigger", {1, 1}, {{2, 0, 0}}))->SetTrigger(true);
    // Only the collider is disabled. The journal on the same object stays enabled, so silence
    // means that the press did not pick the collider.
    Listen(AddBox("Disabled", {1, 1}, {{4, 0, 0}}))->SetEnabled(false);
    Listen(AddBox("Ignored", {1, 1}, {{6, 0, 0}}))->GetNode().SetLayer(Layers::Find("Ignore Raycast"));
    Listen(AddBox("DisabledOnTop", {1, 1}))->SetEnabled(false);  // would be in front of Solid
    // Visits each box in turn; x = 9 has no box and covers a press on empty space. At x = 0 the
    // press must pass through the disabled box to reach Solid.
    for (float x : {0.f, 2.f, 4.f, 6.f, 9.f}) {
        physics.FeedPointer(PointerPhase::Began, {x, 0});
        physics.FeedPointer(PointerPhase::Ended, {x, 0});
    }
    EXPECT_EQ(Take(), (List{"Solid down", "Solid up", "Trigger down", "Trigger up"}));
}

TEST_F(PointerTest, ANewPressReleasesAPressWhoseLiftWasMissed) {
    Listen(AddBox("A", {1, 1}));
    Listen(AddBox("B", {1, 1}, {{3, 0, 0}}));
    physics.FeedPointer(PointerPhase::Began, {0, 0});
    // No Ended came for A, so this press first has to deliver A's release and only then B's down.
    physics.FeedPointer(PointerPhase::Began, {3, 0});
    physics.FeedPointer(PointerPhase::Ended, {3, 0});
    EXPECT_EQ(Take(), (List{"A down", "A up", "B down", "B up"}));
}

TEST_F(PointerTest, ADestroyedColliderDropsItsPress) {
    auto* a = Listen(AddBox("A", {1, 1}));
    physics.FeedPointer(PointerPhase::Began, {0, 0});
    // The press is still on A when its object is marked for destruction. The frame below carries
    // that out, and PressedCollider must then be null and not a dangling pointer.
    world.Destroy(&a->GetNode());
    physics.FeedPointer(PointerPhase::Held, {0, 0});  // its components are going: they hear nothing
    world.Frame(0.02);
    EXPECT_EQ(physics.PressedCollider(), nullptr);
    physics.FeedPointer(PointerPhase::Held, {0, 0});
    physics.FeedPointer(PointerPhase::Ended, {0, 0});
    EXPECT_EQ(Take(), (List{"A down"}));
}

TEST_F(PointerTest, FedFromTheInputStageOfAFrame) {
    Listen(AddBox("Button", {1, 1}));
    struct Script {
        PointerPhase phase;
        Vec2 at;
    };
    std::vector<Script> frames = {{PointerPhase::Began, {0, 0}}, {PointerPhase::Held, {3, 3}}, {PointerPhase::Ended, {3, 3}}};
    size_t next = 0;
    world.AddHook(Stage::Input, [&] {
        // The comma keeps the increment under the if, so one entry is fed per frame and none after
        // the script has run out.
        if (next < frames.size()) physics.FeedPointer(frames[next].phase, frames[next].at), ++next;
    });
    // One frame more than the script has entries: the last feeds nothing and must add no event.
    for (int i = 0; i < 4; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (List{"Button down", "Button drag", "Button up"}));
}

TEST_F(PointerTest, APressAtNotANumberIsLogged) {
    Listen(AddBox("A", {1, 1}));
    LogCapture log;
    // The box covers the origin and y is valid, so a single bad coordinate is enough to refuse the
    // press.
    physics.FeedPointer(PointerPhase::Began, {NAN, 0});
    EXPECT_EQ(Take(), List{});
    EXPECT_EQ(log.Texts(LogLevel::Error), (List{"FeedPointer: refused a press at (nan, 0) (not a number)"}));
}

}  // namespace
}  // namespace rt::testing
