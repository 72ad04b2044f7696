#pragma once
// ClipPlayback: the playhead of one clip on one node. It advances, fires the clip's events and applies
// its tracks to the node and its named descendants. Animator and ClipPlayer each own one; it is not a
// component itself.
//
// Events fire exactly once per pass through the clip, in time order (ties in list order), however the
// frames fall: a frame that crosses several events fires them all; a frame that wraps a looping clip
// fires the rest of this pass, then up to kMaxWholePasses whole passes, then the start of the next
// pass. A non-looping clip stops at its end after firing its last events. Starting at a time fires
// the events at and after it, never those before.
//
// A fired event may restart this playback with another clip, disable its owner or destroy it: the
// playhead keeps a cursor to the next event and stops firing the moment its clip changes or its owner
// goes away, so no event of the old clip fires late and none fires twice.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/anim/animation_clip.hpp"
#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/object.hpp"

namespace rt {

class SpriteRenderer;

class ClipPlayback {
public:
    /// Whole passes fired at most in one frame beyond the one it started in (a very short looping clip
    /// under a long frame would otherwise call its events dozens of times).
    static constexpr int kMaxWholePasses = 4;

    /// Enters `clip` at `startTime` seconds (wrapped into a looping clip, clamped into another) and
    /// binds its tracks to the nodes under `owner`'s node. The pose is applied at the next Step. A null
    /// clip stops.
    /// Logs one warning per clip and path when a track names a node that is not there.
    void Start(std::shared_ptr<const AnimationClip> clip, float startTime, Component& owner);
    /// Forgets the clip: nothing advances, fires or is applied until the next Start.
    void Stop();

    /// Advances by `dt` seconds (0 only applies a pending pose), firing events on the components of
    /// `owner`'s node. Stops at once when `owner` is disabled or destroyed by an event.
    void Step(Component& owner, float dt);

    const AnimationClip* Clip() const { return clip_.get(); }
    /// Seconds into the current pass.
    float Time() const { return time_; }
    /// Time over length (0 for a clip of length 0); 1 at the end of a finished clip.
    float NormalizedTime() const;
    /// A clip is set and has not come to its end (looping clips never do).
    bool IsPlaying() const { return clip_ && playing_; }
    /// Bumped by every Start and Stop.
    uint32_t Generation() const { return generation_; }

private:
    // Fires events with time <= `until` from the cursor on. False when firing was cut short.
    bool FireUntil(Component& owner, float until);
    void FireEvent(Component& owner, const AnimationClip& clip, const AnimationEvent& ev);
    bool Advance(Component& owner, float dt);
    void Apply();
    void BindTracks(const Component& owner);
    void WarnOnce(LogLevel level, std::string key, const std::string& text);

    // What a sprite track writes to: a sprite renderer, or any component with a registered field
    // "color" (rt::Color) or "picture" (std::shared_ptr<rt::Picture>), such as a UI image.
    struct Look {
        Handle<Component> component;
        const FieldInfo* field = nullptr;  // null: the component is a sprite renderer
    };
    template <class T>
    static T* LookField(const Look& look, T SpriteRenderer::*member);

    std::shared_ptr<const AnimationClip> clip_;
    float time_ = 0;
    bool playing_ = false;
    bool poseDirty_ = false;
    uint32_t generation_ = 0;
    size_t cursor_ = 0;                   // next entry of eventOrder_ to fire in this pass
    std::vector<uint32_t> eventOrder_;    // the clip's events by time, ties in list order
    std::vector<Handle<Node>> targets_;   // per track; unset when the path named nobody
    std::vector<Look> looks_;             // per track; set for sprite tracks that found their sprite
    std::set<std::string, std::less<>> warned_;
};

}  // namespace rt
