#include "game/props/attacher_objects.hpp"

#include <algorithm>

#include "game/props/thread_renderer.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/color_gradient.hpp"
#include "runtime/render/line_renderer.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace game {

namespace {
constexpr float kSnapSeconds = 0.25f;
// The drop looks around the object within a quarter of its picture's width (at least a fingertip).
constexpr float kReachOfWidth = 0.25f;
constexpr float kLeastReach = 0.1f;
}  // namespace

AttacherObjects::AttacherObjects(const AttacherObjects& other)
    : Interactable(other),
      startingStaticPoint(other.startingStaticPoint),
      endingMovingPoint(other.endingMovingPoint),
      ThreadPrefab(other.ThreadPrefab),
      threadMaterial(other.threadMaterial),
      threadColor(other.threadColor),
      threadWidth(other.threadWidth),
      threadUsing(other.threadUsing),
      endPoint(other.endPoint),
      initialPosition(other.initialPosition) {}

rt::Node* AttacherObjects::Thread() const {
    const ThreadRenderer* t = ownsThread_ ? threadUsing.Get() : nullptr;
    return t ? &t->GetNode() : nullptr;
}

void AttacherObjects::MakeThread() {
    // Whatever a copy brought along belongs to the object it was copied from.
    threadUsing = nullptr;
    endPoint = nullptr;
    ownsThread_ = true;
    const rt::Node* prefab = ThreadPrefab.Get();
    if (!prefab) {
        rt::Log::Warning(Component::Describe() + ": no thread template; it is tied by nothing");
        return;
    }
    rt::Node* copy = GetWorld().Instantiate(*prefab, nullptr);
    copy->SetActive(true);
    threadUsing = copy->GetComponent<ThreadRenderer>();
    if (!threadUsing.Get()) {
        rt::Log::Warning(Component::Describe() + ": its thread template '" + prefab->Path() + "' has no ThreadRenderer");
        return;
    }
    if (auto* line = copy->GetComponent<rt::LineRenderer>()) {
        if (threadMaterial) line->picture = threadMaterial;
        line->SetColorGradient(rt::ColorGradient::Solid(threadColor));
        line->startWidth = line->endWidth = threadWidth;
    }
    ThreadRenderer* t = threadUsing.Get();
    if (!t->HasPoints()) return;
    endPoint = t->LastPoint();
}

void AttacherObjects::PutFirstPointOnAnchor() {
    ThreadRenderer* t = threadUsing.Get();
    const rt::Node* anchor = startingStaticPoint.Get();
    if (!t || !anchor) return;
    if (rt::Node* first = t->FirstPoint()) first->SetPosition(anchor->Position());
}

void AttacherObjects::FollowWithLastPoint() {
    rt::Node* end = endPoint.Get();
    const rt::Node* moving = endingMovingPoint.Get();
    if (end && moving) end->SetPosition(moving->Position());
}

void AttacherObjects::OnEnable() {
    if (!ownsThread_)
        MakeThread();
    else if (rt::Node* thread = Thread())
        thread->SetActive(true);
    PutFirstPointOnAnchor();
    FollowWithLastPoint();
    if (!listening_) {
        OnTouchDown.Add(this, &AttacherObjects::StopSliding);
        listening_ = true;
    }
}

void AttacherObjects::OnDisable() {
    Interactable::OnDisable();
    if (listening_) {
        OnTouchDown.Remove(this, &AttacherObjects::StopSliding);
        listening_ = false;
    }
    // Hidden with the object; destroyed with it (OnDestroy follows).
    if (rt::Node* thread = Thread(); thread && !thread->IsBeingDestroyed()) thread->SetActive(false);
}

void AttacherObjects::OnDestroy() {
    Interactable::OnDestroy();
    if (rt::Node* thread = Thread(); thread && !thread->IsBeingDestroyed()) GetWorld().Destroy(thread);
}

void AttacherObjects::Start() {
    Interactable::Start();
    initialPosition = GetNode().LocalPosition();
}

void AttacherObjects::LateUpdate() {
    FollowWithLastPoint();
}

void AttacherObjects::StopSliding() {
    slide_.Kill();
}

void AttacherObjects::InteractedWith() {
    rt::Node& node = GetNode();
    const auto* sprite = node.GetComponent<rt::SpriteRenderer>();
    const rt::Bounds box = sprite ? sprite->Bounds() : rt::Bounds{};
    const float r = std::max(kLeastReach, box.empty ? 0.0f : (box.max.x - box.min.x) * kReachOfWidth);
    const rt::Vec3 here = node.Position();
    hits_.clear();
    rt::PhysicsWorld::Of(GetWorld()).OverlapCircle(rt::Vec2{here.x, here.y}, r, hits_);
    for (rt::Collider* c : hits_) {
        auto* area = c->GetNode().GetComponent<PlacingObjectData>();  // enabled or not
        if (!area) continue;  // floor lines and everything else are passed over
        for (size_t j = 0; j < arrayOfAreasToCollideWith.size(); ++j) {
            if (arrayOfAreasToCollideWith[j].Get() != c) continue;
            rt::Log::Debug("Object is dragged inside an area");
            if (area->arrayOfPoints.empty()) {
                node.SetParent(&area->GetNode());
                node.SetLocalScale(originalScale);
                PlayARandomPlaceOrItemSound(area->arrayOfObjectPlacedSounds, area->isLoopType, area->myAudioSource.Get());
                ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), "Default");
                ReleaseDragLock();
                return;
            }
            const int point = FindNearestAvailableChildPointInArea(static_cast<int>(j));
            if (point < 0) continue;
            rt::Node* p = area->arrayOfPoints[static_cast<size_t>(point)].Get();
            if (!p) continue;
            PlayARandomPlaceOrItemSound(area->arrayOfObjectPlacedSounds, area->isLoopType, area->myAudioSource.Get());
            node.SetParent(p);
            node.SetLocalScale(originalScale);
            ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), "Default");
            rt::Handle<AttacherObjects> self(this);
            rt::Tween::Move(node, p->Position(), kSnapSeconds).OnComplete([self] {
                if (AttacherObjects* me = self.Get()) me->ReleaseDragLock();
            });
            return;
        }
    }
    ResetAttacherObject();
}

void AttacherObjects::ResetAttacherObject() {
    ChangeMySortingOrderAccordingToPlace(initSortingOrder, "Default");
    rt::Node& node = GetNode();
    node.SetParent(initParent.Get());
    node.SetLocalScale(originalScale);
    node.SetLocalRotation(originalRotation);
    slide_.Kill();
    slide_ = rt::Tween::LocalMove(node, initialPosition, kSlideSeconds);
    ReleaseDragLock();
}

nlohmann::json AttacherObjects::DumpState() const {
    const rt::Node* thread = Thread();
    const ThreadRenderer* t = threadUsing.Get();
    const rt::LineRenderer* line = thread ? thread->GetComponent<rt::LineRenderer>() : nullptr;
    auto xy = [](const rt::Node* n) { return n ? rt::Json::array({n->Position().x, n->Position().y}) : rt::Json(); };
    rt::Json vertices = rt::Json::array();
    if (line)
        for (size_t i = 0; i < line->PositionCount(); ++i) {
            const rt::Vec3 p = line->WorldPoint(i);
            vertices.push_back({p.x, p.y});
        }
    return rt::Json{{"path", GetNode().Path()},
                    {"parent", GetNode().Parent() ? rt::Json(GetNode().Parent()->Path()) : rt::Json()},
                    {"thread", thread ? rt::Json(thread->Path()) : rt::Json()},
                    {"threadShown", thread && thread->ActiveInHierarchy()},
                    {"anchor", xy(startingStaticPoint.Get())},
                    {"end", xy(endingMovingPoint.Get())},
                    {"firstPoint", xy(t ? t->FirstPoint() : nullptr)},
                    {"lastPoint", xy(endPoint.Get())},
                    {"line", std::move(vertices)},
                    {"lineLayer", line ? rt::Json(line->sortingLayerName) : rt::Json()},
                    {"slidingHome", IsSlidingHome()}};
}

void AttacherObjects::Describe(rt::KindBuilder<AttacherObjects>& k) {
    k.Base<Interactable>()
        .Field("startingStaticPoint", &AttacherObjects::startingStaticPoint)
        .Field("endingMovingPoint", &AttacherObjects::endingMovingPoint)
        .Field("ThreadPrefab", &AttacherObjects::ThreadPrefab)
        .Field("threadMaterial", &AttacherObjects::threadMaterial)
        .Field("threadColor", &AttacherObjects::threadColor)
        .Field("threadWidth", &AttacherObjects::threadWidth)
        .Field("threadUsing", &AttacherObjects::threadUsing)
        .Field("endPoint", &AttacherObjects::endPoint)
        .Field("initialPosition", &AttacherObjects::initialPosition)
        .Method("ResetAttacherObject", &AttacherObjects::ResetAttacherObject);
}

}  // namespace game
