/*
 * Turns state names into clips and plays the chosen one through a single ClipPlayback. Play and
 * Start choose the clip, and StepAnimation advances it while the animator is listed in the world's
 * AnimationSystem. Name look-ups use a cached index whose hits are verified and whose misses
 * trigger a staleness check, because `clips` can be edited from outside.
 */
#include "runtime/anim/animator.hpp"

#include "runtime/core/log.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

// The index starts empty in the copy, and its first look-up finds the sizes differ and builds it.
Animator::Animator(const Animator& other)
    : Component(other), AnimationSystem::Client(other), clips(other.clips), playOnStart(other.playOnStart),
      speed(other.speed) {}

void Animator::Describe(KindBuilder<Animator>& k) {
    // Play is overloaded, so the cast is needed to pick the version taking just a name.
    k.Field("clips", &Animator::clips)
        .Field("playOnStart", &Animator::playOnStart)
        .Field("speed", &Animator::speed)
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
}

void Animator::Play(const std::string& state) { Play(state, 0.0f); }

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!HasNode()) return;  // not on an object yet: nothing to animate
    const std::shared_ptr<AnimationClip>* clip = FindState(state);
    if (!clip) {
        if (unknownWarned_.insert(state).second)
            Log::Warning(Component::Describe() + ": no state named '" + state + "' to play");
        return;
    }
    played_ = true;
    // Half of a 4 second clip gives 2 seconds. Negative values and NaN give 0; values above 1 pass
    // through, for ClipPlayback::Start to wrap or clamp.
    const float at = normalizedTime > 0 ? normalizedTime * (*clip)->PlayLength() : 0.0f;
    playback_.Start(*clip, at, *this);
}

const std::string& Animator::CurrentState() const {
    static const std::string kNone;
    const AnimationClip* c = playback_.Clip();
    return c ? c->name : kNone;
}

std::vector<std::string> Animator::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& c : clips)
        if (c) names.push_back(c->name);
    return names;
}

bool Animator::HasState(std::string_view state) const { return FindState(state) != nullptr; }

std::shared_ptr<AnimationClip> Animator::FirstClip() const {
    for (const auto& c : clips)
        if (c) return c;
    return nullptr;
}

void Animator::Start() {
    if (played_ || !playOnStart) return;
    if (auto first = FirstClip()) {
        played_ = true;
        playback_.Start(first, 0, *this);
    }
}

void Animator::OnEnable() { AnimationSystem::Of(GetWorld()).Add(*this); }

void Animator::OnDisable() {
    // Looks the service up without Of, so that disabling never creates a system merely to leave
    // it.
    if (AnimationSystem* s = GetWorld().FindService<AnimationSystem>()) s->Remove(*this);
}

void Animator::StepAnimation(float dt) {
    if (!IsActiveAndEnabled()) return;  // destroyed this frame: it leaves the list at the frame's end
    const float rate = speed > 0 ? speed : 0.0f;  // also NaN
    // Step is called even at rate 0, so a pose newly set by Play still reaches the nodes.
    World::Guard(this, "animation", [&] { playback_.Step(*this, dt * rate); });
}

const std::shared_ptr<AnimationClip>* Animator::FindState(std::string_view state) const {
    auto look = [&]() -> const std::shared_ptr<AnimationClip>* {
        auto it = index_.find(state);
        if (it == index_.end() || it->second >= clips.size()) return nullptr;
        const auto& c = clips[it->second];
        // The stored position may be out of date, so the clip found there must still carry the
        // requested name.
        return c && c->name == state ? &c : nullptr;
    };
    if (const auto* found = look()) return found;
    // A miss may come from a list changed since the index was built; check before calling it unknown.
    if (!IndexStale()) return nullptr;
    RebuildIndex();
    return look();
}

bool Animator::IndexStale() const {
    if (indexed_.size() != clips.size()) return true;
    // The pointer comparison notices replaced or reordered clips; the name check notices a clip
    // renamed in place to a name the index lacks.
    for (size_t i = 0; i < clips.size(); ++i)
        if (indexed_[i] != clips[i].get() || (clips[i] && !index_.contains(clips[i]->name))) return true;
    return false;
}

void Animator::RebuildIndex() const {
    index_.clear();
    indexed_.clear();
    for (size_t i = 0; i < clips.size(); ++i) {
        indexed_.push_back(clips[i].get());
        if (clips[i]) index_.emplace(clips[i]->name, i);  // the first of a name wins
    }
}

}  // namespace rt
