#pragma once
// TweenService: the world's tweens, advanced once a frame in Stage::Tweens (after animation, before
// late frame steps). Game code makes tweens through rt::Tween; this is where they live.
//
// Tweens are pooled records addressed by index and generation, so a Tween handle is two integers and a
// killed tween's slot is reused without invalidating old handles (their generation no longer matches).
// Callbacks are stored when a tween is made; in steady state a frame allocates nothing. Each target node
// keeps an intrusive list of its tweens (found through a table indexed by the node's id slot), so pausing
// or killing one node's tweens touches only those.
//
// Order: tweens advance in the order they were made. Tweens made while the tweens advance (from a start
// or completion callback) first advance in the next frame. Killed and finished records are released at
// the end of the Tweens stage, so callbacks may kill or make tweens at any point.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/event.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {

class TweenService : public Service {
public:
    explicit TweenService(World& world);
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;
    /// The world's tween service, added on first use.
    static TweenService& Of(World& world);

    /// Pauses every tween of `node` (they keep their progress).
    void PauseAll(const Node& node);
    void ResumeAll(const Node& node);
    /// Kills every tween of `node`; none of them completes. Costs only that node's tweens.
    void KillAll(const Node& node);
    /// Kills every tween of the world, after raising beforeKillAll.
    void KillAll();
    /// Raised by KillAll before any tween dies: the last moment to bring what is on its way to its end
    /// (a room being left keeps where a falling thing lands, not where it hung when time stopped).
    Event<> beforeKillAll;
    /// Whether `node` has an active tween (playing, paused or waiting for its delay).
    bool IsTweening(const Node& node) const;
    /// Whether `node` has an active tween that will come to an end (not an endless loop).
    bool IsSettling(const Node& node) const;
    /// Brings every tween of `node` that would end to its end now, as if its time had run out: each
    /// sets its end value and runs its completion (a paused one too). Tweens those completions make on
    /// the node are finished the same way, a few rounds deep. Endless loops go on.
    void Complete(Node& node);
    /// Active tweens of the world.
    size_t ActiveCount() const { return live_; }

    /// Advances every tween by this frame's time; the world calls it in Stage::Tweens.
    void Update();

private:
    friend class Tween;
    static constexpr uint32_t kNone = 0xffffffffu;
    using Value = std::array<float, 4>;  // a float, Vec3, Quat (w, x, y, z) or Color, by kind

    enum class Kind : uint8_t { Move, LocalMove, Scale, Rotate, LocalRotate, LocalSpin, LocalJump, Float, Vec3, Color };

    struct Record {
        ObjectId target;
        uint32_t generation = 1;
        uint32_t prevOfTarget = kNone;
        uint32_t nextOfTarget = kNone;
        Kind kind = Kind::Move;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int8_t axis = -1;  // one-axis moves: 0, 1, 2; -1 for all
        bool alive = false;
        bool paused = false;
        bool started = false;
        bool ignoreTimeScale = false;
        bool relative = false;
        bool hasOnStart = false;
        bool hasOnComplete = false;
        bool flipEnd = false;  // rotations: blend towards -to, the same turn on the start's side
        int32_t loops = 1;   // -1: endless
        uint32_t loop = 0;   // loops done so far (only its parity matters once endless)
        float delay = 0;
        float elapsed = 0;   // within the current loop
        float duration = 0;
        float jumpHeight = 0;
        int32_t jumps = 0;
        float arc = 0;        // rotations: the angle from start to end on the unit sphere, in radians,
        float invSinArc = 0;  // and 1 / sin of it, worked out once at the start rather than every frame
        Value from{};
        Value to{};
    };
    // Kept apart from the hot records, in stable storage: a callback may make tweens (growing the
    // pool) while its own std::function is running.
    struct Callbacks {
        std::function<void()> onStart;
        std::function<void()> onComplete;
        std::function<void(Value&)> get;
        std::function<void(const Value&)> set;
    };
    struct TargetList {
        uint32_t generation = 0;  // of the node the list belongs to
        uint32_t head = kNone;
    };

    /// A fresh record for `target`, linked to its list; returns its handle.
    Tween Create(Node& target, Kind kind, float duration, const Value& to);
    Record* Live(uint32_t index, uint32_t generation);
    const Record* Live(uint32_t index, uint32_t generation) const;
    Callbacks& CallbacksOf(uint32_t index) { return *callbacks_[index]; }
    const TargetList* ListOf(const Node& node) const;
    void Link(uint32_t index);
    void Unlink(uint32_t index);
    /// Marks a record dead (handles go stale at once); its slot is released at the end of Update.
    void Retire(uint32_t index);
    void Advance(uint32_t index, float scaledDt, float realDt);
    void CaptureStart(uint32_t index, Node& node);
    /// Sets the value at eased fraction `e`; e of exactly 0 or 1 sets the exact start or end value.
    void Apply(uint32_t index, Node& node, float e);
    /// Runs a user callback of the tween at `index`, logging a throw with the target's path.
    template <class F>
    void RunGuarded(uint32_t index, const char* what, F&& fn);
    /// Frees the slots of dead records (the end of Update).
    void Release();
    /// The common part of every Tween factory: checks the target and duration, then creates.
    static Tween Make(const char* what, Node* node, Kind kind, int8_t axis, const Value& to, float duration);

    World& world_;
    int hook_ = 0;
    std::vector<Record> records_;
    std::vector<std::unique_ptr<Callbacks>> callbacks_;
    std::vector<uint32_t> active_;  // record indices in creation order, dead ones until released
    std::vector<uint32_t> free_;
    std::vector<TargetList> targets_;  // by ObjectId::index of the target node
    size_t live_ = 0;
    bool updating_ = false;
};

}  // namespace rt
