#pragma once
// SplashController: plays a splash's opening animation when it starts and its closing one when
// asked (bound to buttons or animation events). Only the clips' names are used: they name the
// Animator's states on the same object.
#include <memory>

#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Animator;
struct AnimationClip;
}  // namespace rt

namespace game {

class SplashController : public rt::Behaviour {
    RT_COMPONENT(SplashController)

  public:
    static rt::ClassStatic<rt::Handle<SplashController>> instance;
    std::shared_ptr<rt::AnimationClip> openingAnimation;
    std::shared_ptr<rt::AnimationClip> closingAnimation;
    rt::Handle<rt::Animator> myAnimator;

    void Awake() override;
    void Start() override;
    void OpenSplash();
    void CloseSplash();

    static void Describe(rt::KindBuilder<SplashController>& k);
};

}  // namespace game
