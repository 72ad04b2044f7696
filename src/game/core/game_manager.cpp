/*
 * The flags record is created on the first request and then reused.
 */
#include "game/core/game_manager.hpp"

namespace game {

rt::ClassStatic<std::shared_ptr<GameManager>> GameManager::instance{nullptr};

GameManager& GameManager::Instance() {
    if (!*instance) *instance = std::make_shared<GameManager>();
    return **instance;
}

}  // namespace game
