#pragma once
// GameScene: a playroom made from one of the game's own scenes, with every game component registered,
// for the tests that play a whole room (the monkeys, the saves' state checks).
#include <gtest/gtest.h>

#include <string>

#include "game/game_registration.hpp"
#include "playroom.hpp"
#include "runtime/data/scene_manager.hpp"

namespace game::test {

/// Loads the game's scene `name` (as the build list names it) into the playroom.
inline Playroom::FromData GameScene(std::string name) {
    return Playroom::FromData{[name = std::move(name)](Playroom& r) {
        RegisterGameComponents();
        rt::SceneManager* scenes = rt::SceneManager::Find(r.world);
        ASSERT_NE(scenes, nullptr);
        ASSERT_TRUE(scenes->LoadSceneNow(name)) << scenes->LastError();
    }};
}

}  // namespace game::test
