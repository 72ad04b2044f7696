// The world's stage hooks (how services take part in a frame): hooks that add or remove hooks while the
// stage runs, and hooks that throw.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/log.hpp"
#include "runtime/scene/world.hpp"

namespace rt {
namespace {

// A hook that adds many hooks while it runs keeps running safely (its callable, small enough for
// std::function to keep inside the hook list, is not moved when the list grows) and the new hooks join
// from the next time the stage runs.
TEST(WorldHooks, HooksAddedWhileAStageRunsJoinTheNextFrame) {
    World w;
    std::vector<int> order;
    w.AddHook(Stage::Tweens, [&w, &order] {
        if (!order.empty()) return;
        for (int i = 0; i < 64; ++i) w.AddHook(Stage::Tweens, [&order, i] { order.push_back(i); });
        order.push_back(-1);  // reads its captures after the list has grown
    });
    w.Frame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<int>{-1}));
    w.Frame(1.0 / 60);
    ASSERT_EQ(order.size(), 65u);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[64], 63);
}

// Removing a hook while the stage runs neither skips the hook after it nor runs the removed one again;
// a hook may remove itself.
TEST(WorldHooks, HooksRemovedWhileAStageRunsSkipNoOther) {
    World w;
    std::vector<std::string> ran;
    int first = 0, self = 0;
    first = w.AddHook(Stage::Input, [&] { ran.push_back("first"); });
    self = w.AddHook(Stage::Input, [&] {
        ran.push_back("remover");
        w.RemoveHook(first);
        w.RemoveHook(self);
    });
    w.AddHook(Stage::Input, [&] { ran.push_back("last"); });
    w.Frame(1.0 / 60);
    w.Frame(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "remover", "last", "last"}));
}

// A hook that throws anything is logged and the frame goes on with the next hook and stage.
TEST(WorldHooks, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    World w;
    std::vector<std::string> ran;
    w.AddHook(Stage::Input, [] { throw std::runtime_error("input broke"); });
    w.AddHook(Stage::Input, [] { throw 3; });
    w.AddHook(Stage::Input, [&] { ran.push_back("input"); });
    w.AddHook(Stage::Draw, [&] { ran.push_back("draw"); });
    LogCapture log;
    EXPECT_NO_THROW(w.Frame(1.0 / 60));
    EXPECT_EQ(ran, (std::vector<std::string>{"input", "draw"}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"a runtime stage threw: input broke",
                                        "a runtime stage threw: unknown exception"}));
}

}  // namespace
}  // namespace rt
