// A saved state matches a thing exactly when the thing's capture would say the same: the load leaves
// a matching thing alone and a leave writes nothing for it, so a match that missed a field would lose
// what the child changed. Checked on the bedroom as the game loads it (characters waiting in the bar,
// garments lying about, toys, the curtain), with the bar shut and open, against the capture itself,
// the capture read back from its text, and every one-field change of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/game_scene.hpp"
#include "../core/playroom.hpp"
#include "game/characters/character_bar_controller.hpp"
#include "game/characters/character_manager.hpp"
#include "game/game_registration.hpp"
#include "game/saves/component_saver.hpp"
#include "game/saves/room_keys.hpp"
#include "game/saves/savers.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// Every way to change one field of a state a little, each a different state to JSON.
std::vector<std::pair<std::string, rt::Json>> OneFieldChanges(const rt::Json& state) {
    std::vector<std::pair<std::string, rt::Json>> out;
    auto add = [&](std::string what, const std::string& field, rt::Json v) {
        rt::Json s = state;
        s[field] = std::move(v);
        out.emplace_back(field + ": " + what, std::move(s));
    };
    for (const auto& [field, v] : state.items()) {
        rt::Json without = state;
        without.erase(field);
        out.emplace_back(field + ": left out", std::move(without));
        if (v.is_boolean()) add("flipped", field, !v.get<bool>());
        if (v.is_null()) add("true instead of null", field, true);
        if (v.is_number()) add("one more", field, v.get<double>() + 1);
        if (v.is_string()) add("another text", field, v.get<std::string>() + "x");
        if (v.is_array()) {
            add("one more item", field, [&] { rt::Json a = v; a.push_back(a.empty() ? rt::Json(0) : a.back()); return a; }());
            if (!v.empty()) {
                add("one item less", field, [&] { rt::Json a = v; a.erase(a.size() - 1); return a; }());
                rt::Json a = v;
                rt::Json& first = a[0];
                if (first.is_boolean()) first = !first.get<bool>();
                else if (first.is_number()) first = first.get<double>() + 0.5;
                else if (first.is_array() && !first.empty()) first[0] = first[0].is_string() ? rt::Json("x") : rt::Json(9);
                add("first item changed", field, std::move(a));
            }
        }
    }
    rt::Json more = state;
    more["unheardOf"] = 1;
    out.emplace_back("a field more", std::move(more));
    return out;
}

class StateMatchTest : public PlayroomTest {
  protected:
    StateMatchTest()
        : room(GameScene("Bedroom")) {
        keys.Build(room.world);
    }

    // Every kept component's capture against the saver's match, for the state itself, the state read
    // back from text, and every one-field change.
    void CheckEveryThing(int& kept, int& characters) {
        const CaptureContext ctx(keys, 0);
        for (const RoomKeys::Entry& e : keys.Entries()) {
            rt::Node* node = e.node.Get();
            if (!node) continue;
            for (size_t i = 0; i < node->ComponentCount(); ++i) {
                const rt::Component& c = *node->ComponentAt(i);
                const ComponentSaver* saver = Savers::For(c);
                if (!saver) continue;
                ++kept;
                characters += dynamic_cast<const CharacterManager*>(&c) != nullptr;
                const std::string who = std::string(e.key) + " (" + c.KindName() + ")";
                const rt::Json state = saver->Capture(c, ctx);
                EXPECT_TRUE(saver->Matches(c, state, ctx)) << who;
                EXPECT_TRUE(saver->Matches(c, rt::Json::parse(state.dump()), ctx)) << who << ", read back from its text";
                if (!state.is_object()) continue;
                for (const auto& [what, changed] : OneFieldChanges(state))
                    EXPECT_EQ(saver->Matches(c, changed, ctx), changed == state) << who << ", " << what;
            }
        }
    }

    Playroom room;
    RoomKeys keys;
};

TEST_F(StateMatchTest, AThingMatchesItsCaptureAndNoStateThatDiffersFromIt) {
    room.Seconds(2);  // the entry curtain, and the bar closing itself
    int kept = 0, characters = 0;
    CheckEveryThing(kept, characters);
    EXPECT_GT(kept, 20);
    EXPECT_GT(characters, 0);

    // With the bar open its characters are said as the shut bar shows them, which they are not.
    CharacterBarController* bar = CharacterManager::Bar();
    ASSERT_NE(bar, nullptr);
    bar->OpenPanel();
    room.Seconds(1);
    ASSERT_TRUE(bar->isCharacterPanelOpen);
    kept = characters = 0;
    CheckEveryThing(kept, characters);
}

}  // namespace
}  // namespace game::test
