#pragma once
// GameManager: the game's global flags record. A plain object (not a component), made the first time
// anyone asks for Instance() and kept for the whole run, across scene loads: nothing in the game resets
// it. The booleans tell touch handlers to stand still (a full-screen UI is up, a mini-game owns the
// touches, the game is paused); the integers serve the shell's scene flow.
//
// Read and written directly by every scene component: the drag controller and camera (core), the
// props, characters, mini-games and shell. Tests start clean through rt::StaticsRegistry::ResetAll().
#include <memory>

#include "runtime/core/statics.hpp"

namespace game {

class GameManager {
  public:
    /// The record, made on first use. There is no other way to make or replace it.
    static GameManager& Instance();

    bool CamerMovement = false;  // nothing reads or writes it
    bool Tapped = false;         // nothing reads or writes it
    /// A full-screen UI layer (entry splash, settings panel) is up: scene touch handlers stand still.
    bool ForUI = false;
    bool HandlingInstrumentSounds = false;
    /// A mini-game (or the entry splash) owns the touches.
    bool ForMiniGame = false;
    bool ForLift = false;  // nothing reads or writes it
    /// Paused (settings open, consent pending): the mini-game drag tool ignores the pointer.
    bool ForPause = false;
    /// On the menu, the back key closes the settings panel instead of opening the quit panel.
    bool ForEscape = false;
    /// The main menu ignores the back key.
    bool ForTutorial = false;
    /// A mini-game tool's contact sound is playing and must not be started again.
    bool Forsound = false;
    int SelectedLevel = 0;
    /// How many times the loading screen has moved on.
    int ads = 0;
    /// Build index of the scene the loading screen opens next.
    int loading = 0;

  private:
    static rt::ClassStatic<std::shared_ptr<GameManager>> instance;
};

}  // namespace game
