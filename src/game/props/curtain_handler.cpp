#include "game/props/curtain_handler.hpp"

#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/interactable.hpp"
#include "game/props/area_lock.hpp"
#include "game/props/press_box.hpp"
#include "game/props/props_dump.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
constexpr float kUnlockDelay = 0.1f;
}  // namespace

CurtainHandler::CurtainHandler(const CurtainHandler& other)
    : rt::Behaviour(other),
      currentState(other.currentState),
      arrayOfAreaUnderConsidration(other.arrayOfAreaUnderConsidration),
      isToHideAlsoWhenClosed(other.isToHideAlsoWhenClosed),
      isWorkingIndependently(other.isWorkingIndependently),
      CurtainObject(other.CurtainObject),
      openStateBound(other.openStateBound),
      closeStateBound(other.closeStateBound),
      isColliderBased(other.isColliderBased),
      OpenClip(other.OpenClip),
      CloseClip(other.CloseClip),
      openingSound(other.openingSound),
      closingSound(other.closingSound),
      isfirst(other.isfirst) {}

void CurtainHandler::OnEnable() {
    if (!isWorkingIndependently) return;
    MainScript::OnMouseDown->Add(this, &CurtainHandler::OnTouchBegin);
    MainScript::OnMouseEnded->Add(this, &CurtainHandler::OnTouchEnded);
    subscribed_ = true;
}

void CurtainHandler::OnDisable() {
    if (subscribed_) {
        MainScript::OnMouseDown->Remove(this, &CurtainHandler::OnTouchBegin);
        MainScript::OnMouseEnded->Remove(this, &CurtainHandler::OnTouchEnded);
        subscribed_ = false;
    }
    locks_.GiveBack();
    if (GetNode().IsBeingDestroyed() || IsBeingDestroyed()) return;
    if (unlockPending_) {
        CancelInvoke("UnlockObjects");
        UnlockObjects();
    }
}

void CurtainHandler::Start() {
    isfirst = false;
    LockObjects();
    rt::Node* curtain = CurtainObject.Get();
    if (!curtain)
        rt::Log::Warning(Component::Describe() + ": no CurtainObject; the curtain answers no press");
    // The scene's pose of the curtain is the open one; at scale 1 it is closed.
    openStateBound = PressBox::Of(curtain, isColliderBased);
    if (curtain) curtain->SetLocalScale(rt::Vec3::One());
    closeStateBound = PressBox::Of(curtain, isColliderBased);
    if (curtain && (openStateBound.empty || closeStateBound.empty))
        rt::Log::Warning(Component::Describe() + ": its curtain '" + curtain->Path() +
                         "' has no box to press (hidden at " + "start, or no " +
                         (isColliderBased ? "collider" : "sprite") + "); taps cannot move it");
    if (auto* animator = GetNode().GetComponent<rt::Animator>()) animator->SetEnabled(true);
    currentState = curtainState::close;
    CloseTheLocker();
}

void CurtainHandler::SetCurrentState(curtainState value) {
    currentState = value;
    if (value == curtainState::close)
        CloseTheLocker();
    else
        OpenTheLocker();
}

void CurtainHandler::WriteCurrentState(int value) {
    if (value != 0 && value != 1) {
        rt::Log::Warning(Component::Describe() + ": CurrentState " + std::to_string(value) +
                         " is neither open (0) nor close (1); nothing changes");
        return;
    }
    SetCurrentState(static_cast<curtainState>(value));
}

void CurtainHandler::OnTouchBegin(rt::Vec3 screenPosition) {
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || ItemMover::selectedItem->Get() || gm.ForMiniGame) return;
    const std::optional<rt::Vec3> p = PressBox::WorldPoint(GetWorld(), screenPosition);
    if (!p) return;
    if (currentState == curtainState::close && PressBox::Hits(closeStateBound, *p)) {
        locks_.TakeBoth();
        currentState = curtainState::open;
        OpenTheLocker();
    } else if (currentState == curtainState::open && PressBox::Hits(openStateBound, *p)) {
        locks_.TakeBoth();
        currentState = curtainState::close;
        CloseTheLocker();
    }
}

void CurtainHandler::OnTouchEnded() {
    locks_.FingerLifted(true);
}

void CurtainHandler::PlayOnCurtain(const std::shared_ptr<rt::AnimationClip>& clip) {
    rt::Node* curtain = CurtainObject.Get();
    auto* animator = curtain ? curtain->GetComponent<rt::Animator>() : nullptr;
    if (animator && clip) animator->Play(clip->name);
}

void CurtainHandler::ShowAtOnce(curtainState value) {
    if (unlockPending_) {
        CancelInvoke("UnlockObjects");
        unlockPending_ = false;
    }
    currentState = value;
    isfirst = true;  // the silent first closing is behind it: the next one sounds
    const bool open = value == curtainState::open;
    const std::shared_ptr<rt::AnimationClip>& clip = open ? OpenClip : CloseClip;
    rt::Node* curtain = CurtainObject.Get();
    if (auto* animator = curtain ? curtain->GetComponent<rt::Animator>() : nullptr; animator && clip) {
        animator->Play(clip->name, 1.0f);
        animator->StepAnimation(0);  // the pose now, not after the first frame is drawn
    }
    if (open)
        UnlockObjects();
    else
        LockObjects();
}

void CurtainHandler::OpenTheLocker() {
    PlayEffectOnSoundManager(openingSound, *this);
    PlayOnCurtain(OpenClip);
    if (IsActiveAndEnabled()) {
        Invoke("UnlockObjects", kUnlockDelay);
        unlockPending_ = true;
    } else {
        UnlockObjects();
    }
}

void CurtainHandler::CloseTheLocker() {
    if (isfirst)
        PlayEffectOnSoundManager(closingSound, *this);
    else
        isfirst = true;
    PlayOnCurtain(CloseClip);
    // An opening whose unlock is still waiting must not unlock what a closed curtain hides.
    if (unlockPending_) {
        CancelInvoke("UnlockObjects");
        unlockPending_ = false;
    }
    LockObjects();
}

void CurtainHandler::LockObjects() {
    AreaLock::Apply(arrayOfAreaUnderConsidration, false, isToHideAlsoWhenClosed, false);
}

void CurtainHandler::UnlockObjects() {
    unlockPending_ = false;
    AreaLock::Apply(arrayOfAreaUnderConsidration, true, isToHideAlsoWhenClosed, false);
}

nlohmann::json CurtainHandler::DumpState() const {
    const rt::Node* curtain = CurtainObject.Get();
    const auto* animator = curtain ? curtain->GetComponent<rt::Animator>() : nullptr;
    return rt::Json{{"path", GetNode().Path()},
                    {"state", currentState == curtainState::open ? "open" : "close"},
                    {"moving", IsMoving()},
                    {"animationState", animator ? rt::Json(animator->CurrentState()) : rt::Json()},
                    {"areas", PropsDump::Areas(arrayOfAreaUnderConsidration)}};
}

void CurtainHandler::Describe(rt::KindBuilder<CurtainHandler>& k) {
    k.Field("currentState", &CurtainHandler::currentState)
        .Field("arrayOfAreaUnderConsidration", &CurtainHandler::arrayOfAreaUnderConsidration)
        .Field("isToHideAlsoWhenClosed", &CurtainHandler::isToHideAlsoWhenClosed)
        .Field("isWorkingIndependently", &CurtainHandler::isWorkingIndependently)
        .Field("CurtainObject", &CurtainHandler::CurtainObject)
        .Field("openStateBound", &CurtainHandler::openStateBound)
        .Field("closeStateBound", &CurtainHandler::closeStateBound)
        .Field("isColliderBased", &CurtainHandler::isColliderBased)
        .Field("OpenClip", &CurtainHandler::OpenClip)
        .Field("CloseClip", &CurtainHandler::CloseClip)
        .Field("openingSound", &CurtainHandler::openingSound)
        .Field("closingSound", &CurtainHandler::closingSound)
        .Field("isfirst", &CurtainHandler::isfirst)
        .Method("CurrentState", &CurtainHandler::WriteCurrentState)
        .Method("OpenTheLocker", &CurtainHandler::OpenTheLocker)
        .Method("CloseTheLocker", &CurtainHandler::CloseTheLocker)
        .Method("LockObjects", &CurtainHandler::LockObjects)
        .Method("UnlockObjects", &CurtainHandler::UnlockObjects)
        .Method("OnTouchEnded", &CurtainHandler::OnTouchEnded);
}

}  // namespace game
