/*
 * Simulates playback with a clock instead of a device and logs what was asked of it. Play adds an
 * event and, for a clip with a length, an entry in live_ with its end time; Stop and SetVolume act
 * on and record just the voices still playing. Advance moves the clock and drops finished voices,
 * while Lines, PlayCount and Playing report on the events and the live voices.
 */
#include "runtime/audio/recording_backend.hpp"

#include <cmath>
#include <cstdio>

#include "runtime/audio/audio_clip.hpp"

namespace rt {
namespace {
// Trailing zeros are dropped, so 0.5 prints as "0.5", 1 as "1" and 0.12345 as "0.123".
std::string Level(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(v));
    return buf;
}
}  // namespace

void RecordingBackend::Note(AudioEvent::Kind kind, const std::string& clip, float volume, bool loop,
                            Voice voice) {
    events_.push_back({kind, clip, volume, loop, voice, clock_});
}

void RecordingBackend::Load(const std::shared_ptr<const AudioClip>&) {}

// A null clip returns 0 and leaves no event. Other calls get ids counting up from 1, so 0 never
// names a voice.
Voice RecordingBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip) return 0;
    const Voice v = ++lastVoice_;
    Note(AudioEvent::Kind::Play, clip->Name(), volume, loop, v);
    // A clip with no length (silent) is recorded as asked for but is over at once, like on a device.
    if (clip->Length() > 0) live_[v] = {clip->Name(), volume, loop, clock_ + clip->Length()};
    return v;
}

void RecordingBackend::Stop(Voice voice) {
    auto it = live_.find(voice);
    if (it == live_.end() || !IsPlaying(voice)) return;
    Note(AudioEvent::Kind::Stop, it->second.clip, 0, it->second.loop, voice);
    // Erase after the event is noted, since Note reads the clip name through this iterator.
    live_.erase(it);
}

void RecordingBackend::SetVolume(Voice voice, float volume) {
    auto it = live_.find(voice);
    if (it == live_.end() || !IsPlaying(voice)) return;
    // Setting the volume a voice already has leaves no event, so repeated calls with one value do
    // not fill the list.
    if (it->second.volume == volume) return;
    it->second.volume = volume;
    Note(AudioEvent::Kind::Volume, it->second.clip, volume, it->second.loop, voice);
}

// The end time is exclusive: a 2 second clip started at clock 1 plays until just before 3. Pausing
// does not end a voice, because the clock stands still.
bool RecordingBackend::IsPlaying(Voice voice) const {
    auto it = live_.find(voice);
    return it != live_.end() && (it->second.loop || clock_ < it->second.endsAt);
}

void RecordingBackend::PauseAll() {
    // A second pause in a row is ignored, so pause and resume events alternate.
    if (paused_) return;
    paused_ = true;
    Note(AudioEvent::Kind::PauseAll, {}, 0, false, 0);
}

void RecordingBackend::ResumeAll() {
    if (!paused_) return;
    paused_ = false;
    Note(AudioEvent::Kind::ResumeAll, {}, 0, false, 0);
}

void RecordingBackend::Advance(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps; a NaN added to the clock would spoil every later end time.
    if (paused_ || !(seconds > 0)) return;
    clock_ += seconds;
    std::erase_if(live_, [this](const auto& kv) { return !kv.second.loop && clock_ >= kv.second.endsAt; });
}

std::vector<std::string> RecordingBackend::Lines() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const AudioEvent& e : events_) {
        switch (e.kind) {
            case AudioEvent::Kind::Play:
                out.push_back("play " + e.clip + " " + Level(e.volume) + (e.loop ? " loop" : ""));
                break;
            case AudioEvent::Kind::Stop:
                out.push_back("stop " + e.clip);
                break;
            case AudioEvent::Kind::Volume:
                out.push_back("volume " + e.clip + " " + Level(e.volume));
                break;
            case AudioEvent::Kind::PauseAll:
                out.push_back("pause all");
                break;
            case AudioEvent::Kind::ResumeAll:
                out.push_back("resume all");
                break;
        }
    }
    return out;
}

// Counts starts from the event list, so stopped, finished and silent clips are included, and
// ClearEvents resets the count. A negative volume matches any level.
int RecordingBackend::PlayCount(std::string_view clip, float volume) const {
    int n = 0;
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEvent::Kind::Play && e.clip == clip &&
            (volume < 0 || std::fabs(e.volume - volume) <= 1e-3f))
            ++n;
    return n;
}

std::vector<std::string> RecordingBackend::Playing() const {
    std::vector<std::string> out;
    for (const auto& [voice, live] : live_)  // ids grow with start order
        if (IsPlaying(voice))
            out.push_back(live.clip + " " + Level(live.volume) + (live.loop ? " loop" : ""));
    return out;
}

}  // namespace rt
