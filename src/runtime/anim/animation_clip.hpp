#pragma once
// AnimationClip: one animation state's data. Plain data, shared between animators through
// std::shared_ptr and never changed while one plays it. The scene codec builds clips from JSON; the
// animator and the clip player (animator.hpp, clip_player.hpp) play them through ClipPlayback.
//
// Layout:
//   clip   name, length (seconds), loop, tracks, events
//   track  path of the animated node relative to the animator's node ("" = the node itself,
//          "Arm/Hand" = its child "Arm", then that one's child "Hand"), the property, and keyframes
//   key    time (seconds from the clip's start, ascending within a track) and a value whose type goes
//          with the property: Vec3 for LocalPosition / LocalEuler (degrees) / LocalScale, Quat for
//          LocalRotation, Color for SpriteColor, a picture for SpritePicture, bool for Active
//   event  time, the name of a method (called through the component registry on every component of
//          the animator's node that has it) and an optional argument
//
// Values between keys are linear (LocalRotation the shortest way); pictures and the active flag step:
// a key holds until the next one. Before the first key the first value holds, after the last the last.
// A clip of length 0 is a pose: it applies its values at time 0 and fires its events once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class Picture;

enum class TrackProperty { LocalPosition, LocalEuler, LocalRotation, LocalScale, SpritePicture, SpriteColor, Active };

/// "LocalPosition", "LocalEuler", ... : the names scene data uses for the properties.
const char* TrackPropertyName(TrackProperty p);
std::optional<TrackProperty> TrackPropertyFromName(std::string_view name);

using KeyValue = std::variant<Vec3, Quat, Color, std::shared_ptr<Picture>, bool>;

struct Keyframe {
    float time = 0;
    KeyValue value;
};

struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::LocalPosition;
    std::vector<Keyframe> keys;

    /// The value at `time`; nullopt when the track has no keys or its keys hold another type.
    std::optional<Vec3> SampleVector(float time) const;
    std::optional<Quat> SampleRotation(float time) const;
    std::optional<Color> SampleColor(float time) const;
    /// Stepped: the picture of the last key at or before `time` (the first key's before it). Null when
    /// that key holds no picture.
    std::shared_ptr<Picture> SamplePicture(float time) const;
    std::optional<bool> SampleFlag(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    MethodArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    /// Empty when the clip is sound; otherwise one line naming the first problem ("track 2 ('Arm',
    /// LocalScale): key 1 holds a colour, the property needs a Vec3"). Playing a clip with problems never
    /// crashes: keys of the wrong type are skipped, events past the length never fire.
    std::string Problem() const;
    /// The length the player uses: `length` when it is a positive finite number, else 0.
    float PlayLength() const { return length > 0 && std::isfinite(length) ? length : 0.0f; }
    /// Looping needs a length to repeat.
    bool Loops() const { return loop && PlayLength() > 0; }
};

}  // namespace rt
