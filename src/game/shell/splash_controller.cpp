/*
 * Turns the names of two clips into Animator states: Awake publishes the instance, Start finds the
 * Animator and plays the opening, and CloseSplash waits for a call.
 */
#include "game/shell/splash_controller.hpp"

#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"

namespace game {

rt::ClassStatic<rt::Handle<SplashController>> SplashController::instance{};

void SplashController::Describe(rt::KindBuilder<SplashController>& k) {
    k.Field("openingAnimation", &SplashController::openingAnimation)
        .Field("closingAnimation", &SplashController::closingAnimation)
        .Field("myAnimator", &SplashController::myAnimator)
        .Method("OpenSplash", &SplashController::OpenSplash)
        .Method("CloseSplash", &SplashController::CloseSplash);
}

void SplashController::Awake() {
    // With several controllers, the last one to wake is the one published.
    instance = rt::Handle<SplashController>(this);
}

void SplashController::Start() {
    // Replaces any Animator set by scene data, and must come before OpenSplash, which plays
    // through it.
    myAnimator = rt::Handle<rt::Animator>(GetNode().GetComponent<rt::Animator>());
    OpenSplash();
}

void SplashController::OpenSplash() {
    if (rt::Animator* a = myAnimator.Get(); a && openingAnimation) a->Play(openingAnimation->name);
}

void SplashController::CloseSplash() {
    if (rt::Animator* a = myAnimator.Get(); a && closingAnimation) a->Play(closingAnimation->name);
}

}  // namespace game
