/*
 * Polls the holder each frame and picks the character's animator state from the name of the object
 * lying on it. The check flag limits the idle request to once per emptying, and naming an
 * instrument's state arms it again.
 */
#include "game/interaction/placing_object_data_event_handler.hpp"

#include "runtime/anim/animator.hpp"
#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
// Gives null both for a vanished node and for one without an Animator, so callers need a single
// test.
rt::Animator* AnimatorOf(const rt::Handle<rt::Node>& n) {
    rt::Node* node = n.Get();
    return node ? node->GetComponent<rt::Animator>() : nullptr;
}
}  // namespace

void PlacingObjectDataEventHandler::Start() {
    if (GetNode().ChildCount() == 0 || !AnimatorOf(character)) {
        rt::Log::Warning(
            Component::Describe() +
            (GetNode().ChildCount() == 0 ? ": no holder child" : ": the character has no Animator") +
            "; instruments play nothing");
    }
}

void PlacingObjectDataEventHandler::Update() {
    rt::Node* holder = GetNode().Child(0);
    if (!holder) return;
    if (holder->ChildCount() == 0) {
        // check starts out true, so a holder that is empty from the beginning requests nothing.
        if (!check) {
            check = true;
            if (rt::Animator* a = AnimatorOf(character)) a->Play("Ideal Position");
        }
        return;
    }
    const std::string& name = holder->Child(0)->Name();
    const char* state = name == "Guitar" ? "PlayGuitar" : name == "Baja" ? "PlayBaja" : nullptr;
    // Any other object leaves the animator and check untouched.
    if (!state) return;
    // Asked every frame: restarting the state each time would freeze the strumming on its first frame.
    if (rt::Animator* a = AnimatorOf(character); a && a->CurrentState() != state) a->Play(state);
    check = false;
}

void PlacingObjectDataEventHandler::Describe(rt::KindBuilder<PlacingObjectDataEventHandler>& k) {
    k.Field("check", &PlacingObjectDataEventHandler::check)
        .Field("character", &PlacingObjectDataEventHandler::character);
}

}  // namespace game
