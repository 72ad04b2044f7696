/*
 * Plays one clip on the owner's node and the nodes below it. Start orders the events and resolves
 * the track paths; Step then moves the playhead, firing due events on the way, and writes the
 * sampled values if the pose is dirty. Event methods and active-flag changes can run code that
 * restarts this playback or switches the owner off in the middle of a step. Work in progress
 * therefore compares generation_, and around events also the owner's disable epoch, and gives up
 * when they have changed.
 */
#include "runtime/anim/clip_playback.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {
namespace {

// Events with a time that is not a number never fire; negative times count as the start.
float EventTime(const AnimationEvent& ev) {
    // Infinity sorts these events last and lies beyond any finite playhead, so the firing loop
    // stops in front of them.
    if (!std::isfinite(ev.time)) return INFINITY;
    return std::max(ev.time, 0.0f);
}

// "Arm/Hand": the child "Arm" of `root`, then its child "Hand" (first of that name at each level).
Node* FindByRelativePath(Node& root, std::string_view path) {
    Node* at = &root;
    while (!path.empty() && at) {
        // "Arm/Hand" yields part "Arm" and leaves "Hand"; the next round finds no slash and leaves
        // an empty path, which ends the loop. An empty path returns `root` itself.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Leading or doubled slashes are skipped, so "Arm//Hand" finds the same node as
        // "Arm/Hand".
        if (part.empty()) continue;
        Node* next = nullptr;
        for (size_t i = 0; i < at->ChildCount() && !next; ++i)
            if (at->Child(i)->Name() == part) next = at->Child(i);
        at = next;
    }
    return at;
}

// The owner was switched off or is going away since `epoch` was read.
bool OwnerGone(const Component& owner, uint32_t epoch) {
    return owner.DisableEpoch() != epoch || owner.IsBeingDestroyed();
}

bool IsSpriteTrack(TrackProperty p) { return p == TrackProperty::SpriteColor || p == TrackProperty::SpritePicture; }

std::string Seconds(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(t));
    return buf;
}

}  // namespace

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, float startTime, Component& owner) {
    // Tells an Advance or Apply still on the call stack that its clip was replaced, so it stops
    // before touching the new state.
    ++generation_;
    clip_ = std::move(clip);
    playing_ = clip_ != nullptr;
    // The next Step writes the starting pose even if its dt is 0.
    poseDirty_ = playing_;
    cursor_ = 0;
    if (!clip_) {
        eventOrder_.clear();
        targets_.clear();
        looks_.clear();
        time_ = 0;
        return;
    }
    const float length = clip_->PlayLength();
    if (!(startTime > 0)) startTime = 0;  // also NaN
    // With length 2, a start time of 5 becomes 1 when looping and 2 otherwise. Loops() implies a
    // positive length, so fmod has a valid divisor.
    startTime = clip_->Loops() ? std::fmod(startTime, length) : std::min(startTime, length);
    time_ = startTime;

    const auto& events = clip_->events;
    eventOrder_.resize(events.size());
    std::iota(eventOrder_.begin(), eventOrder_.end(), 0u);
    // Sorts indices because the clip is shared and const. The sort is stable, so events at the
    // same time fire in the order the clip lists them.
    std::stable_sort(eventOrder_.begin(), eventOrder_.end(),
                     [&](uint32_t a, uint32_t b) { return EventTime(events[a]) < EventTime(events[b]); });
    // Events before the start time belong to a pass that did not happen.
    cursor_ = static_cast<size_t>(
        std::lower_bound(eventOrder_.begin(), eventOrder_.end(), startTime,
                         [&](uint32_t i, float t) { return EventTime(events[i]) < t; }) -
        eventOrder_.begin());
    // Paths are resolved here once; a node added or renamed later is not picked up until the next
    // Start.
    BindTracks(owner);
}

void ClipPlayback::Stop() {
    // Stopping writes nothing to the nodes, so they keep the last applied pose.
    ++generation_;
    clip_.reset();
    playing_ = false;
    poseDirty_ = false;
    cursor_ = 0;
    time_ = 0;
}

float ClipPlayback::NormalizedTime() const {
    if (!clip_) return 0;
    float length = clip_->PlayLength();
    // A pose clip has no length to divide by: it reports 0 until the step that finishes it, then
    // 1.
    if (length <= 0) return playing_ ? 0.0f : 1.0f;
    return time_ / length;
}

void ClipPlayback::Step(Component& owner, float dt) {
    if (!clip_) return;
    if (playing_ && dt > 0) {
        const uint32_t epoch = owner.DisableEpoch();
        Advance(owner, dt);
        // The owner is checked here instead of using Advance's result, which is also false when an
        // event restarted the playback. In that case the new clip's first pose still has to be
        // applied below.
        if (OwnerGone(owner, epoch)) return;  // an event switched the owner off or destroyed it
    }
    if (poseDirty_ && clip_) {
        // Cleared before Apply, because a restart during Apply sets the flag again for the new
        // clip and that must survive.
        poseDirty_ = false;
        Apply();
    }
}

bool ClipPlayback::Advance(Component& owner, float dt) {
    const float length = clip_->PlayLength();
    float end = time_ + dt;
    if (!clip_->Loops()) {
        const bool finished = end >= length;
        // At time 0.9 of a 1 second clip, a dt of 0.25 is cut back to end at 1, so events at
        // exactly the end still fire before playing stops.
        if (finished) end = length;
        if (!FireUntil(owner, end)) return false;
        // Set after firing, since FireUntil moves time_ to each event's own time.
        time_ = end;
        poseDirty_ = true;
        if (finished) playing_ = false;
        return true;
    }
    // Landing exactly on the length counts as a wrap, so a looping playhead stays below it.
    if (end < length) {
        if (!FireUntil(owner, end)) return false;
        time_ = end;
        poseDirty_ = true;
        return true;
    }
    // The frame wraps: the rest of this pass, whole passes (capped), then the start of the next one.
    if (!FireUntil(owner, length)) return false;
    // With length 1, time 0.75 and dt 2.75, the end is 3.5 and 2.5 lies past this pass: two whole
    // passes, then a rest of 0.5.
    const float over = end - length;
    const float passes = std::floor(over / length);
    // Compared as floats first, because converting a float too large for int is undefined
    // behaviour.
    const int whole = passes > kMaxWholePasses ? kMaxWholePasses : static_cast<int>(passes);
    for (int i = 0; i < whole; ++i) {
        cursor_ = 0;
        if (!FireUntil(owner, length)) return false;
    }
    const float rest = std::fmod(over, length);
    // Rewinding lets events at time 0 fire again on each wrap, after those at the very end of the
    // previous pass.
    cursor_ = 0;
    if (!FireUntil(owner, rest)) return false;
    time_ = rest;
    poseDirty_ = true;
    return true;
}

bool ClipPlayback::FireUntil(Component& owner, float until) {
    // Held here: an event may replace this playback's clip and the owner's list may drop the old one.
    std::shared_ptr<const AnimationClip> clip = clip_;
    const uint32_t generation = generation_;
    const uint32_t epoch = owner.DisableEpoch();
    // Each pass fires an event at most once, as the cursor only moves forward here and is rewound
    // by the callers.
    while (cursor_ < eventOrder_.size()) {
        const AnimationEvent& ev = clip->events[eventOrder_[cursor_]];
        const float at = EventTime(ev);
        // Inclusive: an event exactly at `until` fires now, and the advanced cursor keeps the next
        // step from repeating it.
        if (at > until) break;
        ++cursor_;  // before the call, so an event that re-enters never sees itself again
        // While the method runs, NormalizedTime reports the moment of the event, not the end of
        // the frame.
        time_ = at;
        FireEvent(owner, *clip, ev);
        // False tells Advance to leave time_ and cursor_ alone, as they may belong to a new clip.
        // If the owner was merely disabled, the playhead stays at this event and playback resumes
        // from there.
        if (generation_ != generation || OwnerGone(owner, epoch)) return false;
    }
    return true;
}

void ClipPlayback::FireEvent(Component& owner, const AnimationClip& clip, const AnimationEvent& ev) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    Node& node = owner.GetNode();
    const uint32_t epoch = owner.DisableEpoch();
    bool answered = false;
    // Every component of the node hears the event, enabled or not, like a message sent to the object.
    // Components an event adds hear the next one.
    const size_t count = node.ComponentCount();
    // `count` keeps out components added by a handler, and the second bound covers ones removed by
    // it.
    for (size_t i = 0; i < count && i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (!c || c->IsBeingDestroyed() || !registry.HasMethod(*c, ev.method)) continue;
        answered = true;
        registry.Call(*c, ev.method, ev.arg);
        if (OwnerGone(owner, epoch)) return;
    }
    // The separators in the key keep its parts distinct, so clip "ab" with method "c" and clip "a"
    // with method "bc" are reported separately.
    if (!answered)
        WarnOnce(LogLevel::Error, "event\x1f" + clip.name + "\x1f" + ev.method,
                 owner.Describe() + ": clip '" + clip.name + "' has an event at " + Seconds(ev.time) + " calling '" +
                     ev.method + "', which no component of '" + node.Path() + "' has");
}

void ClipPlayback::BindTracks(const Component& owner) {
    Node& root = owner.GetNode();
    const auto& tracks = clip_->tracks;
    targets_.resize(tracks.size());
    looks_.resize(tracks.size());
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& tr = tracks[i];
        Node* target = FindByRelativePath(root, tr.path);
        targets_[i] = target;
        // resize keeps existing entries, so whatever the previous clip bound at this index has to
        // be cleared.
        looks_[i] = {};
        if (!target) {
            WarnOnce(LogLevel::Warning, "path\x1f" + clip_->name + "\x1f" + tr.path,
                     owner.Describe() + ": clip '" + clip_->name + "' animates '" + tr.path +
                         "', which is not below '" + root.Path() + "'");
            continue;
        }
        if (!IsSpriteTrack(tr.property)) continue;
        // A SpriteRenderer takes precedence. The null field stored with it tells LookField to use
        // the member directly.
        if (SpriteRenderer* sprite = target->GetComponent<SpriteRenderer>()) {
            looks_[i] = {sprite, nullptr};
            continue;
        }
        const char* fieldName = tr.property == TrackProperty::SpriteColor ? "color" : "picture";
        // Otherwise the first component with a registered field of the right name and exact type
        // is used. The type has to match because LookField later fetches the field as that T.
        for (size_t c = 0; c < target->ComponentCount() && !looks_[i].component.Get(); ++c) {
            Component* comp = target->ComponentAt(c);
            if (!comp || comp->IsBeingDestroyed()) continue;
            const KindInfo* kind = registry.KindOf(*comp);
            const FieldInfo* field = kind ? registry.FindField(*kind, fieldName) : nullptr;
            const bool fits = field && (tr.property == TrackProperty::SpriteColor
                                            ? field->type == typeid(Color)
                                            : field->type == typeid(std::shared_ptr<Picture>));
            if (fits) looks_[i] = {comp, field};
        }
        if (!looks_[i].component.Get())
            WarnOnce(LogLevel::Warning, "look\x1f" + clip_->name + "\x1f" + tr.path,
                     owner.Describe() + ": clip '" + clip_->name + "' animates the " +
                         TrackPropertyName(tr.property) + " of '" + target->Path() + "', which has no sprite");
    }
}

template <class T>
T* ClipPlayback::LookField(const Look& look, T SpriteRenderer::*member) {
    Component* c = look.component.Get();
    if (!c || c->IsBeingDestroyed()) return nullptr;
    // The cast is valid because BindTracks leaves the field null solely for a SpriteRenderer.
    if (!look.field) return &(static_cast<SpriteRenderer*>(c)->*member);
    return look.field->Get<T>(*c);
}

void ClipPlayback::Apply() {
    // This reference keeps the tracks alive if a notification replaces the clip during the loop.
    std::shared_ptr<const AnimationClip> clip = clip_;
    const uint32_t generation = generation_;
    const float t = time_;
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        // Switching a node on or off runs its components' notifications, which may restart this playback.
        if (generation_ != generation) return;
        // targets_ and looks_ run parallel to the tracks of the clip they were bound for, so they
        // may be indexed only while the generation is unchanged. The node may have gone since
        // binding, hence the null test.
        Node* n = targets_[i].Get();
        if (!n || n->IsBeingDestroyed()) continue;
        const AnimationTrack& tr = clip->tracks[i];
        switch (tr.property) {
            case TrackProperty::LocalPosition:
                if (auto v = tr.SampleVector(t)) n->SetLocalPosition(*v);
                break;
            case TrackProperty::LocalEuler:
                if (auto v = tr.SampleVector(t)) n->SetLocalEuler(*v);
                break;
            case TrackProperty::LocalRotation:
                // At or beyond the end keys the sample is the stored value itself, which need not
                // have unit length.
                if (auto q = tr.SampleRotation(t)) n->SetLocalRotation(q->Normalized());
                break;
            case TrackProperty::LocalScale:
                if (auto v = tr.SampleVector(t)) n->SetLocalScale(*v);
                break;
            case TrackProperty::Active:
                if (auto on = tr.SampleFlag(t)) n->SetActive(*on);
                break;
            case TrackProperty::SpriteColor:
                if (Color* field = LookField<Color>(looks_[i], &SpriteRenderer::color))
                    if (auto col = tr.SampleColor(t)) *field = *col;
                break;
            case TrackProperty::SpritePicture:
                if (auto* field = LookField<std::shared_ptr<Picture>>(looks_[i], &SpriteRenderer::picture))
                    *field = tr.SamplePicture(t);
                break;
        }
    }
}

void ClipPlayback::WarnOnce(LogLevel level, std::string key, const std::string& text) {
    // Start and Stop leave warned_ alone, so replaying a clip does not repeat its warnings.
    if (!warned_.insert(std::move(key)).second) return;
    Log::Write(level, text);
}

}  // namespace rt
