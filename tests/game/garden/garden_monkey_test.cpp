// An input monkey over the garden as the game loads it: thousands of seeded presses, moves and
// releases, some of them a child's purposeful drags (a tool onto a patch, the can to the tap or over a
// flower, a tap of the tap), the character bar opened and closed and its people carried about.
// Whatever happens, once the garden is idle every patch shows the stage it is in, the can stands
// upright, no water is heard with the tap off and no can pouring, no lock is held, every tool is
// somewhere it can be seen and taken, and every character stands in the bar or on the grass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../core/game_scene.hpp"
#include "../core/playroom.hpp"
#include "game/characters/character_bar_controller.hpp"
#include "game/characters/character_manager.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/game_registration.hpp"
#include "game/garden/mud_digging.hpp"
#include "game/garden/water_can.hpp"
#include "game/garden/water_can_fill.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/core/random.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween_service.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace game::test {
namespace {

// 20,000 events over the garden; under the sanitizers the run takes about a minute.
constexpr int kEvents = 20000;
// The character bar's button in the top-left corner (screen pixels, y up).
const rt::Vec2 kBarButton{89, 555};

// The middle of the bar's button where the garden shows it.
rt::Vec2 BarButton() {
    const CharacterBarController* bar = CharacterBarController::instance->Get();
    const rt::Node* button = bar ? bar->characterPanelTransform.Get() : nullptr;
    const rt::UiRect* rect = button ? button->GetComponent<rt::UiRect>() : nullptr;
    if (!rect) return kBarButton;
    const rt::Rect r = rect->ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

class GardenMonkey : public PlayroomTest {
  protected:
    GardenMonkey()
        : room(GameScene("Garden")) {
        // The monkey stays in the garden: the buttons that leave it (settings, the door's way in) are
        // put away, so presses there reach the garden instead.
        for (const char* canvas : {"SettingsCanvas", "DoorCanvas"})
            if (rt::Node* n = room.world.FindByPath(canvas)) n->SetActive(false);
        room.Seconds(2.0);  // the entry curtain lifts
        for (const char* path : {"Patch1", "Patch2", "Patch3"})
            patches.push_back(room.world.FindByPath(path)->GetComponent<MudDigging>());
        for (const char* name : {"Shovel", "SeedsDaisy", "SeedsTulip", "SeedsSunflower", "WateringCan"})
            tools.push_back(
                room.world.FindByPath(std::string("Garden/Floor/") + name)->GetComponent<Interactable>());
        can = tools.back()->GetNode().GetComponent<WaterCan>();
        for (const char* path : {"Point2/Leo", "Point3/Mia", "Point4/Mum", "Point5/Granny"})
            people.push_back(room.world.FindByPath(std::string("Main Camera/CharacterBar/") + path)
                                 ->GetComponent<CharacterManager>());
        tap = room.world.FindByPath("Garden/TapControl")->GetComponent<WaterCanFill>();
    }

    rt::Vec2 Pixel(rt::Vec3 w) const { return room.Screen(w); }

    void Send(Playroom::Action a, rt::Vec2 at) {
        room.pointer = at;
        room.input->InjectPointer(a, at);
        ++events;
    }

    /// A child's drag: a tool taken near its top, carried to a spot that means something, held there a
    /// moment (watering takes a while), let go.
    void PurposefulDrag() {
        // The can a third of the time: to the tap, or held over a flower for a while.
        const bool withCan = monkey.Range(0, 3) == 0;
        Interactable* tool =
            withCan ? tools.back()
                    : tools[static_cast<size_t>(monkey.Range(0, static_cast<int>(tools.size()) - 1))];
        const rt::Vec3 from = tool->GetNode().Position() + rt::Vec3{0, 0.8f, 0};
        MudDigging* patch = patches[static_cast<size_t>(monkey.Range(0, 3))];
        const rt::Vec3 p = patch->GetNode().Position();
        const rt::Vec3 overTheFlower = p + rt::Vec3{0.5f, 3.0f, 0};
        const rt::Vec3 underTheTap{5.8f, -2.1f, 0};
        const rt::Vec3 targets[] = {p + rt::Vec3{-0.44f, 0.8f, 0},
                                    p + rt::Vec3{-1.49f, 1.2f, 0},
                                    overTheFlower,
                                    underTheTap,
                                    rt::Vec3{12.9f, 0.5f, 0},
                                    rt::Vec3{monkey.Range(-8.0f, 8.0f), -3.0f, 0}};
        rt::Vec3 to =
            withCan ? (monkey.Range(0, 2) == 0 ? underTheTap : overTheFlower) : targets[monkey.Range(0, 6)];
        to = to + rt::Vec3{monkey.Range(-0.4f, 0.4f), monkey.Range(-0.4f, 0.4f), 0};
        Send(Playroom::Action::Down, Pixel(from));
        room.Frame();
        const int steps = monkey.Range(3, 9);
        const rt::Vec2 a = Pixel(from), b = Pixel(to);
        for (int i = 1; i <= steps; ++i) {
            Send(Playroom::Action::Move, a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
            room.Frame();
        }
        const bool watering = withCan && to.y > 0;
        room.Frames(watering                  ? monkey.Range(60, 480)
                    : monkey.Range(0, 3) == 0 ? monkey.Range(30, 240)
                                              : monkey.Range(0, 10));
        Send(Playroom::Action::Up, room.pointer);
        room.Frames(monkey.Range(1, 40));
    }

    /// A press on the tap, and sometimes on the door or the shed's gate.
    void TapSomething() {
        const rt::Vec3 things[] = {{6.1f, 0.7f, 0}, {6.1f, 0.7f, 0}, {-11.6f, 1.0f, 0}, {12.9f, 0.1f, 0}};
        const rt::Vec2 at = Pixel(things[monkey.Range(0, 4)]);
        Send(Playroom::Action::Down, at);
        room.Frames(2);
        Send(Playroom::Action::Up, at);
        room.Frames(monkey.Range(1, 20));
    }

    /// Anything at all: a press, a move or a lift, mostly near a tool.
    void RandomEvent(bool& down) {
        const int roll = monkey.Range(0, 100);
        if (!down) {
            if (roll < 70) {
                rt::Vec2 at{monkey.Range(0.0f, 1280.0f), monkey.Range(0.0f, 720.0f)};
                if (roll < 45) {
                    Interactable* t =
                        tools[static_cast<size_t>(monkey.Range(0, static_cast<int>(tools.size())))];
                    at = Pixel(t->GetNode().Position() + rt::Vec3{0, 0.6f, 0}) +
                         rt::Vec2{monkey.Range(-12.0f, 12.0f), monkey.Range(-12.0f, 12.0f)};
                } else if (roll < 55) {
                    // A person by the middle, in the bar or in the garden.
                    CharacterManager* c =
                        people[static_cast<size_t>(monkey.Range(0, static_cast<int>(people.size())))];
                    const float middle = c->isInCharacterBar ? 0.15f : 1.2f;
                    at = Pixel(c->GetNode().Position() + rt::Vec3{0, middle, 0}) +
                         rt::Vec2{monkey.Range(-10.0f, 10.0f), monkey.Range(-10.0f, 10.0f)};
                }
                Send(Playroom::Action::Down, at);
                down = true;
            }
        } else if (roll < 75) {
            Send(Playroom::Action::Move,
                 room.pointer + rt::Vec2{monkey.Range(-90.0f, 90.0f), monkey.Range(-60.0f, 60.0f)});
        } else {
            Send(roll < 97 ? Playroom::Action::Up : Playroom::Action::Cancel, room.pointer);
            down = false;
        }
        room.Frames(1 + (roll % 7 == 0 ? monkey.Range(0, 12) : 0));
    }

    bool Idle() {
        if (ItemMover::selectedItem->Get() || *ItemMover::stop ||
            rt::TweenService::Of(room.world).ActiveCount() > 0)
            return false;
        for (const Interactable* t : tools)
            if (!t->isAllowToDrag && !InTheShed(*t)) return false;
        for (const MudDigging* m : patches)
            if (m->IsBusy()) return false;
        return !can->IsEmpty;
    }

    /// In the bar, at its point; or in the garden on a floor line (let go by it, within the reach a
    /// character's drop looks around for one), where a finger can find it.
    ::testing::AssertionResult Standing(const CharacterManager& c) {
        const rt::Node& n = c.GetNode();
        const rt::Node* parent = n.Parent();
        auto* bar = CharacterBarController::instance->Get();
        if (bar && parent && parent->Parent() == &bar->GetNode()) {
            if (!c.isInCharacterBar || !rt::NearlyEqual(n.LocalPosition(), rt::Vec3{}, 1e-3f))
                return ::testing::AssertionFailure() << n.Name() << " stands oddly in the bar";
            return ::testing::AssertionSuccess();
        }
        const rt::Vec3 p = n.Position();
        if (c.isInCharacterBar)
            return ::testing::AssertionFailure() << n.Name() << " is out of the bar but thinks it is in";
        if (std::fabs(p.x) > 15 || std::fabs(p.y) > 5)
            return ::testing::AssertionFailure() << n.Name() << " is outside the garden at " << p.x << ", " << p.y;
        for (rt::Node* g : room.world.FindAllWithTag("Ground")) {
            const rt::Bounds b = g->GetComponent<rt::Collider>()->Bounds();
            if (p.x >= b.min.x - 0.15f && p.x <= b.max.x + 0.15f && p.y >= b.min.y - 0.45f &&
                p.y <= b.max.y + 0.45f)
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << n.Name() << " floats at " << p.x << ", " << p.y;
    }

    static bool InTheShed(const Interactable& t) {
        const rt::Node* p = t.GetNode().Parent();
        return p && p->Parent() && p->Parent()->Name() == "Inside";
    }

    /// The patch at rest shows the looks, the open area and the flower of its stage.
    ::testing::AssertionResult ShowsItsStage(const MudDigging& m) {
        using Stage = MudDigging::Stage;
        const Stage s = m.CurrentStage();
        const std::string name = m.GetNode().Name() + " (" + StageName(s) + ")";
        auto shown = [&](size_t i) { return m.GetNode().Child(i)->ActiveSelf(); };
        if (shown(MudDigging::kUndugLook) != (s == Stage::Untouched) ||
            shown(MudDigging::kDugLook) != (s == Stage::Dug || s == Stage::Seeded) ||
            shown(MudDigging::kCoveredLook) != (s == Stage::Ready))
            return ::testing::AssertionFailure() << name << " shows the looks of another stage";
        if (m.DigArea->Enabled() != (s == Stage::Untouched) || m.SeedArea->Enabled() != (s == Stage::Dug) ||
            m.AfterDigArea->Enabled() != (s == Stage::Seeded))
            return ::testing::AssertionFailure() << name << " offers the area of another stage";
        const auto* flower = m.Flower->GetComponent<rt::SpriteRenderer>();
        const bool sown = s == Stage::Seeded || s == Stage::Ready;
        if (sown != (flower->picture != nullptr))
            return ::testing::AssertionFailure()
                   << name << (sown ? " has no flower" : " has a flower unsown");
        if (s != Stage::Ready && m.Growth() != 0)
            return ::testing::AssertionFailure() << name << " grew before it was covered";
        if (m.Growth() > 1.0f + 0.1f * 0.02f + 1e-4f)
            return ::testing::AssertionFailure() << name << " grew past its full size: " << m.Growth();
        return ::testing::AssertionSuccess();
    }

    /// The tool is in the garden, somewhere a child can see it and take it again.
    ::testing::AssertionResult Kept(const Interactable& t) {
        const rt::Node& n = t.GetNode();
        const rt::Vec3 p = n.Position();
        if (!n.ActiveInHierarchy()) return ::testing::AssertionFailure() << n.Name() << " is gone";
        if (std::fabs(p.x) > 15 || std::fabs(p.y) > 5)
            return ::testing::AssertionFailure()
                   << n.Name() << " is outside the garden at " << p.x << ", " << p.y;
        if (!t.isAllowToDrag && !InTheShed(t))
            return ::testing::AssertionFailure() << n.Name() << " cannot be taken";
        const rt::Node* parent = n.Parent();
        const rt::Node* area = parent ? parent->Parent() : nullptr;
        if (area && area->GetComponent<PlacingObjectData>()) return ::testing::AssertionSuccess();
        // On a floor line: on its top, or let go on the line itself, where a drop stays (the press
        // circle of 0.1 reaching the line's box).
        for (rt::Node* g : room.world.FindAllWithTag("Ground")) {
            const rt::Bounds b = g->GetComponent<rt::Collider>()->Bounds();
            if (p.x >= b.min.x - 0.1f && p.x <= b.max.x + 0.1f && p.y >= b.min.y - 0.1f &&
                p.y <= b.max.y + 0.1f)
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << n.Name() << " floats at " << p.x << ", " << p.y;
    }

    bool Sounding(const std::string& clip) const {
        for (const std::string& line : room.Audio().Playing())
            if (line.rfind(clip + " ", 0) == 0) return true;
        return false;
    }

    Playroom room;
    rt::Random monkey{20250117};
    std::vector<MudDigging*> patches;
    std::vector<Interactable*> tools;
    std::vector<CharacterManager*> people;
    WaterCan* can = nullptr;
    WaterCanFill* tap = nullptr;
    int events = 0;
};

TEST_F(GardenMonkey, TwentyThousandEventsLeaveTheGardenWhole) {
    bool down = false;
    int stages = 0, grown = 0, pours = 0, fills = 0, barTaps = 0, outings = 0;
    while (events < kEvents) {
        const int roll = monkey.Range(0, 100);
        if (!down && roll < 2) {
            room.TapScreen(BarButton());  // opens or closes the bar
            ++barTaps;
            ++events;
        } else if (!down && roll < 12)
            PurposefulDrag();
        else if (!down && roll < 16)
            TapSomething();
        else
            RandomEvent(down);
        pours += can->IsEmpty ? 1 : 0;
        fills += can->IsFilling ? 1 : 0;
        for (const CharacterManager* c : people) outings += c->isInCharacterBar ? 0 : 1;
    }
    if (down) room.Release();
    // Idle: the tap closed, then the garden left alone until every motion, pour and fall has ended.
    if (tap->isTurned) tap->ToggleTap();
    for (int i = 0; i < 60 * 20 && !Idle(); ++i) room.Frame();
    room.Seconds(1.0);
    ASSERT_TRUE(Idle()) << "the garden came to rest";

    for (const MudDigging* m : patches) {
        EXPECT_TRUE(ShowsItsStage(*m));
        stages += static_cast<int>(m->CurrentStage());
        grown += m->Growth() >= 1.0f ? 1 : 0;
    }
    EXPECT_TRUE(can->IsUpright()) << "the can stands upright once idle";
    EXPECT_FALSE(Sounding("water_loop.wav")) << "no running water with the tap closed";
    EXPECT_FALSE(Sounding("can_pour.wav")) << "no pouring sound with no can pouring";
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_FALSE(*CameraController::stop);
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr);
    for (const Interactable* t : tools) EXPECT_TRUE(Kept(*t));
    for (const CharacterManager* c : people) EXPECT_TRUE(Standing(*c));
    EXPECT_TRUE(log.Texts(rt::LogLevel::Error).empty()) << log.Texts(rt::LogLevel::Error).front();
    // It played the garden, not just the grass: patches moved on, the can filled and poured.
    EXPECT_GT(stages, 2);
    EXPECT_GT(fills, 0);
    EXPECT_GT(pours, 0);
    EXPECT_GT(barTaps, 50);
    EXPECT_GT(outings, 0) << "people came out of the bar into the garden";
    std::printf(
        "monkey: %d events, stages reached %d, flowers grown %d, events while filling %d, pouring %d, "
        "bar taps %d, events with people out %d\n",
        events, stages, grown, fills, pours, barTaps, outings);
}

}  // namespace
}  // namespace game::test
