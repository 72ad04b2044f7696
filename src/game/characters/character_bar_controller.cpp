#include "game/characters/character_bar_controller.hpp"

#include <algorithm>
#include <limits>

#include "game/characters/character_manager.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_tween.hpp"

namespace game {

rt::ClassStatic<rt::Handle<CharacterBarController>> CharacterBarController::instance{};

namespace {
constexpr float kMoveTime = 0.8f;
constexpr float kShiftTime = 0.25f;
constexpr float kTakenScore = 100.0f;
// Canvas units between the screen's top edge and a button slid away above it.
constexpr float kAwayMargin = 10.0f;

bool FlagsHoldInput() {
    const GameManager& gm = GameManager::Instance();
    return gm.ForUI || gm.ForMiniGame;
}
}  // namespace

CharacterBarController::CharacterBarController(const CharacterBarController& other)
    : rt::Behaviour(other),
      isScrollingOff(other.isScrollingOff),
      isCharacterPanelOpen(other.isCharacterPanelOpen),
      isAutoGetStandingPoints(other.isAutoGetStandingPoints),
      arrayOfStandingPoints(other.arrayOfStandingPoints),
      CharacterScalingUpFactor(other.CharacterScalingUpFactor),
      CharacterScalingDownFactor(other.CharacterScalingDownFactor),
      MakeScalingUpFactor_CharacterScale(other.MakeScalingUpFactor_CharacterScale),
      characterPanelTransform(other.characterPanelTransform),
      characterPanelButton(other.characterPanelButton),
      ButtonYPositionWithHiddenPanel(other.ButtonYPositionWithHiddenPanel),
      ButtonYPositionWithShowingPanel(other.ButtonYPositionWithShowingPanel),
      buttonsAwayWhileOpen(other.buttonsAwayWhileOpen),
      myCamera(other.myCamera),
      myBarRenderer(other.myBarRenderer),
      stop(other.stop),
      location(other.location),
      onTouchMove(other.onTouchMove),
      panelHeight(other.panelHeight),
      originalPositionY(other.originalPositionY),
      cameraInitPositionY(other.cameraInitPositionY),
      minimum_CameraX(other.minimum_CameraX),
      maximum_CameraX(other.maximum_CameraX),
      TouchStartingPosition(other.TouchStartingPosition),
      currentTouchPosition(other.currentTouchPosition),
      PanelStartingPostion(other.PanelStartingPostion),
      isFirstTime(other.isFirstTime) {}

CharacterBarController::~CharacterBarController() = default;

// ---------------------------------------------------------------------------------------------------
// Life

void CharacterBarController::Awake() {
    instance = rt::Handle<CharacterBarController>(this);
}

void CharacterBarController::OnEnable() {
    MainScript::OnMouseDown->Add(this, &CharacterBarController::OnTouchBegin);
    MainScript::OnMouseMoved->Add(this, &CharacterBarController::OnTouchMoved);
    MainScript::OnMouseEnded->Add(this, &CharacterBarController::OnTouchEnded);
}

void CharacterBarController::OnDisable() {
    MainScript::OnMouseDown->Remove(this, &CharacterBarController::OnTouchBegin);
    MainScript::OnMouseMoved->Remove(this, &CharacterBarController::OnTouchMoved);
    MainScript::OnMouseEnded->Remove(this, &CharacterBarController::OnTouchEnded);
    // Switched off before the scroll's release came: that release will not reach us.
    onTouchMove = false;
    CameraController::cameraLock.Give(scrollHold_);
}

void CharacterBarController::OnDestroy() {
    // A bar going away half-way through opening or closing never hears its camera arrive.
    CameraController::cameraLock.Give(moveHold_);
    CameraController::cameraLock.Give(scrollHold_);
    if (rt::UiButton* b = characterPanelButton.Get(); b && buttonHooked_) b->onClick.RemoveOwner(this);
}

void CharacterBarController::Start() {
    isFirstTime = false;
    myCamera = rt::Camera::Main(GetWorld());
    myBarRenderer = GetNode().GetComponent<rt::SpriteRenderer>();
    if (!myCamera.Get() || !myBarRenderer.Get()) {
        rt::Log::Warning(Component::Describe() +
                         ": the bar needs a camera and a sprite of its own; it stays shut");
        return;
    }
    SetPanelRelatedSettings();
    CalculatePositionsData();

    rt::Node& node = GetNode();
    if (isAutoGetStandingPoints) {
        arrayOfStandingPoints.clear();
        for (size_t i = 0; i < node.ChildCount(); ++i) arrayOfStandingPoints.emplace_back(node.Child(i));
    }
    const float f = CharacterScalingUpFactor;
    for (size_t p = 0; p < arrayOfStandingPoints.size(); ++p) {
        CharacterManager* c = CharacterOn(p);
        if (!c) continue;
        c->isInCharacterBar = true;
        if (MakeScalingUpFactor_CharacterScale) c->originalScale = rt::Vec3{f, f, 1};
    }
    for (rt::SpriteRenderer* s : node.GetComponentsInChildren<rt::SpriteRenderer>(false))
        s->sortingLayerName = "Character_Layer";

    if (rt::Node* t = characterPanelTransform.Get()) characterPanelButton = t->GetComponent<rt::UiButton>();
    if (rt::UiButton* b = characterPanelButton.Get()) {
        b->onClick.Add(this, &CharacterBarController::PanelButtonFunction);
        buttonHooked_ = true;
    } else {
        rt::Log::Warning(Component::Describe() + ": no panel button; the bar cannot be opened by the child");
    }
    awayHomeY_.clear();
    for (const auto& away : buttonsAwayWhileOpen) {
        const rt::UiRect* rect = away.Get() ? away->GetComponent<rt::UiRect>() : nullptr;
        if (away.Get() && !rect)
            rt::Log::Warning(Component::Describe() + ": '" + away->Path() +
                             "' has no UiRect; it stays where it is while the bar is open");
        awayHomeY_.push_back(rect ? rect->anchoredPosition.y : 0.0f);
    }
    // The hand areas of the characters in the bar take nothing.
    for (PlacingObjectData* area : node.GetComponentsInChildren<PlacingObjectData>(true))
        if (rt::Collider* c = area->myCollider2D.Get())
            c->SetEnabled(false);
        else if (rt::Collider* own = area->GetNode().GetComponent<rt::Collider>())
            own->SetEnabled(false);
    ClosePanel();
}

void CharacterBarController::SetPanelRelatedSettings() {
    rt::Camera* cam = myCamera.Get();
    rt::SpriteRenderer* bar = myBarRenderer.Get();
    if (!cam || !bar) return;
    const rt::Vec2 screen = cam->ScreenSize();
    const float halfView = cam->orthographicSize * screen.x / screen.y;
    const rt::Vec3 size = bar->Bounds().Size();
    panelHeight = size.y;
    rt::Node& node = bar->GetNode();
    const rt::Vec3 p = node.Position();
    // Its top edge touches the background's bottom edge.
    node.SetPosition(
        rt::Vec3{p.x, cam->GetNode().Position().y - *MainScript::maxHeightFromCenter - size.y * 0.5f, p.z});
    const float x0 = node.LocalPosition().x;
    minimum_CameraX = halfView + x0 - size.x * 0.5f;
    maximum_CameraX = x0 + size.x * 0.5f - halfView;
    if (isScrollingOff) {
        isScrollingOff = false;
        const float scale = node.LossyScale().x != 0 ? node.LossyScale().x : 1.0f;
        const rt::Vec2 drawn = bar->LocalSize();
        bar->drawMode = rt::SpriteRenderer::kSliced;
        bar->size = rt::Vec2{drawn.x + 2 * minimum_CameraX / scale, drawn.y};
        SetPanelRelatedSettings();
    }
}

void CharacterBarController::CalculatePositionsData() {
    originalPositionY = GetNode().LocalPosition().y;
    if (rt::Camera* cam = myCamera.Get()) cameraInitPositionY = cam->GetNode().Position().y;
}

// ---------------------------------------------------------------------------------------------------
// Opening and closing

void CharacterBarController::PlayClick() const {
    if (SoundManager* sm = SoundManager::instance->Get()) PlayEffectOnSoundManager(sm->buttonClick, *this);
}

void CharacterBarController::SetButtonInteractable(bool on) const {
    if (rt::UiButton* b = characterPanelButton.Get()) b->interactable = on;
}

CharacterManager* CharacterBarController::CharacterOn(size_t p) const {
    if (p >= arrayOfStandingPoints.size()) return nullptr;
    rt::Node* point = arrayOfStandingPoints[p].Get();
    rt::Node* first = point ? point->Child(0) : nullptr;
    return first ? first->GetComponent<CharacterManager>() : nullptr;
}

void CharacterBarController::MoveButtons(bool open) {
    for (rt::Tween& t : buttonMoves_) t.Kill();
    buttonMoves_.clear();
    const auto slide = [this](rt::UiRect& rect, float y) {
        if (rect.anchoredPosition.y != y) buttonMoves_.push_back(rt::UiTween::AnchorPosY(rect, y, kMoveTime));
    };
    for (size_t i = 0; i < buttonsAwayWhileOpen.size() && i < awayHomeY_.size(); ++i) {
        rt::Node* away = buttonsAwayWhileOpen[i].Get();
        rt::UiRect* rect = away ? away->GetComponent<rt::UiRect>() : nullptr;
        if (!rect) continue;
        // Measured from its anchor on the top edge, this puts the button's lower edge just above it.
        slide(*rect, open ? rect->sizeDelta.y * rect->pivot.y + kAwayMargin : awayHomeY_[i]);
    }
}

void CharacterBarController::PanelButtonFunction() {
    if (FlagsHoldInput()) return;
    if (ItemMover::selectedItem->Get()) OnTouchEnded();
    if (stop)
        OpenPanel();
    else
        ClosePanel();
}

void CharacterBarController::ScaleCharacters(float factor, bool handsOn) {
    for (size_t p = 0; p < arrayOfStandingPoints.size(); ++p) {
        CharacterManager* c = CharacterOn(p);
        if (!c) continue;
        rt::Tween::Scale(c->GetNode(), factor, kMoveTime);
        if (auto* own = c->GetNode().GetComponent<PlacingObjectData>()) own->SetEnabled(handsOn);
        for (auto& hand : c->arrayOfHands)
            if (rt::Node* h = hand.Get()) h->SetActive(handsOn);
    }
}

void CharacterBarController::ScaleUpCharacter() {
    ScaleCharacters(CharacterScalingUpFactor, true);
}

void CharacterBarController::ScaleDownCharacter() {
    ScaleCharacters(CharacterScalingDownFactor, false);
}

void CharacterBarController::OpenPanel() {
    rt::Camera* cam = myCamera.Get();
    if (!cam) return;
    PlayClick();
    SetButtonInteractable(false);
    CameraController::cameraLock.Take(moveHold_);
    GetNode().SetActive(true);
    ScaleUpCharacter();
    MoveButtons(true);
    rt::Node& camNode = cam->GetNode();
    rt::Tween::KillAll(GetNode());
    rt::Tween::KillAll(camNode);
    rt::Tween::LocalMoveY(GetNode(), originalPositionY + panelHeight, kMoveTime);
    rt::Handle<CharacterBarController> self(this);
    rt::Tween::MoveY(camNode, cameraInitPositionY - panelHeight, kMoveTime).OnComplete([self] {
        CharacterBarController* me = self.Get();
        if (!me) return;
        CameraController::cameraLock.Give(me->moveHold_);
        me->stop = false;
        me->SetButtonInteractable(true);
        me->isCharacterPanelOpen = true;
        for (size_t p = 0; p < me->arrayOfStandingPoints.size(); ++p) {
            CharacterManager* c = me->CharacterOn(p);
            if (!c) continue;
            c->isAllowToDrag = true;
            if (auto* col = c->GetNode().GetComponent<rt::Collider>()) col->SetEnabled(true);
        }
    });
}

void CharacterBarController::ClosePanel() {
    rt::Camera* cam = myCamera.Get();
    if (!cam) return;
    if (isFirstTime)
        PlayClick();
    else
        isFirstTime = true;
    SetButtonInteractable(false);
    CameraController::cameraLock.Take(moveHold_);
    stop = true;
    for (size_t p = 0; p < arrayOfStandingPoints.size(); ++p) {
        CharacterManager* c = CharacterOn(p);
        if (!c) continue;
        c->isAllowToDrag = false;
        if (auto* col = c->GetNode().GetComponent<rt::Collider>()) col->SetEnabled(false);
    }
    ScaleDownCharacter();
    MoveButtons(false);
    rt::Node& camNode = cam->GetNode();
    rt::Tween::KillAll(GetNode());
    rt::Tween::KillAll(camNode);
    rt::Tween::LocalMoveY(GetNode(), originalPositionY, kMoveTime);
    rt::Handle<CharacterBarController> self(this);
    rt::Tween::MoveY(camNode, cameraInitPositionY, kMoveTime).OnComplete([self] {
        CharacterBarController* me = self.Get();
        if (!me) return;
        CameraController::cameraLock.Give(me->moveHold_);
        me->GetNode().SetActive(false);
        me->SetButtonInteractable(true);
        me->isCharacterPanelOpen = false;
    });
}

// ---------------------------------------------------------------------------------------------------
// Touches

rt::Vec3 CharacterBarController::PointerWorld() const {
    rt::Camera* cam = myCamera.Get();
    if (!cam) return {};
    const rt::Vec2 p = rt::InputService::Of(GetWorld()).MousePosition();
    const rt::Vec3 w = cam->ScreenToWorld(rt::Vec3{p.x, p.y, 0});
    return rt::Vec3{w.x, w.y, 0};
}

bool CharacterBarController::BarContains(rt::Vec3 world) const {
    // The bar, the finger and the characters share one depth; only x and y decide.
    rt::SpriteRenderer* bar = myBarRenderer.Get();
    return bar && bar->Bounds().ContainsXY(world);
}

void CharacterBarController::OnTouchBegin(rt::Vec3 mosPosition) {
    if (rt::Camera* cam = myCamera.Get()) {
        const rt::Vec3 w = cam->ScreenToWorld(mosPosition);
        location = rt::Vec3{w.x, w.y, 0};
    }
    if (stop) return;
    if (!BarContains(location) || FlagsHoldInput()) return;
    CameraController::cameraLock.Take(scrollHold_);
    const rt::Vec2 p = rt::InputService::Of(GetWorld()).MousePosition();
    TouchStartingPosition = rt::Vec3{p.x, p.y, 0};
    PanelStartingPostion = GetNode().LocalPosition();
    onTouchMove = true;
}

void CharacterBarController::OnTouchMoved() {
    if (stop) return;
    location = PointerWorld();
    // A character carried over the bar makes room wherever its drag began: one brought back from the
    // room must find the point under the finger free just as one lifted out of the bar does.
    if (rt::Node* dragged = ItemMover::selectedItem->Get()) {
        MakeRoomFor(*dragged);
        return;
    }
    if (!onTouchMove || !BarContains(location)) return;
    rt::Camera* cam = myCamera.Get();
    if (!cam) return;
    const rt::Vec2 p = rt::InputService::Of(GetWorld()).MousePosition();
    currentTouchPosition = rt::Vec3{p.x, p.y, 0};
    const rt::Vec3 d = cam->ScreenToWorld(currentTouchPosition) - cam->ScreenToWorld(TouchStartingPosition);
    float x = PanelStartingPostion.x + d.x;
    // Fewer points than fit on the screen: the limits cross, and the bar stays centred on the view.
    if (minimum_CameraX > maximum_CameraX)
        x = (minimum_CameraX + maximum_CameraX) * 0.5f;
    else
        x = std::clamp(x, minimum_CameraX, maximum_CameraX);
    const rt::Vec3 local = GetNode().LocalPosition();
    GetNode().SetLocalPosition(rt::Vec3{x, local.y, local.z});
}

void CharacterBarController::MakeRoomFor(rt::Node& dragged) {
    if (!dragged.CompareTag("Character") || !BarContains(dragged.Position())) return;
    const int g = FindTheNearestChildPoint(&dragged);
    // The free point nearest the finger: once the point under the finger is free it is that one, and
    // further moves over it change nothing. (The first free point of the row would send the others
    // marching on towards it with every move while other points lie free nearer.)
    const int free = FindTheNearestChild_WithoutParent(&dragged);
    if (free < 0 || g == free) return;
    auto shift = [this](int from, int to) {
        rt::Node* p = arrayOfStandingPoints[static_cast<size_t>(from)].Get();
        rt::Node* q = arrayOfStandingPoints[static_cast<size_t>(to)].Get();
        if (!p || !q || p->ChildCount() == 0) return;
        rt::Node* c = p->Child(0);
        c->SetParent(q);
        rt::Tween::LocalMoveX(c, 0.0f, kShiftTime);
    };
    // From the free end, so each character moves exactly one place towards the free point.
    if (g < free)
        for (int p = free - 1; p >= g; --p) shift(p, p + 1);
    else
        for (int p = free + 1; p <= g; ++p) shift(p, p - 1);
}

void CharacterBarController::OnTouchEnded() {
    onTouchMove = false;
    // The scroll's own hold goes back whatever the flags say now: they may have changed since the press.
    if (FlagsHoldInput()) {
        CameraController::cameraLock.Give(scrollHold_);
        return;
    }
    // A lock someone else holds, a prop's press or a drag, stays held.
    CameraController::cameraLock.Release(scrollHold_);
    rt::Node* dragged = ItemMover::selectedItem->Get();
    if (!dragged || !dragged->CompareTag("Character") || !BarContains(dragged->Position())) return;
    auto* character = dragged->GetComponent<CharacterManager>();
    if (!character) return;
    ItemMover::selectedItem->Reset();
    const int d = FindTheNearestChild_WithoutParent(dragged);
    if (d < 0) {
        character->ResetMyCharacter();  // it settles the drag lock itself
        return;
    }
    TakeCharacter(*character, d);
    character->ReleaseDragLock();
}

void CharacterBarController::TakeCharacter(CharacterManager& character, int point) {
    rt::Node& node = character.GetNode();
    for (rt::SpriteRenderer* s : node.GetComponentsInChildren<rt::SpriteRenderer>(false))
        s->sortingLayerName = "Character_Layer";
    node.SetParent(arrayOfStandingPoints[static_cast<size_t>(point)].Get());
    node.SetLocalPosition(rt::Vec3{});
    const float f = CharacterScalingUpFactor;
    node.SetLocalScale(rt::Vec3{f, f, 1});
    character.isInCharacterBar = true;
    if (auto* animator = node.GetComponent<rt::Animator>())
        if (auto first = animator->FirstClip()) animator->Play(first->name);
    character.StopLoopSound();
    for (int hand = 0; hand < static_cast<int>(character.arrayOfHands.size()); ++hand) {
        if (Interactable* item = character.HeldItem(hand)) {
            item->StopLoopSound();
            item->ResetMe();
        }
        if (rt::Node* h = character.arrayOfHands[static_cast<size_t>(hand)].Get())
            if (auto* box = h->GetComponent<rt::Collider>()) box->SetEnabled(false);
    }
    if (auto* own = node.GetComponent<PlacingObjectData>()) own->SetEnabled(false);
    // Whatever sits in the character's other places goes home too.
    std::vector<rt::Handle<Interactable>> held;
    for (PlacingObjectData* area : node.GetComponentsInChildren<PlacingObjectData>(false))
        for (auto& pt : area->arrayOfPoints)
            if (rt::Node* p = pt.Get(); p && p->ChildCount() > 0)
                if (auto* it = p->Child(0)->GetComponent<Interactable>()) held.emplace_back(it);
    for (auto& h : held)
        if (Interactable* it = h.Get()) it->ResetMe();
    if (auto* own = node.GetComponent<rt::Collider>()) own->SetEnabled(true);
}

int CharacterBarController::NearestPoint(const rt::Node& objectDragged, bool freeOnly) const {
    // The first point is the best to begin with; a later one takes over only when strictly nearer. A
    // point holding a character scores 100 when only free points count.
    const rt::Vec3 at = objectDragged.Position();
    auto score = [&](size_t p) {
        rt::Node* pt = arrayOfStandingPoints[p].Get();
        if (!pt) return std::numeric_limits<float>::infinity();
        if (freeOnly && pt->ChildCount() > 0) return kTakenScore;
        return rt::Distance(at, pt->Position());
    };
    int best = 0;
    float lowest = score(0);
    for (size_t p = 1; p < arrayOfStandingPoints.size(); ++p)
        if (const float s = score(p); s < lowest) {
            lowest = s;
            best = static_cast<int>(p);
        }
    return best;
}

int CharacterBarController::FindTheNearestChildPoint(rt::Node* objectDragged) const {
    if (!objectDragged || arrayOfStandingPoints.empty()) return 0;
    return NearestPoint(*objectDragged, false);
}

int CharacterBarController::FindTheNearestChild_WithoutParent(rt::Node* objectDragged) const {
    if (!objectDragged) return -1;
    bool anyFree = false;
    for (const auto& pt : arrayOfStandingPoints) anyFree = anyFree || (pt.Get() && pt->ChildCount() == 0);
    return anyFree ? NearestPoint(*objectDragged, true) : -1;
}

void CharacterBarController::Describe(rt::KindBuilder<CharacterBarController>& k) {
    k.Field("isScrollingOff", &CharacterBarController::isScrollingOff)
        .Field("isCharacterPanelOpen", &CharacterBarController::isCharacterPanelOpen)
        .Field("isAutoGetStandingPoints", &CharacterBarController::isAutoGetStandingPoints)
        .Field("arrayOfStandingPoints", &CharacterBarController::arrayOfStandingPoints)
        .Field("CharacterScalingUpFactor", &CharacterBarController::CharacterScalingUpFactor)
        .Field("CharacterScalingDownFactor", &CharacterBarController::CharacterScalingDownFactor)
        .Field("MakeScalingUpFactor_CharacterScale",
               &CharacterBarController::MakeScalingUpFactor_CharacterScale)
        .Field("characterPanelTransform", &CharacterBarController::characterPanelTransform)
        .Field("characterPanelButton", &CharacterBarController::characterPanelButton)
        .Field("ButtonYPositionWithHiddenPanel", &CharacterBarController::ButtonYPositionWithHiddenPanel)
        .Field("ButtonYPositionWithShowingPanel", &CharacterBarController::ButtonYPositionWithShowingPanel)
        .Field("buttonsAwayWhileOpen", &CharacterBarController::buttonsAwayWhileOpen)
        .Field("myCamera", &CharacterBarController::myCamera)
        .Field("myBarRenderer", &CharacterBarController::myBarRenderer)
        .Field("stop", &CharacterBarController::stop)
        .Field("location", &CharacterBarController::location)
        .Field("onTouchMove", &CharacterBarController::onTouchMove)
        .Field("panelHeight", &CharacterBarController::panelHeight)
        .Field("originalPositionY", &CharacterBarController::originalPositionY)
        .Field("cameraInitPositionY", &CharacterBarController::cameraInitPositionY)
        .Field("minimum_CameraX", &CharacterBarController::minimum_CameraX)
        .Field("maximum_CameraX", &CharacterBarController::maximum_CameraX)
        .Field("TouchStartingPosition", &CharacterBarController::TouchStartingPosition)
        .Field("currentTouchPosition", &CharacterBarController::currentTouchPosition)
        .Field("PanelStartingPostion", &CharacterBarController::PanelStartingPostion)
        .Field("isFirstTime", &CharacterBarController::isFirstTime)
        .Method("PanelButtonFunction", &CharacterBarController::PanelButtonFunction)
        .Method("OpenPanel", &CharacterBarController::OpenPanel)
        .Method("ClosePanel", &CharacterBarController::ClosePanel)
        .Method("OnTouchMoved", &CharacterBarController::OnTouchMoved)
        .Method("OnTouchEnded", &CharacterBarController::OnTouchEnded)
        .Method("CalculatePositionsData", &CharacterBarController::CalculatePositionsData);
}

}  // namespace game
