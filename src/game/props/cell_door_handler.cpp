#include "game/props/cell_door_handler.hpp"

#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/interactable.hpp"
#include "game/props/area_lock.hpp"
#include "game/props/press_box.hpp"
#include "game/props/props_dump.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
constexpr float kSlideTime = 0.5f;

void SetActive(const rt::Handle<rt::Node>& h, bool active) {
    if (rt::Node* n = h.Get()) n->SetActive(active);
}
void SetActive(const rt::Handle<rt::Collider>& h, bool active) {
    if (rt::Collider* c = h.Get()) c->GetNode().SetActive(active);
}
}  // namespace

CellDoorHandler::CellDoorHandler(const CellDoorHandler& other)
    : rt::Behaviour(other),
      OpenState(other.OpenState),
      CloseState(other.CloseState),
      AreaToEffect(other.AreaToEffect),
      Gate(other.Gate),
      GreenLight(other.GreenLight),
      Redight(other.Redight),
      isOpen(other.isOpen),
      working(other.working),
      myCamera(other.myCamera),
      OpenSound(other.OpenSound),
      CloseSound(other.CloseSound),
      isFirst(other.isFirst) {}

void CellDoorHandler::OnEnable() {
    MainScript::OnMouseDown->Add(this, &CellDoorHandler::OnTouchBegin);
    MainScript::OnMouseEnded->Add(this, &CellDoorHandler::OnTouchEnded);
}

void CellDoorHandler::OnDisable() {
    MainScript::OnMouseDown->Remove(this, &CellDoorHandler::OnTouchBegin);
    MainScript::OnMouseEnded->Remove(this, &CellDoorHandler::OnTouchEnded);
    locks_.GiveBack();
    if (GetNode().IsBeingDestroyed() || IsBeingDestroyed()) {
        slide_.Kill();
        return;
    }
    // A gate stopped half way would keep `working` set and ignore every press from then on.
    if (slide_.IsActive()) {
        slide_.Kill();
        if (rt::Node* gate = Gate.Get()) {
            rt::Vec3 p = gate->LocalPosition();
            gate->SetLocalPosition({slideTo_, p.y, p.z});
        }
        SlideEnded();
    }
}

void CellDoorHandler::Start() {
    myCamera = rt::Camera::Main(GetWorld());
    isFirst = false;
    working = false;
    if (isOpen)
        UnlockCell();
    else
        LockCell();
}

void CellDoorHandler::OnTouchBegin(rt::Vec3 screenPosition) {
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || ItemMover::selectedItem->Get() || gm.ForMiniGame) return;
    const std::optional<rt::Vec3> p = PressBox::WorldPoint(myCamera.Get(), screenPosition);
    if (!p || working) return;
    auto box = [](const rt::Handle<rt::Collider>& h) { return h.Get() ? h.Get()->Bounds() : rt::Bounds{}; };
    if (PressBox::Hits(box(OpenState), *p)) {
        locks_.TakeBoth();
        LockCell();
    } else if (PressBox::Hits(box(CloseState), *p)) {
        locks_.TakeBoth();
        UnlockCell();
    }
}

void CellDoorHandler::OnTouchEnded() {
    locks_.FingerLifted(true, true);
}

void CellDoorHandler::SetAreas(bool value) {
    for (const auto& h : AreaToEffect) {
        rt::Collider* c = h.Get();
        if (!c) continue;
        AreaLock::SetOnPoints(c, value, false);
        // Every collider the gate switched off comes back, areas with a placing area or not.
        c->SetEnabled(value);
    }
}

void CellDoorHandler::LockCell() {
    working = true;
    SetActive(CloseState, true);
    SetActive(OpenState, false);
    SetAreas(false);
    SetActive(GreenLight, false);
    if (isFirst)
        PlayEffectOnSoundManager(CloseSound, *this);
    else
        isFirst = true;
    Slide(kClosedX, false);
}

void CellDoorHandler::UnlockCell() {
    working = true;
    SetActive(OpenState, true);
    SetActive(CloseState, false);
    SetActive(Redight, false);
    PlayEffectOnSoundManager(OpenSound, *this);
    Slide(kOpenX, true);
}

void CellDoorHandler::Slide(float x, bool opens) {
    slide_.Kill();
    slideTo_ = x;
    slideOpens_ = opens;
    rt::Node* gate = Gate.Get();
    if (!gate) {
        SlideEnded();  // nothing to move: the gate is where it is going at once
        return;
    }
    rt::Handle<CellDoorHandler> self(this);
    slide_ = rt::Tween::LocalMoveX(*gate, x, kSlideTime).OnComplete([self] {
        if (CellDoorHandler* me = self.Get()) me->SlideEnded();
    });
}

void CellDoorHandler::SlideEnded() {
    if (slideOpens_) {
        SetAreas(true);
        SetActive(GreenLight, true);
    } else {
        SetActive(Redight, true);
    }
    working = false;
}

void CellDoorHandler::ShowAtOnce(bool open) {
    slide_.Kill();
    isFirst = true;  // the silent first closing is behind it: the next one sounds
    SetActive(OpenState, open);
    SetActive(CloseState, !open);
    SetActive(GreenLight, open);
    SetActive(Redight, !open);
    if (rt::Node* gate = Gate.Get()) {
        const rt::Vec3 p = gate->LocalPosition();
        gate->SetLocalPosition({open ? kOpenX : kClosedX, p.y, p.z});
    }
    SetAreas(open);
    working = false;
}

bool CellDoorHandler::IsOpenNow() const {
    const rt::Collider* open = OpenState.Get();
    return open && open->GetNode().ActiveSelf();
}

nlohmann::json CellDoorHandler::DumpState() const {
    const rt::Node* gate = Gate.Get();
    auto shown = [](const rt::Handle<rt::Node>& h) { return h.Get() && h.Get()->ActiveSelf(); };
    return rt::Json{{"path", GetNode().Path()},
                    {"open", IsOpenNow()},
                    {"working", working},
                    {"gateX", gate ? rt::Json(gate->LocalPosition().x) : rt::Json()},
                    {"greenLight", shown(GreenLight)},
                    {"redLight", shown(Redight)},
                    {"areas", PropsDump::Areas(AreaToEffect)}};
}

void CellDoorHandler::Describe(rt::KindBuilder<CellDoorHandler>& k) {
    k.Field("OpenState", &CellDoorHandler::OpenState)
        .Field("CloseState", &CellDoorHandler::CloseState)
        .Field("AreaToEffect", &CellDoorHandler::AreaToEffect)
        .Field("Gate", &CellDoorHandler::Gate)
        .Field("GreenLight", &CellDoorHandler::GreenLight)
        .Field("Redight", &CellDoorHandler::Redight)
        .Field("isOpen", &CellDoorHandler::isOpen)
        .Field("working", &CellDoorHandler::working)
        .Field("myCamera", &CellDoorHandler::myCamera)
        .Field("OpenSound", &CellDoorHandler::OpenSound)
        .Field("CloseSound", &CellDoorHandler::CloseSound)
        .Field("isFirst", &CellDoorHandler::isFirst)
        .Method("LockCell", &CellDoorHandler::LockCell)
        .Method("UnlockCell", &CellDoorHandler::UnlockCell)
        .Method("OnTouchEnded", &CellDoorHandler::OnTouchEnded);
}

}  // namespace game
