#include "runtime/tween/tween.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween_service.hpp"

namespace rt {
namespace {
using Value = std::array<float, 4>;
Value FromVec3(Vec3 v) { return {v.x, v.y, v.z, 0}; }
// Stored w first, and normalized so that a target of another length still stands for a pure
// rotation.
Value FromQuat(Quat q) { q = q.Normalized(); return {q.w, q.x, q.y, q.z}; }
Value FromColor(Color c) { return {c.r, c.g, c.b, c.a}; }
Value FromFloat(float f) { return {f, 0, 0, 0}; }
// Short text for log lines; %g also prints infinities and NaN readably.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

// ------------------------------------------------------------------------------------------- making

Tween Tween::Move(TweenTarget t, Vec3 to, float d) { return TweenService::Make("Move", t.node, TweenService::Kind::Move, -1, FromVec3(to), d); }
// The fourth argument is the axis: 0, 1 or 2 for x, y or z, and -1 for the whole vector. A
// single-axis target sits in slot 0 of the value whichever axis it is for, so MoveZ too is read
// from slot 0.
Tween Tween::MoveX(TweenTarget t, float to, float d) { return TweenService::Make("MoveX", t.node, TweenService::Kind::Move, 0, FromFloat(to), d); }
Tween Tween::MoveY(TweenTarget t, float to, float d) { return TweenService::Make("MoveY", t.node, TweenService::Kind::Move, 1, FromFloat(to), d); }
Tween Tween::MoveZ(TweenTarget t, float to, float d) { return TweenService::Make("MoveZ", t.node, TweenService::Kind::Move, 2, FromFloat(to), d); }
Tween Tween::LocalMove(TweenTarget t, Vec3 to, float d) {
    return TweenService::Make("LocalMove", t.node, TweenService::Kind::LocalMove, -1, FromVec3(to), d);
}
Tween Tween::LocalMoveX(TweenTarget t, float to, float d) {
    return TweenService::Make("LocalMoveX", t.node, TweenService::Kind::LocalMove, 0, FromFloat(to), d);
}
Tween Tween::LocalMoveY(TweenTarget t, float to, float d) {
    return TweenService::Make("LocalMoveY", t.node, TweenService::Kind::LocalMove, 1, FromFloat(to), d);
}
Tween Tween::LocalMoveZ(TweenTarget t, float to, float d) {
    return TweenService::Make("LocalMoveZ", t.node, TweenService::Kind::LocalMove, 2, FromFloat(to), d);
}
Tween Tween::Scale(TweenTarget t, Vec3 to, float d) { return TweenService::Make("Scale", t.node, TweenService::Kind::Scale, -1, FromVec3(to), d); }
Tween Tween::Scale(TweenTarget t, float uniform, float d) { return Scale(t, Vec3{uniform, uniform, uniform}, d); }
// The angles become a quaternion, which holds an orientation and not a number of turns, so whole
// extra turns are lost. LocalSpin keeps its angles as given.
Tween Tween::Rotate(TweenTarget t, Vec3 eulerTo, float d) { return Rotate(t, Quat::Euler(eulerTo), d); }
Tween Tween::Rotate(TweenTarget t, Quat to, float d) { return TweenService::Make("Rotate", t.node, TweenService::Kind::Rotate, -1, FromQuat(to), d); }
Tween Tween::LocalRotate(TweenTarget t, Vec3 eulerTo, float d) { return LocalRotate(t, Quat::Euler(eulerTo), d); }
Tween Tween::LocalRotate(TweenTarget t, Quat to, float d) {
    return TweenService::Make("LocalRotate", t.node, TweenService::Kind::LocalRotate, -1, FromQuat(to), d);
}
Tween Tween::LocalSpin(TweenTarget t, Vec3 eulerBy, float d) {
    return TweenService::Make("LocalSpin", t.node, TweenService::Kind::LocalSpin, -1, FromVec3(eulerBy), d);
}

Tween Tween::LocalJump(TweenTarget t, Vec3 to, float height, int jumps, float d) {
    // The node is tested first because the warning needs its path; a null target goes on to Make
    // like in the other makers.
    if (t.node && jumps < 0) {
        Log::Warning("Tween::LocalJump on '" + t.node->Path() + "': " + std::to_string(jumps) +
                     " jumps is not a count; using 0");
        jumps = 0;
    }
    Tween tw = TweenService::Make("LocalJump", t.node, TweenService::Kind::LocalJump, -1, FromVec3(to), d);
    // Height and count do not fit in Make's arguments, so they are written to the new record
    // afterwards. Without a service in the handle there is no record to write to.
    if (TweenService::Record* r = tw.service_ ? tw.service_->Live(tw.index_, tw.generation_) : nullptr) {
        r->jumpHeight = height;
        r->jumps = jumps;
    }
    return tw;
}

namespace {
// Refuses a tween that could not read or write its value. A null node passes, as there is no path
// to log, and is left to Make. With both accessors missing, the message names the getter.
bool CheckAccessors(const char* what, const TweenTarget& t, bool hasGet, bool hasSet) {
    if (!t.node || (hasGet && hasSet)) return true;
    Log::Error(std::string("Tween::") + what + " on '" + t.node->Path() + "': " + (hasGet ? "no setter" : "no getter") +
               "; no tween made");
    return false;
}
}  // namespace

Tween Tween::ToFloat(TweenTarget t, std::function<float()> get, std::function<void(float)> set, float to, float d) {
    // The empty handle returned here has no service, so chained setters on it do nothing.
    if (!CheckAccessors("ToFloat", t, bool(get), bool(set))) return {};
    Tween tw = TweenService::Make("ToFloat", t.node, TweenService::Kind::Float, -1, FromFloat(to), d);
    // Make may return a handle without a service; there is then nowhere to store the accessors.
    if (!tw.service_) return tw;
    auto& cb = tw.service_->CallbacksOf(tw.index_);
    // Wraps the typed accessors so that the service can work on four-float values without knowing
    // the type. The lambdas own the moved functions, but whatever those capture by reference must
    // outlive the tween.
    cb.get = [g = std::move(get)](Value& v) { v = FromFloat(g()); };
    cb.set = [s = std::move(set)](const Value& v) { s(v[0]); };
    return tw;
}

Tween Tween::ToVec3(TweenTarget t, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d) {
    if (!CheckAccessors("ToVec3", t, bool(get), bool(set))) return {};
    Tween tw = TweenService::Make("ToVec3", t.node, TweenService::Kind::Vec3, -1, FromVec3(to), d);
    if (!tw.service_) return tw;
    auto& cb = tw.service_->CallbacksOf(tw.index_);
    cb.get = [g = std::move(get)](Value& v) { v = FromVec3(g()); };
    // The fourth slot is padding for vectors and is dropped; ToColor uses it for alpha.
    cb.set = [s = std::move(set)](const Value& v) { s(Vec3{v[0], v[1], v[2]}); };
    return tw;
}

Tween Tween::ToColor(TweenTarget t, std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
    // Has to come before the accessors are moved from below, while they can still be tested.
    if (!CheckAccessors("ToColor", t, bool(get), bool(set))) return {};
    Tween tw = TweenService::Make("ToColor", t.node, TweenService::Kind::Color, -1, FromColor(to), d);
    if (!tw.service_) return tw;
    auto& cb = tw.service_->CallbacksOf(tw.index_);
    cb.get = [g = std::move(get)](Value& v) { v = FromColor(g()); };
    cb.set = [s = std::move(set)](const Value& v) { s(Color{v[0], v[1], v[2], v[3]}); };
    return tw;
}

// ---------------------------------------------------------------------------------------- setting up

Tween& Tween::SetEase(Ease ease) {
    // A value outside the enum, Count included, falls back to OutQuad, so the record always gets a
    // real curve from here.
    if (auto* r = service_ ? service_->Live(index_, generation_) : nullptr)
        r->ease = static_cast<uint8_t>(ease) < static_cast<uint8_t>(Ease::Count) ? ease : Ease::OutQuad;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    auto* r = service_ ? service_->Live(index_, generation_) : nullptr;
    // Once the tween has started its delay is over, so a late change is ignored without a log
    // line.
    if (!r || r->started) return *this;
    if (!std::isfinite(seconds) || seconds < 0) {
        // The record holds an id, not a pointer, and the node may be gone by now; the message then
        // shows "?" for its path.
        const Node* n = static_cast<const Node*>(Object::Find(r->target));
        Log::Warning("tween delay " + Num(seconds) + " on '" + (n ? n->Path() : std::string("?")) +
                     "' is not a length in seconds; using 0");
        seconds = 0;
    }
    r->delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    auto* r = service_ ? service_->Live(index_, generation_) : nullptr;
    if (!r) return *this;
    // Accepts -1 and anything from 1 up; 0 or -3, say, is logged and becomes 1. Unlike the delay,
    // loops can still be changed after the start.
    if (count == 0 || count < -1) {
        const Node* n = static_cast<const Node*>(Object::Find(r->target));
        Log::Warning("tween loop count " + std::to_string(count) + " on '" + (n ? n->Path() : std::string("?")) +
                     "' is neither a count nor -1 (endless); using 1");
        count = 1;
    }
    r->loops = count;
    r->loopType = type;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto* r = service_ ? service_->Live(index_, generation_) : nullptr) r->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    auto* r = service_ ? service_->Live(index_, generation_) : nullptr;
    // Ignored once started, unlike SetIgnoreTimeScale, which can be switched at any time while the
    // tween is live.
    if (r && !r->started) r->relative = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    auto* r = service_ ? service_->Live(index_, generation_) : nullptr;
    if (!r || r->started) return *this;
    // The flag in the record must match the stored function, so both are set together, and before
    // fn is moved from. Passing an empty function removes the callback.
    r->hasOnStart = bool(fn);
    service_->CallbacksOf(index_).onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    // Has no started check, so a completion callback can be added or replaced while the tween is
    // running.
    auto* r = service_ ? service_->Live(index_, generation_) : nullptr;
    if (!r) return *this;
    r->hasOnComplete = bool(fn);
    service_->CallbacksOf(index_).onComplete = std::move(fn);
    return *this;
}

// -------------------------------------------------------------------------------------------- control

void Tween::Pause() {
    if (auto* r = service_ ? service_->Live(index_, generation_) : nullptr) r->paused = true;
}

void Tween::Resume() {
    if (auto* r = service_ ? service_->Live(index_, generation_) : nullptr) r->paused = false;
}

void Tween::Kill() {
    // Retire takes a bare index, so the generation has to be checked first: a stale handle whose
    // slot has gone to another tween would otherwise end that one.
    if (service_ && service_->Live(index_, generation_)) service_->Retire(index_);
}

bool Tween::IsActive() const { return service_ && service_->Live(index_, generation_); }

bool Tween::IsPlaying() const {
    const auto* r = service_ ? service_->Live(index_, generation_) : nullptr;
    // Looks just at the pause flag, so a live tween that has not started yet counts as playing
    // too.
    return r && !r->paused;
}

void Tween::PauseAll(TweenTarget t) {
    // Looks the service up without adding one: a world that has none has no tweens to pause. A
    // null target is ignored.
    if (auto* s = t.node ? t.node->GetWorld().FindService<TweenService>() : nullptr) s->PauseAll(*t.node);
}

void Tween::ResumeAll(TweenTarget t) {
    if (auto* s = t.node ? t.node->GetWorld().FindService<TweenService>() : nullptr) s->ResumeAll(*t.node);
}

void Tween::KillAll(TweenTarget t) {
    if (auto* s = t.node ? t.node->GetWorld().FindService<TweenService>() : nullptr) s->KillAll(*t.node);
}

bool Tween::IsTweening(TweenTarget t) {
    const auto* s = t.node ? t.node->GetWorld().FindService<TweenService>() : nullptr;
    // A null target or a world without the service reads as not tweening.
    return s && s->IsTweening(*t.node);
}

bool Tween::IsSettling(TweenTarget t) {
    const auto* s = t.node ? t.node->GetWorld().FindService<TweenService>() : nullptr;
    return s && s->IsSettling(*t.node);
}

void Tween::Complete(TweenTarget t) {
    if (auto* s = t.node ? t.node->GetWorld().FindService<TweenService>() : nullptr) s->Complete(*t.node);
}

void Tween::KillAll(World& world) {
    // Covers the whole world, not one target, and likewise does not create the service just to
    // empty it.
    if (auto* s = world.FindService<TweenService>()) s->KillAll();
}

}  // namespace rt
