#pragma once
// AttacherObjects: a draggable object tied to a fixed spot of the scene by a thread (a balloon on its
// string, a hose): a line runs from a static anchor to the object and follows it wherever the child
// drags it. Let go, it snaps into a placing area it is allowed into or slides back to where it started;
// it never falls to the floor (floor lines are passed over).
//
// The thread is a copy of ThreadPrefab, made the first time the object is enabled, with its colour
// (an opaque gradient of threadColor), width and material; its first point is put on the anchor, and
// its last point follows endingMovingPoint every frame, after the frame's tweens. The thread is made
// once: while the object is switched off (a curtain or a locker hiding it) the thread is hidden with
// it and shown again when it comes back, so no stray line is left behind and nothing piles up; it is
// destroyed with the object. A press while the object slides home stops the slide, so the object
// follows the finger at once.
//
// Whom it talks to: it is an Interactable (the drag controller lifts it and calls InteractedWith); the
// drop finds PlacingObjectData through a circle query; ThreadRenderer on the thread; the drag lock.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "game/interaction/interactable.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {
class Picture;
}

namespace game {

class ThreadRenderer;

class AttacherObjects : public Interactable {
    RT_COMPONENT(AttacherObjects)

  public:
    AttacherObjects() = default;
    /// A copy keeps every field, but the thread stays the original's: the copy makes a thread of its
    /// own when it is enabled.
    AttacherObjects(const AttacherObjects& other);

    static constexpr float kSlideSeconds = 0.25f;

    // ---- Fields after Interactable's, in the order scene data lists them; run-time state is marked.
    /// The anchor: the thread's first point is put there when the thread is made.
    rt::Handle<rt::Node> startingStaticPoint;
    /// The node on the object where the thread ends; the thread's last point follows it.
    rt::Handle<rt::Node> endingMovingPoint;
    /// The thread template, with a ThreadRenderer and a LineRenderer.
    rt::Handle<rt::Node> ThreadPrefab;
    /// The line's material (a picture laid along it); optional.
    std::shared_ptr<rt::Picture> threadMaterial;
    /// The line's colour; its own alpha is not used, the line is opaque.
    rt::Color threadColor;
    float threadWidth = 0.05f;
    /// Run-time state: the thread made for this object.
    rt::Handle<ThreadRenderer> threadUsing;
    /// Run-time state: the thread's last point.
    rt::Handle<rt::Node> endPoint;
    /// Run-time state: the local position at start, where a reset slides it back to.
    rt::Vec3 initialPosition{};

    void InteractedWith() override;
    /// Slides the object back to its start under its start parent and frees the drag lock.
    void ResetAttacherObject();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    /// The thread's object, or null before the first enabling.
    rt::Node* Thread() const;
    bool IsSlidingHome() const { return slide_.IsActive(); }
    /// What --dump shows of it.
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<AttacherObjects>& k);

  private:
    void MakeThread();
    void PutFirstPointOnAnchor();
    void FollowWithLastPoint();
    /// The pick-up: a slide home under way is over.
    void StopSliding();

    rt::Tween slide_;
    bool listening_ = false;
    bool ownsThread_ = false;  // threadUsing was made by this very component, not copied from another
    std::vector<rt::Collider*> hits_;  // the drop's circle query, kept so a drop allocates nothing
};

}  // namespace game
