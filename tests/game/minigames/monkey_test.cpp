// Input monkeys over the rooms with mini-games (the workshop, the bathroom, the kitchen), loaded from
// their scene files: tens of thousands of seeded presses, moves, releases and cancels, aimed now and
// then at a scene button (a stage starts), a tool that is handed out (some of them straight onto a
// target of its name), a mini-game button or a toy, with the settings panel opened and shut on the way.
// Whatever the finger does, nothing breaks: once the room is left alone, ForMiniGame is set exactly
// while a stage runs, every tool that is handed out rests at home, and the next drag can start.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "../core/playroom.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/game_registration.hpp"
#include "game/minigames/for_collision.hpp"
#include "game/minigames/for_drag.hpp"
#include "game/minigames/mini_game_controller.hpp"
#include "game/minigames/scene_button.hpp"
#include "game/props/door_scripts.hpp"
#include "game/shell/setting_popup.hpp"
#include "runtime/core/random.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"

namespace game::test {
namespace {

using Action = Playroom::Action;

template <class T>
std::vector<T*> All(rt::World& w) {
    std::vector<T*> out;
    for (const auto& r : w.SceneRoots()) r->GetComponentsInChildren(out, false);
    return out;
}

rt::Vec2 CentreOf(const rt::UiRect& r) {
    const rt::Rect s = r.ScreenRect();
    return {s.x + s.w * 0.5f, s.y + s.h * 0.5f};
}

class Monkey {
  public:
    Monkey(Playroom& room, uint64_t seed) : r_(room), rng_(seed) {}

    void Run(int events) {
        rt::SceneManager* scenes = rt::SceneManager::Find(r_.world);
        const std::string scene = scenes->ActiveSceneName();
        for (int e = 0; e < events; ++e) {
            Step();
            if (scenes->ActiveSceneName() != scene) {
                ADD_FAILURE() << "event " << e << " (" << last_ << ") left the room for "
                              << scenes->ActiveSceneName();
                return;
            }
            if (auto* c = MiniGameController::Running())
                started_.insert(c->Component::Describe() + "/" + std::to_string(c->RunningStage()));
        }
        if (down_) Up(Action::Up);
    }
    const std::set<std::string>& StagesSeen() const { return started_; }

  private:
    bool OnScreen(rt::Vec2 p) const { return p.x >= 4 && p.x <= 1276 && p.y >= 4 && p.y <= 716; }
    // The corners on the right hold the ways out of the room (the doors' next button, the settings
    // button and its panel of home, levels and rate): the monkey stays in the room, and opens the
    // panel itself now and then. The top left corner holds the character bar's button: an open bar
    // takes the camera down, the things to mend on the wall out of sight, and the bar is played by
    // the rooms' own runs.
    static bool KeepOff(rt::Vec2 p) {
        return (p.x > 1060 && (p.y < 220 || p.y > 460)) || (p.x < 220 && p.y > 460);
    }
    void Down(rt::Vec2 p) {
        r_.pointer = p;
        r_.input->InjectPointer(Action::Down, p);
        down_ = true;
    }
    void Up(Action a) {
        r_.input->InjectPointer(a, r_.pointer);
        down_ = false;
    }
    void MoveTo(rt::Vec2 p) {
        r_.pointer = p;
        r_.input->InjectPointer(Action::Move, p);
    }
    rt::Vec2 ScreenOf(rt::Vec3 w) const { return r_.Screen(w); }

    /// Somewhere worth pressing: a scene button, a tool handed out, a mini-game button, a toy.
    bool PickTarget(rt::Vec2& at, rt::Vec3* goal) {
        const int kind = rng_.Range(0, 4);
        std::vector<rt::Vec2> spots;
        std::vector<rt::Vec3> goals;
        if (kind == 0) {
            for (SceneButton* b : All<SceneButton>(r_.world))
                if (auto* c = b->GetNode().GetComponent<rt::Collider>())
                    spots.push_back(ScreenOf(c->Bounds().Center()));
        } else if (kind == 1) {
            for (ForDrag* t : All<ForDrag>(r_.world)) {
                if (t->placed) continue;
                spots.push_back(ScreenOf(t->GetNode().Position()));
                rt::Vec3 g = t->GetNode().Position();
                if (rt::Collider* target = t->col.Get()) {
                    // Any object of the target's name will do; take one of them.
                    std::vector<rt::Node*> named;
                    for (rt::Collider* c : All<rt::Collider>(r_.world))
                        if (c->GetNode().Name() == target->GetNode().Name()) named.push_back(&c->GetNode());
                    if (!named.empty())
                        g = named[static_cast<size_t>(rng_.Range(0, static_cast<int>(named.size())))]
                                ->Position();
                } else if (t->GetNode().Name() == "spray" || t->GetNode().Name() == "cleaner" || t->isponge) {
                    std::vector<rt::Node*> spots2;
                    for (forCollision* s : All<forCollision>(r_.world)) spots2.push_back(&s->GetNode());
                    if (!spots2.empty())
                        g = spots2[static_cast<size_t>(rng_.Range(0, static_cast<int>(spots2.size())))]
                                ->Position();
                }
                goals.push_back(g);
            }
        } else if (kind == 2) {
            for (rt::UiButton* b : All<rt::UiButton>(r_.world))
                if (b->interactable && b->GetNode().Path().rfind("StageCanvas", 0) == 0)
                    if (auto* rect = b->GetNode().GetComponent<rt::UiRect>())
                        spots.push_back(CentreOf(*rect));
        } else {
            for (Interactable* it : All<Interactable>(r_.world))
                spots.push_back(ScreenOf(it->GetNode().Position() + rt::Vec3{0, 0.5f, 0}));
        }
        if (spots.empty()) return false;
        const size_t i = static_cast<size_t>(rng_.Range(0, static_cast<int>(spots.size())));
        at = spots[i];
        if (goal && i < goals.size()) *goal = goals[i];
        // The stage's own buttons may sit in the corner kept off: they never leave the room.
        return OnScreen(at) && (kind == 2 || !KeepOff(at));
    }

    void Step() {
        const int roll = rng_.Range(0, 100);
        if (!down_) {
            rt::Vec2 at{rng_.Range(0.0f, 1280.0f), rng_.Range(0.0f, 720.0f)};
            rt::Vec3 goal;
            bool aimed = roll < 45 && PickTarget(at, &goal);
            if (!aimed && KeepOff(at)) at.x += at.x < 640 ? 300 : -300;
            if (roll >= 98) {
                OpenAndShutTheSettings();
                return;
            }
            last_ =
                "press at " + std::to_string(at.x) + ", " + std::to_string(at.y) + (aimed ? " aimed" : "");
            if (rt::UiButton* b = rt::UiService::Of(r_.world).ButtonAt(at)) {
                // The settings panel's home, levels and restart buttons, still there while it slides
                // shut, are ways out of the room too.
                if (b->GetNode().Path().rfind("SettingsCanvas/SettingsPanel", 0) == 0) {
                    r_.Frame();
                    return;
                }
                last_ += " on " + b->GetNode().Path();
            }
            Down(at);
            r_.Frame();
            if (aimed && roll < 15 && goal != rt::Vec3{}) {
                // Straight to a target of its name, as a child who knows the way would.
                const rt::Vec2 from = at, to = ScreenOf(goal);
                for (int k = 1; k <= 6; ++k) {
                    MoveTo(from + (to - from) * (static_cast<float>(k) / 6.0f));
                    r_.Frame();
                }
                MoveTo(to + rt::Vec2{rng_.Range(-60.0f, 60.0f), rng_.Range(-40.0f, 40.0f)});
                r_.Frames(3);
                MoveTo(to);
                r_.Frames(3);
            }
            return;
        }
        if (roll >= 98) {
            OpenAndShutTheSettings();
            return;
        }
        last_ = roll < 70 ? "move" : "up";
        if (roll < 70) {
            MoveTo(r_.pointer + rt::Vec2{rng_.Range(-90.0f, 90.0f), rng_.Range(-60.0f, 60.0f)});
        } else {
            Up(roll < 97 ? Action::Up : Action::Cancel);
        }
        r_.Frames(1 + (roll % 7 == 0 ? rng_.Range(0, 12) : 0));
    }

    std::string last_;  // the last thing the monkey did, for the message of a failure
    void OpenAndShutTheSettings() {
        // The grown-up's panel (behind its gate in the game) opens and pauses everything for a moment,
        // the finger perhaps still on a tool; then it shuts.
        last_ = "settings";
        SettingPopup* settings = r_.world.FindComponent<SettingPopup>();
        if (!settings) return;
        settings->settingPanelOpen();
        for (int k = rng_.Range(1, 6); k > 0; --k) {
            MoveTo(r_.pointer + rt::Vec2{rng_.Range(-90.0f, 90.0f), rng_.Range(-60.0f, 60.0f)});
            r_.Frame();
        }
        if (down_ && rng_.Range(0, 2) == 0) Up(Action::Up);
        r_.Frames(rng_.Range(1, 10));
        settings->settingPanelClose();
    }

    Playroom& r_;
    rt::Random rng_;
    bool down_ = false;
    std::set<std::string> started_;
};

struct MonkeyCase {
    const char* scene;
    uint64_t seed;
};
void PrintTo(const MonkeyCase& c, std::ostream* os) {
    *os << c.scene;
}

class RoomMonkey : public PlayroomTest, public ::testing::WithParamInterface<MonkeyCase> {};

TEST_P(RoomMonkey, TwentyThousandEventsLeaveTheRoomWhole) {
    const MonkeyCase& c = GetParam();
    Playroom room(Playroom::FromData{[&](Playroom& r) {
        RegisterGameComponents();
        rt::SceneManager* scenes = rt::SceneManager::Find(r.world);
        ASSERT_NE(scenes, nullptr);
        ASSERT_TRUE(scenes->LoadSceneNow(c.scene)) << scenes->LastError();
    }});
    // The monkey stays in the room: its doors stay shut (they are played in the rooms' own runs).
    for (DoorScripts* d : All<DoorScripts>(room.world)) d->SetEnabled(false);
    room.Seconds(2);  // the entry curtain
    ASSERT_EQ(rt::SceneManager::Find(room.world)->ActiveSceneName(), c.scene)
        << ::testing::PrintToString(log.Texts());
    room.FindCamera();
    Monkey monkey(room, c.seed);
    monkey.Run(20000);
    GameManager::Instance().ForPause = false;
    room.Seconds(15);

    EXPECT_EQ(monkey.StagesSeen().size(), 2 * All<MiniGameController>(room.world).size())
        << "every stage of the room was started along the way";
    MiniGameController* running = MiniGameController::Running();
    EXPECT_EQ(GameManager::Instance().ForMiniGame, running != nullptr)
        << "ForMiniGame is set exactly while a stage runs";
    EXPECT_FALSE(*ItemMover::stop) << "the drag lock is free once the room is idle";
    // Every tool in the child's hands is back home: where it was picked up, or where its stage brought
    // it if it was never picked up there; at rest, inside its window, not lit up as held.
    const float camX = room.camera->GetNode().Position().x;
    int handedOut = 0;
    for (ForDrag* t : All<ForDrag>(room.world)) {
        const rt::Collider* col = t->GetNode().GetComponent<rt::Collider>();
        if (t->placed || !col || !col->Enabled()) continue;  // put away, or where its lock put it
        ++handedOut;
        const rt::Vec3 p = t->GetNode().Position();
        EXPECT_FALSE(t->IsHeld()) << t->GetNode().Path();
        EXPECT_FALSE(rt::Tween::IsTweening(t->GetNode())) << t->GetNode().Path() << " is still on its way";
        EXPECT_LE(std::fabs(p.x - camX), 5.001f) << t->GetNode().Path() << " is out of reach";
        EXPECT_LE(std::fabs(p.y), 3.201f) << t->GetNode().Path() << " is out of reach";
        if (auto* s = t->GetNode().GetComponent<rt::SpriteRenderer>()) {
            EXPECT_NE(s->sortingLayerName, "Drag_Layer") << t->GetNode().Path() << " still looks held";
        }
    }
    if (!running) {
        EXPECT_EQ(handedOut, 0) << "no tool is handed out while no stage runs";
    }
    EXPECT_TRUE(log.Texts(rt::LogLevel::Error).empty()) << log.Texts(rt::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomMonkey,
                         ::testing::Values(MonkeyCase{"Workshop", 20241224},
                                           MonkeyCase{"Bathroom", 20241225},
                                           MonkeyCase{"Kitchen", 20241226}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace game::test
