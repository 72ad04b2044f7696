/*
 * Chooses one of a few clips and runs it through a ClipPlayback. The choice in picked_ outlives a
 * disable, while playback_ holds only what runs now. Enabling joins the AnimationSystem and starts
 * the choice from 0; disabling stops it and leaves the system, whose frame steps reach the
 * playback through StepAnimation.
 */
#include "runtime/anim/clip_player.hpp"

#include "runtime/core/log.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

// Playback and the warned names start empty as well, so the copy runs nothing until it is enabled
// or played itself.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Component(other), AnimationSystem::Client(other), clips(other.clips) {}

void ClipPlayer::Describe(KindBuilder<ClipPlayer>& k) {
    k.Field("clips", &ClipPlayer::clips).Method("Play", &ClipPlayer::Play).Method("Stop", &ClipPlayer::Stop);
}

void ClipPlayer::Play(const std::string& name) {
    // A player holds a handful of clips: a scan is the quickest look-up.
    std::shared_ptr<AnimationClip> found;
    for (const auto& c : clips)
        if (c && c->name == name) {
            found = c;
            break;
        }
    if (!found) {
        if (unknownWarned_.insert(name).second) Log::Warning(Component::Describe() + ": no clip named '" + name + "' to play");
        return;
    }
    // The pick is stored even while disabled, so the next OnEnable starts this clip.
    picked_ = found;
    if (IsActiveAndEnabled()) playback_.Start(found, 0, *this);
}

void ClipPlayer::Stop() { playback_.Stop(); }

const std::string& ClipPlayer::CurrentState() const {
    static const std::string kNone;
    if (const AnimationClip* c = playback_.Clip()) return c->name;
    // A player that is not playing reports what it would play.
    std::shared_ptr<AnimationClip> p = Picked();
    // The reference outlives the local pointer, because picked_ or clips still owns the clip.
    return p ? p->name : kNone;
}

std::vector<std::string> ClipPlayer::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& c : clips)
        if (c) names.push_back(c->name);
    return names;
}

std::shared_ptr<AnimationClip> ClipPlayer::Picked() const {
    if (picked_) return picked_;
    for (const auto& c : clips)
        if (c) return c;
    return nullptr;
}

void ClipPlayer::OnEnable() {
    AnimationSystem::Of(GetWorld()).Add(*this);
    if (auto clip = Picked()) playback_.Start(clip, 0, *this);
}

void ClipPlayer::OnDisable() {
    playback_.Stop();
    if (AnimationSystem* s = GetWorld().FindService<AnimationSystem>()) s->Remove(*this);
}

void ClipPlayer::StepAnimation(float dt) {
    if (!IsActiveAndEnabled()) return;  // destroyed this frame: it leaves the list at the frame's end
    World::Guard(this, "animation", [&] { playback_.Step(*this, dt); });
}

}  // namespace rt
