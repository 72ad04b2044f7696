/*
 * Samples keyframe tracks at a given time and checks clip data for mistakes. Interpolated
 * properties go through SampleLinear and stepped ones through StepKey; both find their place with
 * the binary search in UpperKey, which relies on ascending key times. A sample of the wrong value
 * type yields nothing, while Problem describes such a mismatch in words, taking the expected type
 * from ValueIndexFor.
 */
#include "runtime/anim/animation_clip.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace rt {
namespace {

// Both name look-ups scan this table, so a new TrackProperty needs an entry and a larger array
// size; without the entry its name reads "?" and cannot be parsed.
constexpr std::array<std::pair<TrackProperty, const char*>, 7> kPropertyNames{{
    {TrackProperty::LocalPosition, "LocalPosition"},
    {TrackProperty::LocalEuler, "LocalEuler"},
    {TrackProperty::LocalRotation, "LocalRotation"},
    {TrackProperty::LocalScale, "LocalScale"},
    {TrackProperty::SpritePicture, "SpritePicture"},
    {TrackProperty::SpriteColor, "SpriteColor"},
    {TrackProperty::Active, "Active"},
}};

// The variant index each property's keys must hold.
size_t ValueIndexFor(TrackProperty p) {
    // These are positions in KeyValue: Vec3 0, Quat 1, Color 2, picture 3, bool 4. Reordering that
    // variant means changing these numbers and the names in ValueTypeName too.
    switch (p) {
        case TrackProperty::LocalPosition:
        case TrackProperty::LocalEuler:
        case TrackProperty::LocalScale: return 0;
        case TrackProperty::LocalRotation: return 1;
        case TrackProperty::SpriteColor: return 2;
        case TrackProperty::SpritePicture: return 3;
        case TrackProperty::Active: return 4;
    }
    return 0;
}

const char* ValueTypeName(size_t index) {
    static constexpr const char* kNames[] = {"a Vec3", "a rotation", "a colour", "a picture", "a flag"};
    return index < std::size(kNames) ? kNames[index] : "?";
}

// Index of the first key after `time`: the segment is [i - 1, i]. Keys are ascending by time.
size_t UpperKey(const std::vector<Keyframe>& keys, float time) {
    // A key exactly at `time` counts as passed: with keys at 0, 1 and 2, time 1 gives index 2. Of
    // several keys sharing one time, the last starts the segment.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin());
}

// Linear sample of a track whose keys hold T. Keys of another type make the sample fail.
template <class T, class Mix>
std::optional<T> SampleLinear(const std::vector<Keyframe>& keys, float time, Mix mix) {
    if (keys.empty()) return std::nullopt;
    size_t i = UpperKey(keys, time);
    // Index 0 means before the first key and keys.size() means at or past the last one; neither
    // has a segment, so the nearest end value is returned unmixed.
    if (i == 0 || i == keys.size()) {
        const T* v = std::get_if<T>(&keys[i == 0 ? 0 : keys.size() - 1].value);
        return v ? std::optional<T>(*v) : std::nullopt;
    }
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const T* va = std::get_if<T>(&a.value);
    const T* vb = std::get_if<T>(&b.value);
    if (!va || !vb) return std::nullopt;
    float span = b.time - a.time;
    // Keys at 1 and 3 sampled at 1.5 give u = 0.5 / 2 = 0.25. The zero-span branch avoids a
    // division by zero.
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    return mix(*va, *vb, std::clamp(u, 0.0f, 1.0f));
}

// The key in force at `time` for stepped properties.
const Keyframe* StepKey(const std::vector<Keyframe>& keys, float time) {
    if (keys.empty()) return nullptr;
    size_t i = UpperKey(keys, time);
    return &keys[i == 0 ? 0 : i - 1];
}

}  // namespace

const char* TrackPropertyName(TrackProperty p) {
    for (auto& [prop, name] : kPropertyNames)
        if (prop == p) return name;
    return "?";
}

std::optional<TrackProperty> TrackPropertyFromName(std::string_view name) {
    for (auto& [prop, n] : kPropertyNames)
        if (name == n) return prop;
    return std::nullopt;
}

std::optional<Vec3> AnimationTrack::SampleVector(float time) const {
    return SampleLinear<Vec3>(keys, time, [](Vec3 a, Vec3 b, float u) { return Lerp(a, b, u); });
}

std::optional<Quat> AnimationTrack::SampleRotation(float time) const {
    return SampleLinear<Quat>(keys, time, [](Quat a, Quat b, float u) { return Slerp(a, b, u); });
}

std::optional<Color> AnimationTrack::SampleColor(float time) const {
    return SampleLinear<Color>(keys, time, [](Color a, Color b, float u) { return Lerp(a, b, u); });
}

std::shared_ptr<Picture> AnimationTrack::SamplePicture(float time) const {
    const Keyframe* k = StepKey(keys, time);
    if (!k) return nullptr;
    auto* p = std::get_if<std::shared_ptr<Picture>>(&k->value);
    return p ? *p : nullptr;
}

std::optional<bool> AnimationTrack::SampleFlag(float time) const {
    const Keyframe* k = StepKey(keys, time);
    if (!k) return std::nullopt;
    const bool* b = std::get_if<bool>(&k->value);
    return b ? std::optional<bool>(*b) : std::nullopt;
}

std::string AnimationClip::Problem() const {
    // Written as a negated comparison so that NaN is rejected as well. Length 0 passes, since it
    // marks a pose.
    if (!(length >= 0) || !std::isfinite(length)) return "length " + std::to_string(length) + " is not a time";
    for (size_t t = 0; t < tracks.size(); ++t) {
        const AnimationTrack& tr = tracks[t];
        std::string where = "track " + std::to_string(t) + " ('" + tr.path + "', " + TrackPropertyName(tr.property) + ")";
        if (tr.keys.empty()) return where + ": has no keys";
        size_t want = ValueIndexFor(tr.property);
        for (size_t k = 0; k < tr.keys.size(); ++k) {
            const Keyframe& key = tr.keys[k];
            std::string at = where + ": key " + std::to_string(k);
            // Must come before the order check: comparisons with NaN are false, so a NaN time
            // would slip through it.
            if (!std::isfinite(key.time)) return at + " has no finite time";
            // Equal times are accepted; two keys at one time make the value jump there.
            if (k > 0 && key.time < tr.keys[k - 1].time) return at + " comes before the key ahead of it";
            if (key.value.index() != want)
                return at + " holds " + ValueTypeName(key.value.index()) + ", the property needs " + ValueTypeName(want);
        }
    }
    for (size_t e = 0; e < events.size(); ++e) {
        const AnimationEvent& ev = events[e];
        std::string at = "event " + std::to_string(e) + " ('" + ev.method + "')";
        if (ev.method.empty()) return at + ": names no method";
        // Measured against PlayLength, so a clip of length 0 accepts events at time 0 and no
        // later.
        if (!std::isfinite(ev.time) || ev.time < 0 || ev.time > PlayLength())
            return at + ": time " + std::to_string(ev.time) + " lies outside the clip's 0.." + std::to_string(PlayLength());
    }
    return {};
}

}  // namespace rt
