#include "game/props/locker_object.hpp"

#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/interactable.hpp"
#include "game/props/area_lock.hpp"
#include "game/props/press_box.hpp"
#include "game/props/props_dump.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
constexpr float kSwingTime = 1.0f;
constexpr float kUnlockDelay = 0.1f;
}  // namespace

LockerObject::LockerObject(const LockerObject& other)
    : rt::Behaviour(other),
      currentState(other.currentState),
      ForWindows(other.ForWindows),
      windows(other.windows),
      curtain(other.curtain),
      arrayOfAreaUnderConsidration(other.arrayOfAreaUnderConsidration),
      isToHideAlsoWhenClosed(other.isToHideAlsoWhenClosed),
      isWorkingIndependently(other.isWorkingIndependently),
      isAngleBased(other.isAngleBased),
      rotationAngleY(other.rotationAngleY),
      defaultRotationY(other.defaultRotationY),
      stop(other.stop),
      OpenStateImage(other.OpenStateImage),
      CloseStateImage(other.CloseStateImage),
      openStateBound(other.openStateBound),
      closeStateBound(other.closeStateBound),
      isColliderBased(other.isColliderBased),
      openingSound(other.openingSound),
      closingSound(other.closingSound),
      isfirst(other.isfirst) {}

void LockerObject::OnEnable() {
    if (!isWorkingIndependently) return;
    MainScript::OnMouseDown->Add(this, &LockerObject::OnTouchBegin);
    MainScript::OnMouseEnded->Add(this, &LockerObject::OnTouchEnded);
    subscribed_ = true;
}

void LockerObject::OnDisable() {
    // Unsubscribe what was subscribed, even if the flag changed in between.
    if (subscribed_) {
        MainScript::OnMouseDown->Remove(this, &LockerObject::OnTouchBegin);
        MainScript::OnMouseEnded->Remove(this, &LockerObject::OnTouchEnded);
        subscribed_ = false;
    }
    // The release this press waited for will not reach a disabled locker.
    locks_.GiveBack();
    if (GetNode().IsBeingDestroyed() || IsBeingDestroyed()) {
        swing_.Kill();
        return;
    }
    FinishNow();
}

void LockerObject::Start() {
    defaultRotationY = GetNode().Euler().y;
    isfirst = false;
    openStateBound.assign(OpenStateImage.size(), rt::Bounds{});
    LockObjects();
    if (!isAngleBased) {
        // Taken now, before the closed state is first shown, and never again.
        for (size_t i = 0; i < OpenStateImage.size(); ++i) {
            openStateBound[i] = PressBox::Of(OpenStateImage[i].Get(), isColliderBased);
            WarnIfNoBox(openStateBound[i], OpenStateImage[i].Get(), "close");
        }
        closeStateBound = PressBox::Of(CloseStateImage.Get(), isColliderBased);
        WarnIfNoBox(closeStateBound, CloseStateImage.Get(), "open");
    }
    currentState = lockerState::close;
    CloseTheLocker();
}

void LockerObject::WarnIfNoBox(const rt::Bounds& box, const rt::Node* picture, const char* change) const {
    // The boxes are measured once: a picture the scene leaves hidden, or one without a sprite (or
    // collider), can never be pressed, and the locker would stay stuck in that state.
    if (!box.empty) return;
    rt::Log::Warning(Component::Describe() + ": " +
                     (picture ? "its picture '" + picture->Path() + "'" : "a missing picture") +
                     " has no box to press (hidden at start, or no " +
                     (isColliderBased ? "collider" : "sprite") + "); a tap cannot " + change + " the locker");
}

void LockerObject::SetCurrentState(lockerState value) {
    currentState = value;
    if (value == lockerState::close)
        CloseTheLocker();
    else
        OpenTheLocker();
}

void LockerObject::WriteCurrentState(int value) {
    if (value != 0 && value != 1) {
        rt::Log::Warning(Component::Describe() + ": CurrentState " + std::to_string(value) +
                         " is neither open (0) nor close (1); nothing changes");
        return;
    }
    SetCurrentState(static_cast<lockerState>(value));
}

void LockerObject::OnTouchBegin(rt::Vec3 screenPosition) {
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || ItemMover::selectedItem->Get() || gm.ForMiniGame) return;
    const std::optional<rt::Vec3> p = PressBox::WorldPoint(GetWorld(), screenPosition);
    if (!p) return;
    if (isAngleBased) {
        if (!PressBox::Hits(PressBox::OfBoxCollider(&GetNode()), *p)) return;
        locks_.TakeCamera();
        // A tap while the door swings turns it back: the new swing replaces the running one.
        stop = true;
        SetCurrentState(currentState == lockerState::open ? lockerState::close : lockerState::open);
        return;
    }
    if (currentState == lockerState::open) {
        for (const rt::Bounds& box : openStateBound)
            if (PressBox::Hits(box, *p)) {
                locks_.TakeBoth();
                SetCurrentState(lockerState::close);
                return;
            }
        return;
    }
    if (PressBox::Hits(closeStateBound, *p)) {
        locks_.TakeBoth();
        SetCurrentState(lockerState::open);
    }
}

void LockerObject::OnTouchEnded() {
    // Every release, whether or not the press was on this locker.
    locks_.FingerLifted(true);
}

void LockerObject::OpenTheLocker() {
    PlayEffectOnSoundManager(openingSound, *this);
    if (isAngleBased) {
        const rt::Vec3 e = GetNode().Euler();
        Swing({e.x, rotationAngleY, e.z}, true);
    } else {
        if (rt::Node* closed = CloseStateImage.Get()) closed->SetActive(false);
        for (const auto& h : OpenStateImage)
            if (rt::Node* n = h.Get()) n->SetActive(true);
        if (IsActiveAndEnabled()) {
            Invoke("UnlockObjects", kUnlockDelay);
            unlockPending_ = true;
        } else {
            UnlockObjects();  // a switched-off locker has no clock to wait on
        }
    }
    if (windows)
        if (rt::Node* c = curtain.Get()) c->SetActive(true);
}

void LockerObject::CloseTheLocker() {
    if (isfirst)
        PlayEffectOnSoundManager(closingSound, *this);
    else
        isfirst = true;
    // An opening whose unlock is still waiting must not unlock a closed locker.
    if (unlockPending_) {
        CancelInvoke("UnlockObjects");
        unlockPending_ = false;
    }
    LockObjects();
    if (!isAngleBased) {
        for (const auto& h : OpenStateImage)
            if (rt::Node* n = h.Get()) n->SetActive(false);
        if (rt::Node* closed = CloseStateImage.Get()) closed->SetActive(true);
    } else {
        const rt::Vec3 e = GetNode().Euler();
        Swing({e.x, defaultRotationY, e.z}, false);
    }
}

void LockerObject::LockObjects() {
    AreaLock::Apply(arrayOfAreaUnderConsidration, false, isToHideAlsoWhenClosed, true);
}

void LockerObject::UnlockObjects() {
    unlockPending_ = false;
    AreaLock::Apply(arrayOfAreaUnderConsidration, true, isToHideAlsoWhenClosed, true);
    if (ForWindows) GetNode().SetActive(false);
}

void LockerObject::ShowAtOnce(lockerState value) {
    swing_.Kill();
    if (unlockPending_) {
        CancelInvoke("UnlockObjects");
        unlockPending_ = false;
    }
    currentState = value;
    stop = false;
    isfirst = true;  // the silent first closing is behind it: the next one sounds
    const bool open = value == lockerState::open;
    if (isAngleBased) {
        // The pose a swing ends in (its target is made the same way).
        const rt::Vec3 e = GetNode().Euler();
        GetNode().SetLocalEuler({e.x, open ? rotationAngleY : defaultRotationY, e.z});
    } else {
        if (rt::Node* closed = CloseStateImage.Get()) closed->SetActive(!open);
        for (const auto& h : OpenStateImage)
            if (rt::Node* n = h.Get()) n->SetActive(open);
    }
    if (open) {
        if (windows)
            if (rt::Node* c = curtain.Get()) c->SetActive(true);
        UnlockObjects();
    } else {
        LockObjects();
    }
}

bool LockerObject::IsMoving() const {
    return swing_.IsActive() || unlockPending_;
}

void LockerObject::Swing(rt::Vec3 euler, bool opens) {
    // Only one swing at a time: the one it replaces never reaches its end, nor its unlock.
    swing_.Kill();
    swingTo_ = euler;
    swingOpens_ = opens;
    rt::Handle<LockerObject> self(this);
    swing_ = rt::Tween::LocalRotate(GetNode(), euler, kSwingTime).OnComplete([self] {
        if (LockerObject* me = self.Get()) me->SwingEnded();
    });
}

void LockerObject::SwingEnded() {
    if (swingOpens_) UnlockObjects();
    stop = false;
}

void LockerObject::FinishNow() {
    if (swing_.IsActive()) {
        swing_.Kill();
        GetNode().SetLocalEuler(swingTo_);
        SwingEnded();
    }
    if (unlockPending_) {
        CancelInvoke("UnlockObjects");
        UnlockObjects();
    }
}

nlohmann::json LockerObject::DumpState() const {
    rt::Json out{{"path", GetNode().Path()},
                 {"state", currentState == lockerState::open ? "open" : "close"},
                 {"isAngleBased", isAngleBased},
                 {"moving", IsMoving()},
                 {"stop", stop}};
    if (isAngleBased) {
        out["rotationY"] = GetNode().LocalEuler().y;
    } else {
        const rt::Node* closed = CloseStateImage.Get();
        out["closedPictureShown"] = closed && closed->ActiveSelf();
    }
    out["areas"] = PropsDump::Areas(arrayOfAreaUnderConsidration);
    return out;
}

void LockerObject::Describe(rt::KindBuilder<LockerObject>& k) {
    k.Field("currentState", &LockerObject::currentState)
        .Field("ForWindows", &LockerObject::ForWindows)
        .Field("windows", &LockerObject::windows)
        .Field("curtain", &LockerObject::curtain)
        .Field("arrayOfAreaUnderConsidration", &LockerObject::arrayOfAreaUnderConsidration)
        .Field("isToHideAlsoWhenClosed", &LockerObject::isToHideAlsoWhenClosed)
        .Field("isWorkingIndependently", &LockerObject::isWorkingIndependently)
        .Field("isAngleBased", &LockerObject::isAngleBased)
        .Field("rotationAngleY", &LockerObject::rotationAngleY)
        .Field("defaultRotationY", &LockerObject::defaultRotationY)
        .Field("stop", &LockerObject::stop)
        .Field("OpenStateImage", &LockerObject::OpenStateImage)
        .Field("CloseStateImage", &LockerObject::CloseStateImage)
        .Field("openStateBound", &LockerObject::openStateBound)
        .Field("closeStateBound", &LockerObject::closeStateBound)
        .Field("isColliderBased", &LockerObject::isColliderBased)
        .Field("openingSound", &LockerObject::openingSound)
        .Field("closingSound", &LockerObject::closingSound)
        .Field("isfirst", &LockerObject::isfirst)
        .Method("CurrentState", &LockerObject::WriteCurrentState)
        .Method("OpenTheLocker", &LockerObject::OpenTheLocker)
        .Method("CloseTheLocker", &LockerObject::CloseTheLocker)
        .Method("LockObjects", &LockerObject::LockObjects)
        .Method("UnlockObjects", &LockerObject::UnlockObjects)
        .Method("OnTouchEnded", &LockerObject::OnTouchEnded);
}

}  // namespace game
