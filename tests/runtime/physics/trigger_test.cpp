// Trigger enter / stay / exit: once, each step, once; to both objects, by pair order; and the exits
// that disabling, deactivating and destroying mid-contact deliver.
#include <functional>
#include <stdexcept>

#include "runtime/core/log.hpp"
#include "physics_fixture.hpp"

namespace rt::testing {
namespace {

class Journal : public Component {
    RT_COMPONENT(Journal)
public:
    std::vector<std::string>* events = nullptr;
    std::function<void(Journal&, Collider&)> onEnter;
    std::function<void(Journal&, Collider&)> onStay;
    void OnTriggerEnter(Collider& o) override {
        Note("enter", o);
        if (onEnter) onEnter(*this, o);
    }
    void OnTriggerStay(Collider& o) override {
        Note("stay", o);
        if (onStay) onStay(*this, o);
    }
    void OnTriggerExit(Collider& o) override { Note("exit", o); }

private:
    void Note(const char* what, Collider& o) { events->push_back(GetNode().Name() + " " + what + " " + o.GetNode().Name()); }
};

class Thrower : public Component {
    RT_COMPONENT(Thrower)
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

class TriggerTest : public PhysicsTest {
protected:
    std::vector<std::string> events;
    Journal* Listen(Collider* c) {
        auto* j = c->GetNode().AddComponent<Journal>();
        j->events = &events;
        return j;
    }
    void Step() { world.Frame(0.02); }  // one fixed step
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    using List = std::vector<std::string>;
};

TEST_F(TriggerTest, EnterOnceStayEachStepExitOnce) {
    auto* zone = AddBox("Zone", {2, 2});
    zone->SetTrigger(true);
    auto* ball = AddCircle("Ball", 0.5f, {{5, 0, 0}});
    Listen(zone);
    Listen(ball);
    Step();
    EXPECT_EQ(Take(), List{});
    ball->GetNode().SetPosition({1.4f, 0, 0});  // touching counts
    Step();
    EXPECT_EQ(Take(), (List{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_EQ(physics.ContactCount(), 1u);
    Step();
    Step();
    EXPECT_EQ(Take(), (List{"Zone stay Ball", "Ball stay Zone", "Zone stay Ball", "Ball stay Zone"}));
    ball->GetNode().SetPosition({0.2f, 0, 0});  // moving inside stays inside
    Step();
    EXPECT_EQ(Take(), (List{"Zone stay Ball", "Ball stay Zone"}));
    ball->GetNode().SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(Take(), (List{"Zone exit Ball", "Ball exit Zone"}));
    Step();
    EXPECT_EQ(Take(), List{});
    EXPECT_EQ(physics.ContactCount(), 0u);
}

// A box fitted to a new picture stays the same collider: a contact it keeps is not entered again, one
// it leaves exits, and the overlap order still has it where it was.
TEST_F(TriggerTest, ABoxResizedInPlaceKeepsItsContactsAndItsPlace) {
    auto* zone = AddBox("Zone", {2, 2});
    zone->SetTrigger(true);
    auto* cake = AddBox("Cake", {1, 1}, {{1.2f, 0, 0}});
    AddBox("Plate", {1, 1}, {{-1.2f, 0, 0}});
    Listen(zone);
    Step();
    EXPECT_EQ(Take(), (List{"Zone enter Cake", "Zone enter Plate"}));
    const uint64_t number = cake->RegistrationNumber();
    BoxCollider* box = cake;
    box->SetBox({0.2f, 0}, {0.8f, 0.6f});  // still reaching into the zone
    Step();
    EXPECT_EQ(Take(), (List{"Zone stay Cake", "Zone stay Plate"})) << "the cake still comes first";
    EXPECT_EQ(cake->RegistrationNumber(), number);
    std::vector<Collider*> hits;
    physics.OverlapPoint({1.55f, 0.25f}, hits);
    EXPECT_EQ(hits, std::vector<Collider*>{cake}) << "queries see the new box at once";
    box->SetBox({1.0f, 0}, {0.5f, 0.5f});  // now clear of the zone
    Step();
    EXPECT_EQ(Take(), (List{"Zone exit Cake", "Zone stay Plate"}));
}

TEST_F(TriggerTest, AHairApartIsApartEvenWhileTheTreeBoxesStillMeet) {
    auto* zone = AddBox("Zone", {2, 2});
    zone->SetTrigger(true);
    auto* ball = AddCircle("Ball", 0.5f, {{1.4f, 0, 0}});
    Listen(zone);
    Step();
    ball->GetNode().SetPosition({1.55f, 0, 0});  // 0.05 apart: inside the tree's fattened boxes
    Step();
    ball->GetNode().SetPosition({1.5f, 0, 0});  // touching again
    Step();
    Step();
    EXPECT_EQ(Take(), (List{"Zone enter Ball", "Zone exit Ball", "Zone enter Ball", "Zone stay Ball"}));
}

TEST_F(TriggerTest, SeveralFixedStepsInOneFrameEachCount) {
    auto* zone = AddBox("Zone", {2, 2});
    zone->SetTrigger(true);
    Listen(zone);
    AddBox("Crate", {1, 1});
    world.Frame(0.06);  // three fixed steps
    EXPECT_EQ(Take(), (List{"Zone enter Crate", "Zone stay Crate", "Zone stay Crate"}));
}

TEST_F(TriggerTest, OnlyPairsWithATriggerReportAndNeverWithinOneObject) {
    auto* a = AddBox("A", {2, 2});
    auto* b = AddBox("B", {2, 2});
    Listen(a);
    Listen(b);
    auto* second = a->GetNode().AddComponent<CircleCollider>();  // a trigger on A's own object
    second->SetTrigger(true);
    Step();
    // A's trigger (registered after B, so B hears first) meets B; A's own two colliders do not pair.
    EXPECT_EQ(Take(), (List{"B enter A", "A enter B"}));
    second->SetTrigger(false);  // now no trigger is left in the pair
    Step();
    EXPECT_EQ(Take(), (List{"B exit A", "A exit B"}));
    b->SetTrigger(true);  // nothing moved: the flag alone starts pairs, with both of A's colliders
    Step();
    EXPECT_EQ(Take(), (List{"A enter B", "B enter A", "B enter A", "A enter B"}));
}

TEST_F(TriggerTest, DeliveryFollowsPairRegistrationOrder) {
    // Registered Zone, Yak, Ant: pairs (Zone, Yak) then (Zone, Ant); Yak and Ant are solid and do not pair.
    auto* zone = AddBox("Zone", {4, 4});
    zone->SetTrigger(true);
    auto* yak = AddBox("Yak", {1, 1}, {{1, 0, 0}});
    auto* ant = AddBox("Ant", {1, 1}, {{1.5f, 0, 0}});
    Listen(ant);
    Listen(yak);
    Listen(zone);
    Step();
    EXPECT_EQ(Take(), (List{"Zone enter Yak", "Yak enter Zone", "Zone enter Ant", "Ant enter Zone"}));
}

TEST_F(TriggerTest, DisablingMidContactExitsAtOnceAndReEnablingEntersAgain) {
    auto* zone = AddBox("Zone", {2, 2});
    zone->SetTrigger(true);
    auto* ball = AddCircle("Ball", 0.5f);
    Listen(zone);
    Listen(ball);
    Step();
    Take();
    zone->SetEnabled(false);  // the collider only: Zone's other components still hear the exit
    EXPECT_EQ(Take(), (List{"Zone exit Ball", "Ball exit Zone"}));
    Step();
    EXPECT_EQ(Take(), List{});
    zone->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (List{"Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(TriggerTest, DeactivatingAnObjectExitsOnlyTowardsTheOtherSide) {
    auto* zone = AddBox("Zone", {2, 2});
    zone->SetTrigger(true);
    auto* ball = AddCircle("Ball", 0.5f);
    Listen(zone);
    Listen(ball);
    Step();
    Take();
    ball->GetNode().SetActive(false);
    EXPECT_EQ(Take(), (List{"Zone exit Ball"}));
    Step();
    EXPECT_EQ(Take(), List{});
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(TriggerTest, DestroyingMidContactExitsOnceTowardsTheOtherSide) {
    auto* zone = AddBox("Zone", {2, 2});
    zone->SetTrigger(true);
    auto* ball = AddCircle("Ball", 0.5f);
    auto* rock = AddCircle("Rock", 0.5f);
    Listen(zone);
    Listen(ball);
    Listen(rock);
    Step();
    Take();
    world.Destroy(&ball->GetNode());  // between frames: the next fixed step already sees it gone
    Step();
    EXPECT_EQ(Take(), (List{"Zone exit Ball", "Zone stay Rock", "Rock stay Zone"}));
    // Destroyed from a callback inside the step: its exit comes when the frame's destroys run.
    zone->GetNode().GetComponent<Journal>()->onStay = [&](Journal&, Collider& other) {
        if (other.GetNode().Name() == "Rock") world.Destroy(&other.GetNode());
    };
    Step();
    EXPECT_EQ(Take(), (List{"Zone stay Rock", "Zone exit Rock"}));
    Step();
    EXPECT_EQ(Take(), List{});
}

TEST_F(TriggerTest, DestroyingTheColliderAloneStillTellsItsObject) {
    auto* zone = AddBox("Zone", {2, 2});
    zone->SetTrigger(true);
    auto* ball = AddCircle("Ball", 0.5f);
    Listen(zone);
    Listen(ball);
    Step();
    Take();
    world.Destroy(ball);
    Step();
    EXPECT_EQ(Take(), (List{"Zone exit Ball", "Ball exit Zone"}));
    Step();
    EXPECT_EQ(Take(), List{});
}

TEST_F(TriggerTest, AColliderDisabledByItsOwnEnterStillGetsOneExit) {
    // A sink that shuts itself as a dish comes in. The dish registered first, so it hears first.
    auto* dish = AddCircle("Dish", 0.3f, {{3, 0, 0}});
    auto* sink = AddBox("Sink", {2, 2});
    sink->SetTrigger(true);
    Listen(dish);
    Listen(sink)->onEnter = [&](Journal&, Collider&) { sink->SetEnabled(false); };
    dish->GetNode().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (List{"Dish enter Sink", "Sink enter Dish", "Dish exit Sink", "Sink exit Dish"}));
    Step();
    EXPECT_EQ(Take(), List{});
}

TEST_F(TriggerTest, ASideThatLeavesBeforeTheOtherHeardTheEnterLeavesItUntold) {
    auto* dish = AddCircle("Dish", 0.3f);
    auto* sink = AddBox("Sink", {2, 2});
    sink->SetTrigger(true);
    Listen(dish)->onEnter = [&](Journal&, Collider&) { dish->SetEnabled(false); };
    Listen(sink);
    Step();
    EXPECT_EQ(Take(), (List{"Dish enter Sink", "Dish exit Sink"}));
    Step();
    EXPECT_EQ(Take(), List{});
}

TEST_F(TriggerTest, AThrowingListenerDoesNotStopTheOthers) {
    auto* zone = AddBox("Zone", {2, 2});
    zone->SetTrigger(true);
    zone->GetNode().AddComponent<Thrower>();
    Listen(zone);
    AddCircle("Ball", 0.5f);
    LogCapture log;
    Step();
    EXPECT_EQ(Take(), (List{"Zone enter Ball"}));
    EXPECT_EQ(log.Texts(LogLevel::Error), (List{"OnTriggerEnter of Thrower on 'Zone' threw: boom"}));
}

}  // namespace
}  // namespace rt::testing
