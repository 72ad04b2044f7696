/*
 * Runs step sequences and delayed calls by name from one list of entries, driven by a hook on the
 * world's Sequences stage. Start and Invoke append an entry; Run walks the list and Advance takes
 * each entry as far as the current clock allows. Stopping or cancelling just sets an entry's dead
 * flag, and Run removes dead entries after its walk, so callbacks may start or stop work while the
 * list is being walked. The owner index holds raw pointers into the list, so both must change
 * together.
 */
#include "runtime/time/scheduler.hpp"

#include <algorithm>

#include "runtime/core/log.hpp"

namespace rt {
namespace {
// Waits are given in float seconds while the clocks add up float frame times in double: 0.3f is a
// little more than three frames of 0.1f. A microsecond of slack lets such a wait end on its frame.
constexpr double kClockSlack = 1e-6;
}  // namespace

Scheduler::Scheduler(World& world) : world_(world) {
    // The hook captures this, so the destructor has to remove it before the scheduler goes away.
    hook_ = world_.AddHook(Stage::Sequences, [this] { Run(); });
}

Scheduler::~Scheduler() { world_.RemoveHook(hook_); }

Scheduler& Scheduler::Of(World& world) {
    if (Scheduler* s = world.FindService<Scheduler>()) return *s;
    return world.AddService<Scheduler>(world);
}

SequenceId Scheduler::Start(Component& owner, Sequence sequence) {
    if (!owner.IsActiveAndEnabled()) {
        Log::Warning("a timed sequence was not started: " + owner.Describe() + " is not active and enabled");
        return {};
    }
    auto e = std::make_unique<Entry>();
    // Ids start at 1, which leaves 0 for the invalid SequenceId that a refused start returns.
    e->id = ++lastId_;
    e->owner = &owner;
    // Remembers the owner's disable count. A later mismatch shows that the owner was disabled in
    // between, even if it is enabled again by the time Run looks.
    e->epoch = owner.DisableEpoch();
    e->sequence = std::move(sequence);
    SequenceId id{e->id};
    Add(std::move(e));
    return id;
}

void Scheduler::Add(std::unique_ptr<Entry> e) {
    // Index first: the next line moves e away and leaves it null. The raw pointer stays good when
    // the vector grows, because the Entry itself lives on the heap.
    byOwner_.emplace(PackId(e->owner.Id()), e.get());
    entries_.push_back(std::move(e));  // ids only grow, so the list stays in id order
}

Scheduler::Entry* Scheduler::FindEntry(uint64_t id) const {
    // Binary search, valid because entries are appended with growing ids and erase_if keeps their
    // order.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const std::unique_ptr<Entry>& e, uint64_t v) { return e->id < v; });
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

void Scheduler::Stop(SequenceId id) {
    // Marks without erasing, since this may be called from a step while Run is walking the list.
    // Unknown, finished or zero ids find no entry and do nothing.
    if (Entry* e = FindEntry(id.value)) e->dead = true;
}

void Scheduler::StopAll(const Component& owner) {
    auto [lo, hi] = byOwner_.equal_range(PackId(owner.Id()));
    for (auto it = lo; it != hi; ++it)
        if (!it->second->isCall) it->second->dead = true;
}

bool Scheduler::IsRunning(SequenceId id) const {
    const Entry* e = FindEntry(id.value);
    return e && !e->dead && !OwnerGone(*e);
}

void Scheduler::Invoke(Component& owner, std::string method, float delay, float repeat, bool realtime) {
    // The name is checked when the call is scheduled, so a misspelt one is reported here and not
    // after the delay.
    if (!ComponentRegistry::Instance().HasMethod(owner, method)) {
        Log::Error("no method '" + method + "' on " + owner.Describe() + " to call by name");
        return;
    }
    if (!owner.IsActiveAndEnabled()) {
        Log::Warning("call of '" + method + "' not scheduled: " + owner.Describe() + " is not active and enabled");
        return;
    }
    auto e = std::make_unique<Entry>();
    e->id = ++lastId_;
    e->owner = &owner;
    e->epoch = owner.DisableEpoch();
    e->isCall = true;
    e->method = std::move(method);
    e->repeat = repeat;
    e->realtime = realtime;
    e->waiting = true;
    const Time& t = world_.GetTime();
    // The due time is on the clock picked by realtime, and Advance must compare it with the same
    // one. A negative or NaN delay becomes 0, as std::max keeps its first argument unless the
    // second is greater.
    e->due = (realtime ? t.realtime : t.time) + std::max(0.0f, delay);
    Add(std::move(e));
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view method) {
    auto [lo, hi] = byOwner_.equal_range(PackId(owner.Id()));
    for (auto it = lo; it != hi; ++it)
        if (it->second->isCall && it->second->method == method) it->second->dead = true;
}

void Scheduler::CancelAllInvokes(const Component& owner) {
    auto [lo, hi] = byOwner_.equal_range(PackId(owner.Id()));
    for (auto it = lo; it != hi; ++it)
        if (it->second->isCall) it->second->dead = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    auto [lo, hi] = byOwner_.equal_range(PackId(owner.Id()));
    for (auto it = lo; it != hi; ++it) {
        const Entry& e = *it->second;
        if (e.isCall && !e.dead && e.method == method && !OwnerGone(e)) return true;
    }
    return false;
}

bool Scheduler::IsInvoking(const Component& owner) const {
    auto [lo, hi] = byOwner_.equal_range(PackId(owner.Id()));
    for (auto it = lo; it != hi; ++it) {
        const Entry& e = *it->second;
        if (e.isCall && !e.dead && !OwnerGone(e)) return true;
    }
    return false;
}

bool Scheduler::OwnerGone(const Entry& e) const {
    const Component* c = e.owner.Get();
    // The epoch test catches an owner that was disabled and enabled again between two passes; the
    // active test alone would let its old work go on.
    return !c || c->DisableEpoch() != e.epoch || !c->IsActiveAndEnabled();
}

void Scheduler::Advance(Entry& e) {
    const Time& t = world_.GetTime();
    if (e.isCall) {
        double now = e.realtime ? t.realtime : t.time;
        if (now + kClockSlack < e.due) return;
        // Counts from the old due time, not from now, so late frames do not shift the rhythm: due
        // 1.0, repeat 0.5 and a frame at 1.2 give 1.5 next, not 1.7. An entry makes at most one
        // call per pass, so missed calls are caught up one per frame.
        if (e.repeat > 0) e.due += e.repeat;
        else e.dead = true;
        // Comes after the entry is updated, so the method can cancel its own repeat, or schedule
        // itself again without finding this finished call still pending.
        ComponentRegistry::Instance().Call(*e.owner.Get(), e.method);
        return;
    }
    auto& steps = e.sequence.Steps();
    while (e.step < steps.size() && !e.dead) {
        Sequence::Step& s = steps[e.step];
        if (s.kind == Sequence::Kind::Do) {
            // Moves on before the action runs, so the step is not repeated on the next pass. The
            // reference s stays valid, as steps is not changed here.
            ++e.step;
            World::Guard(e.owner.Get(), "timed sequence", [&] { s.action(); });
            // The action may have disabled or destroyed the owner; the remaining steps must then
            // not run.
            if (OwnerGone(e)) e.dead = true;
            continue;
        }
        if (!e.waiting) {
            e.waiting = true;
            // Every wait but WaitUntil yields at least one frame, even a wait of 0 seconds.
            e.dueFrame = t.frameCount + 1;
            // Measured from the frame in which the wait begins, so lateness adds up over a chain.
            // With frames of 0.1 s, two waits of 0.25 s begun at 0 end at 0.3 and 0.6, not at 0.5.
            if (s.kind == Sequence::Kind::Wait) e.due = t.time + s.seconds;
            else if (s.kind == Sequence::Kind::WaitRealtime) e.due = t.realtime + s.seconds;
        }
        const bool laterFrame = t.frameCount >= e.dueFrame;
        bool done = false;
        switch (s.kind) {
            case Sequence::Kind::Wait: done = laterFrame && t.time + kClockSlack >= e.due; break;
            case Sequence::Kind::WaitRealtime: done = laterFrame && t.realtime + kClockSlack >= e.due; break;
            case Sequence::Kind::WaitFrame: done = laterFrame; break;
            case Sequence::Kind::WaitUntil: {
                // Stays false unless the condition delivers a result, so without one the sequence
                // keeps waiting.
                bool ok = false;
                World::Guard(e.owner.Get(), "timed sequence condition", [&] { ok = s.condition(); });
                done = ok;
                break;
            }
            default: break;
        }
        if (!done) return;
        e.waiting = false;
        ++e.step;
    }
    if (e.step >= steps.size()) e.dead = true;
}

void Scheduler::Run() {
    // A step or called method that calls Run again returns here; a nested pass would erase entries
    // the outer one is still using.
    if (running_) return;
    running_ = true;
    // Work started while running is looked at in this same pass (it sees the same clock).
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Indexing copes with entries_ growing during Advance, where an iterator could dangle. The
        // Entry reference survives growth because the vector holds pointers.
        Entry& e = *entries_[i];
        if (e.dead) continue;
        if (OwnerGone(e)) {
            e.dead = true;
            continue;
        }
        Advance(e);
    }
    for (const auto& e : entries_) {
        if (!e->dead) continue;
        // Unlinks the index before the entries are freed below, or byOwner_ would keep dangling
        // pointers. The key comes from the handle's id, as the owner itself may no longer exist.
        auto [lo, hi] = byOwner_.equal_range(PackId(e->owner.Id()));
        for (auto it = lo; it != hi; ++it)
            if (it->second == e.get()) {
                byOwner_.erase(it);
                break;
            }
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
    running_ = false;
}

}  // namespace rt
