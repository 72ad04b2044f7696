#include "runtime/tween/tween_service.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"

namespace rt {
namespace {

using Value = std::array<float, 4>;

Vec3 AsVec3(const Value& v) { return {v[0], v[1], v[2]}; }
Quat AsQuat(const Value& v) { return {v[0], v[1], v[2], v[3]}; }
Value FromVec3(Vec3 v) { return {v.x, v.y, v.z, 0}; }
// The slot order is w, x, y, z, matching AsQuat; both must change together.
Value FromQuat(Quat q) { return {q.w, q.x, q.y, q.z}; }

// a(1-e) + b e lands exactly on a at e = 0 and exactly on b at e = 1, unlike a + (b-a) e.
float Mix(float a, float b, float e) { return a * (1 - e) + b * e; }
Value Mix(const Value& a, const Value& b, float e) {
    return {Mix(a[0], b[0], e), Mix(a[1], b[1], e), Mix(a[2], b[2], e), Mix(a[3], b[3], e)};
}
Vec3 MixVec3(const Value& a, const Value& b, float e) {
    return {Mix(a[0], b[0], e), Mix(a[1], b[1], e), Mix(a[2], b[2], e)};
}
// Returns a reference so that callers can write one component in place. Anything but 0 or 1
// selects z, so callers rule out the all-axes value -1 first.
float& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

bool IsGone(const Node* n) { return !n || n->IsBeingDestroyed(); }

// Frame times add up in float: ten frames of 0.1f are a hair short of or past 1 s. A microsecond of
// slack lets a 1 s tween end on its tenth frame either way.
constexpr float kEndSlack = 1e-6f;

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

TweenService::TweenService(World& world) : world_(world) {
    // The hook's lambda holds this, so the destructor has to remove the hook before the service's
    // memory goes away.
    hook_ = world_.AddHook(Stage::Tweens, [this] { Update(); });
}

TweenService::~TweenService() { world_.RemoveHook(hook_); }

TweenService& TweenService::Of(World& world) {
    if (TweenService* s = world.FindService<TweenService>()) return *s;
    return world.AddService<TweenService>(world);
}

// ------------------------------------------------------------------------------------------- records

Tween TweenService::Make(const char* what, Node* node, Kind kind, int8_t axis, const Value& to, float duration) {
    // Checked first because the duration warning needs the node's path and the service is found
    // through the node's world.
    if (!node) {
        Log::Error(std::string("Tween::") + what + ": the target node is missing; no tween made");
        return {};
    }
    // NaN, infinities and negative lengths become 0. Zero itself is legal: such a tween goes
    // straight to its end value on its first advance.
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning(std::string("Tween::") + what + " on '" + node->Path() + "': duration " + Num(duration) +
                     " is not a length in seconds; using 0");
        duration = 0;
    }
    TweenService& s = Of(node->GetWorld());
    Tween t = s.Create(*node, kind, duration, to);
    s.records_[t.index_].axis = axis;
    return t;
}

// Reuses a released slot if there is one, otherwise grows records_ and callbacks_ together so that
// one index fits both.
Tween TweenService::Create(Node& target, Kind kind, float duration, const Value& to) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        callbacks_.push_back(std::make_unique<Callbacks>());
    }
    Record& r = records_[index];
    // Resetting the record must not reset its generation: Retire raised it, and that is what keeps
    // handles to the slot's previous tween stale.
    const uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.target = target.Id();
    r.kind = kind;
    r.duration = duration;
    r.to = to;
    r.alive = true;
    Link(index);
    // Appended even when the slot is a reused one, so active_ keeps creation order whatever the
    // index values are.
    active_.push_back(index);
    ++live_;
    return Tween(this, index, generation);
}

// The pointer holds only until the pool next grows. A default handle has generation 0, which no
// record carries, so it yields null here too.
TweenService::Record* TweenService::Live(uint32_t index, uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.alive && r.generation == generation ? &r : nullptr;
}

const TweenService::Record* TweenService::Live(uint32_t index, uint32_t generation) const {
    return const_cast<TweenService*>(this)->Live(index, generation);
}

// A list left by an earlier node in the same id slot has another generation and reads as no list,
// so a new node never sees tweens that are not its own.
const TweenService::TargetList* TweenService::ListOf(const Node& node) const {
    const ObjectId id = node.Id();
    if (id.index >= targets_.size()) return nullptr;
    const TargetList& list = targets_[id.index];
    return list.generation == id.generation ? &list : nullptr;
}

// Pushes the record at the front of its node's list, so the list runs newest first; the order of
// advancing comes from active_ instead.
void TweenService::Link(uint32_t index) {
    Record& r = records_[index];
    const ObjectId id = r.target;
    if (id.index >= targets_.size()) targets_.resize(id.index + 1);
    TargetList& list = targets_[id.index];
    if (list.generation != id.generation) {
        // The id slot belonged to a node that is gone and whose tweens have not advanced since: they go.
        while (list.head != kNone) Retire(list.head);
        list.generation = id.generation;
    }
    r.prevOfTarget = kNone;
    r.nextOfTarget = list.head;
    if (list.head != kNone) records_[list.head].prevOfTarget = index;
    list.head = index;
}

// Needs only the two neighbours, so the cost does not grow with the list. A record without a
// predecessor is the head, and the table entry is moved on instead.
void TweenService::Unlink(uint32_t index) {
    Record& r = records_[index];
    if (r.prevOfTarget != kNone) records_[r.prevOfTarget].nextOfTarget = r.nextOfTarget;
    else targets_[r.target.index].head = r.nextOfTarget;
    if (r.nextOfTarget != kNone) records_[r.nextOfTarget].prevOfTarget = r.prevOfTarget;
    r.prevOfTarget = r.nextOfTarget = kNone;
}

// Leaves active_ and the callbacks alone, so it can be called while active_ is being walked or
// while one of the tween's own callbacks runs. A second call on the same record does nothing.
void TweenService::Retire(uint32_t index) {
    Record& r = records_[index];
    if (!r.alive) return;
    Unlink(index);
    r.alive = false;
    // Skips 0 on wrap-around, since 0 is the generation of an empty handle.
    if (++r.generation == 0) r.generation = 1;
    --live_;
}

// Compacts active_ in place and keeps its order: 5, 2, 7 with 2 dead becomes 5, 7, and 2 goes to
// free_. Update calls it after its loop, because moving entries earlier would shift the positions
// being walked.
void TweenService::Release() {
    size_t w = 0;
    for (uint32_t index : active_) {
        if (records_[index].alive) {
            active_[w++] = index;
        } else {
            *callbacks_[index] = Callbacks{};  // drops what the lambdas captured
            free_.push_back(index);
        }
    }
    active_.resize(w);
}

// ------------------------------------------------------------------------------------------ per node

void TweenService::PauseAll(const Node& node) {
    if (const TargetList* list = ListOf(node))
        for (uint32_t i = list->head; i != kNone; i = records_[i].nextOfTarget) records_[i].paused = true;
}

void TweenService::ResumeAll(const Node& node) {
    if (const TargetList* list = ListOf(node))
        for (uint32_t i = list->head; i != kNone; i = records_[i].nextOfTarget) records_[i].paused = false;
}

void TweenService::KillAll(const Node& node) {
    // Retire unlinks the head each time, so the loop ends with an empty list.
    if (const TargetList* list = ListOf(node))
        while (list->head != kNone) Retire(list->head);
}

void TweenService::KillAll() {
    beforeKillAll.Raise();
    for (uint32_t index : active_) Retire(index);
}

bool TweenService::IsTweening(const Node& node) const {
    const TargetList* list = ListOf(node);
    return list && list->head != kNone;
}

bool TweenService::IsSettling(const Node& node) const {
    if (const TargetList* list = ListOf(node))
        for (uint32_t i = list->head; i != kNone; i = records_[i].nextOfTarget)
            if (records_[i].alive && records_[i].loops >= 0) return true;
    return false;
}

void TweenService::Complete(Node& node) {
    // A completion may start the next motion of the same thing (a reset that drops it anew): a few
    // rounds finish those too, and a chain that never ends cannot hold the caller.
    constexpr int kRounds = 8;
    constexpr float kForever = 1e9f;
    std::vector<std::pair<uint32_t, uint32_t>> due;  // index and generation
    for (int round = 0; round < kRounds; ++round) {
        due.clear();
        if (const TargetList* list = ListOf(node))
            for (uint32_t i = list->head; i != kNone; i = records_[i].nextOfTarget)
                if (records_[i].alive && records_[i].loops >= 0) due.emplace_back(i, records_[i].generation);
        if (due.empty()) break;
        for (auto [index, generation] : due) {
            Record* r = Live(index, generation);
            if (!r) continue;  // an earlier completion killed it
            r->paused = false;
            Advance(index, kForever, kForever);
        }
    }
    if (!updating_) Release();
}

// ---------------------------------------------------------------------------------------- advancing

template <class F>
void TweenService::RunGuarded(uint32_t index, const char* what, F&& fn) {
    // An exception must stop here. If it left Update, Release would be skipped and updating_ would
    // stay set, making every later Update return at once.
    try {
        fn();
    } catch (const std::exception& e) {
        const Node* n = static_cast<const Node*>(Object::Find(records_[index].target));
        Log::Error(std::string("tween ") + what + " on '" + (n ? n->Path() : std::string("?")) + "' threw: " + e.what());
    } catch (...) {
        const Node* n = static_cast<const Node*>(Object::Find(records_[index].target));
        Log::Error(std::string("tween ") + what + " on '" + (n ? n->Path() : std::string("?")) +
                   "' threw: unknown exception");
    }
}

void TweenService::Update() {
    // A callback that calls Update again would otherwise advance tweens twice and release slots
    // still in use by the outer loop.
    if (updating_) return;
    updating_ = true;
    const Time& t = world_.GetTime();
    // Tweens made by callbacks below land past `n` and wait for the next frame.
    const size_t n = active_.size();
    // Walks by position because callbacks can append to active_ and move its storage.
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active_[i];
        // A callback earlier in this loop may have killed this tween; its dead entry stays in
        // active_ until Release.
        if (records_[index].alive) Advance(index, t.deltaTime, t.unscaledDeltaTime);
    }
    Release();
    updating_ = false;
}

// Runs once per tween, after the delay. Fills from, turns a relative end into an absolute one and
// prepares the arc for rotations.
void TweenService::CaptureStart(uint32_t index, Node& node) {
    Record& r = records_[index];
    const int axis = r.axis;
    switch (r.kind) {
        case Kind::Move:
        case Kind::LocalMove: {
            Vec3 p = r.kind == Kind::Move ? node.Position() : node.LocalPosition();
            // A one-axis move keeps its value in slot 0 whichever axis it is; Apply reads it back
            // from there.
            r.from = axis < 0 ? FromVec3(p) : Value{Axis(p, axis), 0, 0, 0};
            break;
        }
        case Kind::Scale: r.from = FromVec3(node.LocalScale()); break;
        case Kind::Rotate: r.from = FromQuat(node.Rotation()); break;
        case Kind::LocalRotate:
        case Kind::LocalSpin: r.from = FromQuat(node.LocalRotation()); break;
        case Kind::LocalJump: r.from = FromVec3(node.LocalPosition()); break;
        case Kind::Float:
        case Kind::Vec3:
        case Kind::Color: {
            // The getter fills a local, since it may make tweens and leave r dangling. If it
            // throws before writing, the start value is zero.
            Value from{};
            RunGuarded(index, "getter", [&] { CallbacksOf(index).get(from); });
            records_[index].from = from;
            break;
        }
    }
    Record& s = records_[index];
    const bool rotation = s.kind == Kind::Rotate || s.kind == Kind::LocalRotate;
    // A relative move from 2 by 3 ends at 5. Rotations compose instead of adding, and LocalSpin is
    // left out because its end is already a turn in degrees while its start is a quaternion.
    if (s.relative) {
        if (rotation) s.to = FromQuat((AsQuat(s.from) * AsQuat(s.to)).Normalized());
        else if (s.kind != Kind::LocalSpin)
            for (size_t i = 0; i < 4; ++i) s.to[i] += s.from[i];
    }
    if (rotation) {
        // The shortest way: q and -q are the same turn, so take the end on the start's side.
        float d = Dot(AsQuat(s.from), AsQuat(s.to));
        s.flipEnd = d < 0;
        if (d < 0) d = -d;
        // Ends closer than a dot of 0.9995 get arc 0, which Apply takes as a straight blend; the
        // sine would be too near zero to divide by. For a 90 degree turn the dot is about 0.707,
        // the arc 0.785 and the inverse sine 1.414.
        s.arc = d > 0.9995f ? 0.0f : std::acos(std::min(d, 1.0f));
        s.invSinArc = s.arc > 0 ? 1.0f / std::sin(s.arc) : 0.0f;
    }
}

void TweenService::Apply(uint32_t index, Node& node, float e) {
    const Record& r = records_[index];
    switch (r.kind) {
        case Kind::Move:
        case Kind::LocalMove: {
            const bool world = r.kind == Kind::Move;
            Vec3 p;
            if (r.axis < 0) {
                p = MixVec3(r.from, r.to, e);
            } else {
                // One axis: the others stay as they are now, so x and y tweens can run side by side.
                p = world ? node.Position() : node.LocalPosition();
                Axis(p, r.axis) = Mix(r.from[0], r.to[0], e);
            }
            if (world) node.SetPosition(p);
            else node.SetLocalPosition(p);
            break;
        }
        case Kind::Scale: node.SetLocalScale(MixVec3(r.from, r.to, e)); break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            const Quat a = AsQuat(r.from), b = AsQuat(r.to);
            // At exactly 0 or 1 the stored end is used untouched, so rounding in the blend weights
            // cannot shift the final rotation.
            Quat q = e == 0 ? a : b;
            if (e != 0 && e != 1) {
                // Slerp with the arc worked out at the start; nearly equal ends blend straight.
                const float wa = r.arc > 0 ? std::sin((1 - e) * r.arc) * r.invSinArc : 1 - e;
                float wb = r.arc > 0 ? std::sin(e * r.arc) * r.invSinArc : e;
                if (r.flipEnd) wb = -wb;
                q = {a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb};
            }
            if (r.kind == Kind::Rotate) node.SetRotation(q);
            else node.SetLocalRotation(q);
            break;
        }
        // Scales the angles rather than blending quaternions, which is what keeps full turns: a
        // 360 spin stands at 90 degrees when e is 0.25.
        case Kind::LocalSpin: node.SetLocalRotation(AsQuat(r.from) * Quat::Euler(AsVec3(r.to) * e)); break;
        case Kind::LocalJump: {
            Vec3 p = MixVec3(r.from, r.to, e);
            // With 2 jumps the offset peaks at e = 0.25 and 0.75 and touches down at 0.5. The ends
            // are skipped because the float sine of a multiple of pi is not exactly 0.
            if (e != 0 && e != 1) p.y += r.jumpHeight * std::fabs(std::sin(kPi * static_cast<float>(r.jumps) * e));
            node.SetLocalPosition(p);
            break;
        }
        case Kind::Float:
        case Kind::Vec3:
        case Kind::Color: {
            const Value v = Mix(r.from, r.to, e);
            RunGuarded(index, "setter", [&] { CallbacksOf(index).set(v); });
            break;
        }
    }
}

void TweenService::Advance(uint32_t index, float scaledDt, float realDt) {
    Record* r = &records_[index];
    Node* node = static_cast<Node*>(Object::Find(r->target));
    // Tested before the pause, so a paused tween whose node is gone is retired as well.
    if (IsGone(node)) {
        Retire(index);
        return;
    }
    if (r->paused) return;
    float dt = r->ignoreTimeScale ? realDt : scaledDt;
    if (!(dt > 0)) return;  // a time scale of 0 holds scaled tweens exactly where they are
    if (r->delay > 0) {
        // With 0.05 s of delay left and a frame of 0.08 s, delay becomes -0.03 and the tween
        // starts with 0.03 s already played.
        r->delay -= dt;
        if (r->delay > 0) return;
        dt = -r->delay;  // the part of the frame after the delay counts
        r->delay = 0;
    }
    // Retire changes the generation, so comparing with this copy after a callback shows whether
    // the tween was killed meanwhile.
    const uint32_t generation = r->generation;
    if (!r->started) {
        r->started = true;
        CaptureStart(index, *node);
        r = &records_[index];
        if (r->hasOnStart) {
            r->hasOnStart = false;
            // Moved into a local so that the function being run does not depend on the stored
            // slot.
            std::function<void()> fn = std::move(CallbacksOf(index).onStart);
            RunGuarded(index, "OnStart", fn);
            r = &records_[index];
            if (r->generation != generation) return;  // the start callback killed it
            // The callback may have destroyed the node, so the earlier pointer cannot be used
            // again.
            node = static_cast<Node*>(Object::Find(r->target));
            if (IsGone(node)) {
                Retire(index);
                return;
            }
        }
    }

    r->elapsed += dt;
    bool finished = false;
    if (!(r->duration > 0)) {
        finished = r->loops >= 0;  // endless zero-length loops sit on the end value and never complete
        if (r->loops >= 0) r->loop = static_cast<uint32_t>(r->loops - 1);
    } else if (r->elapsed + kEndSlack >= r->duration) {
        // One long frame can cover several loops: 1.2 s elapsed at a duration of 0.5 gives 2 whole
        // loops and 0.2 s left over.
        const double passed = std::floor((static_cast<double>(r->elapsed) + kEndSlack) / r->duration);
        const uint64_t whole = static_cast<uint64_t>(passed);
        if (r->loops < 0) {
            r->loop += static_cast<uint32_t>(whole);  // wraps, keeping the parity yoyo needs
            // The slack can count a loop slightly before its end, which would leave a tiny
            // negative remainder; max holds it at 0.
            r->elapsed = std::max(0.0f, static_cast<float>(r->elapsed - passed * r->duration));
        } else {
            // Loops remaining after the current one. With 3 loops and loop at 0, left is 2:
            // passing 2 moves into the last loop, passing 3 finishes.
            const uint32_t left = static_cast<uint32_t>(r->loops) - 1 - r->loop;
            if (whole > left) {
                finished = true;
                // Set to the last loop however far the frame overshot, because its parity decides
                // at which end a yoyo stops.
                r->loop = static_cast<uint32_t>(r->loops - 1);
            } else {
                r->loop += static_cast<uint32_t>(whole);
                r->elapsed = std::max(0.0f, static_cast<float>(r->elapsed - passed * r->duration));
            }
        }
    }
    const float t = finished || !(r->duration > 0) ? 1.0f : r->elapsed / r->duration;
    const bool backward = r->loopType == LoopType::Yoyo && (r->loop & 1u) != 0;
    Apply(index, *node, Easing::Evaluate(r->ease, backward ? 1 - t : t));
    if (!finished) return;

    r = &records_[index];
    if (r->generation != generation) return;  // its setter killed it
    const bool complete = r->hasOnComplete;
    // Retired before its completion runs, so the callback already sees the tween as inactive. The
    // slot is not free until Release, so tweens made in the callback cannot take it over.
    Retire(index);
    if (complete) {
        std::function<void()> fn = std::move(CallbacksOf(index).onComplete);
        RunGuarded(index, "OnComplete", fn);
    }
}

}  // namespace rt
