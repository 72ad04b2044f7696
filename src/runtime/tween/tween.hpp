#pragma once
// Tween: a handle to one running tween and the fluent way to make and set it up.
//
//   rt::Tween::Move(node, target, 0.25f).SetEase(rt::Ease::OutQuad).SetDelay(0.1f).OnComplete([this] { Land(); });
//
// The tween itself lives in the world's TweenService (a pooled record); this handle holds its slot and
// generation, so a handle to a finished or killed tween reads as inactive and every call on it does
// nothing. Handles are cheap to copy and to keep in a component; they are valid while the world lives.
//
// Each tween has a target node. The start value is read when the tween starts, that is after its delay,
// so tweens queued with delays chain naturally. Pause, resume and kill go per tween or per target node;
// a killed tween never runs its completion, and a destroyed target kills its tweens.
//
// Other services add their own one-line helpers on top of ToFloat / ToVec3 / ToColor (a sprite's alpha,
// a UI rectangle's anchored position): the getter and setter are stored when the tween is made.
#include <cstdint>
#include <functional>

#include "runtime/core/math.hpp"
#include "runtime/scene/object.hpp"
#include "runtime/tween/easing.hpp"

namespace rt {

class Node;
class World;
class TweenService;

enum class LoopType : uint8_t {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop plays backwards, ending where it began
};

/// The node a tween works on: a reference, a pointer or a handle (a null one is a logged error).
struct TweenTarget {
    Node* node = nullptr;
    TweenTarget(Node& n) : node(&n) {}
    TweenTarget(Node* n) : node(n) {}
    TweenTarget(const Handle<Node>& h) : node(h.Get()) {}
};

class Tween {
public:
    /// An inactive handle: every call on it does nothing.
    Tween() = default;

    // ---- Making tweens. Durations are in seconds; the default ease is OutQuad, one loop, no delay.
    /// World position.
    static Tween Move(TweenTarget target, Vec3 to, float duration);
    static Tween MoveX(TweenTarget target, float to, float duration);
    static Tween MoveY(TweenTarget target, float to, float duration);
    static Tween MoveZ(TweenTarget target, float to, float duration);
    /// Local position.
    static Tween LocalMove(TweenTarget target, Vec3 to, float duration);
    static Tween LocalMoveX(TweenTarget target, float to, float duration);
    static Tween LocalMoveY(TweenTarget target, float to, float duration);
    static Tween LocalMoveZ(TweenTarget target, float to, float duration);
    /// Local scale.
    static Tween Scale(TweenTarget target, Vec3 to, float duration);
    static Tween Scale(TweenTarget target, float uniform, float duration);
    /// World rotation, the shortest way (Euler angles in degrees, or a quaternion).
    static Tween Rotate(TweenTarget target, Vec3 eulerTo, float duration);
    static Tween Rotate(TweenTarget target, Quat to, float duration);
    /// Local rotation, the shortest way.
    static Tween LocalRotate(TweenTarget target, Vec3 eulerTo, float duration);
    static Tween LocalRotate(TweenTarget target, Quat to, float duration);
    /// Turns the local rotation by `eulerBy` degrees, all the way (a 360 spin turns once round), where
    /// the shortest-way rotations would not move at all.
    static Tween LocalSpin(TweenTarget target, Vec3 eulerBy, float duration);
    /// Local position to `to` in `jumps` hops of `height`: the y offset follows |sin| arcs over the
    /// eased progress, and lands exactly on `to`.
    static Tween LocalJump(TweenTarget target, Vec3 to, float height, int jumps, float duration);
    /// Any value reached through a getter (read once, when the tween starts) and a setter (every frame).
    static Tween ToFloat(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float to,
                         float duration);
    static Tween ToVec3(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                        float duration);
    static Tween ToColor(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                         float duration);

    // ---- Setting up (each returns the handle, for chaining; on an inactive handle they do nothing).
    Tween& SetEase(Ease ease);
    /// Seconds before the tween starts. Only counts before the start; later calls change nothing.
    Tween& SetDelay(float seconds);
    /// count loops (-1: endless, never completes). Restart or Yoyo.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Advances by real time, so it goes on at a time scale of 0.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    /// The end value is an offset from the start value (for rotations: a turn applied after it).
    Tween& SetRelative(bool relative = true);
    /// Runs once, when the delay has passed and the start value has been read.
    Tween& OnStart(std::function<void()> fn);
    /// Runs once, after the exact end value is set. Never runs for a killed or endless tween.
    Tween& OnComplete(std::function<void()> fn);

    // ---- Control.
    void Pause();
    void Resume();
    /// Stops the tween where it is; its completion does not run.
    void Kill();
    /// Not yet finished and not killed (also while paused or waiting for its delay).
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;

    // ---- Per target and per world (shortcuts for the world's TweenService).
    static void PauseAll(TweenTarget target);
    static void ResumeAll(TweenTarget target);
    static void KillAll(TweenTarget target);
    static bool IsTweening(TweenTarget target);
    /// Has a tween that will end (see TweenService::IsSettling).
    static bool IsSettling(TweenTarget target);
    /// Finishes the target's tweens now (see TweenService::Complete).
    static void Complete(TweenTarget target);
    static void KillAll(World& world);

private:
    friend class TweenService;
    Tween(TweenService* service, uint32_t index, uint32_t generation)
        : service_(service), index_(index), generation_(generation) {}
    TweenService* service_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace rt
