#include "runtime/audio/audio_service.hpp"

#include <algorithm>

#include "runtime/audio/audio_source.hpp"
#include "runtime/audio/recording_backend.hpp"

namespace rt {

// A null backend is replaced by a RecordingBackend, so Backend() can always dereference.
AudioService::AudioService(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<RecordingBackend>()) {
    sounding_.reserve(64);
    hook_ = world_.AddHook(Stage::Input, [this] { Update(world_.GetTime().unscaledDeltaTime); });
}

// The hook captures `this` and must go first; clearing the slots leaves no source believing it is
// still listed.
AudioService::~AudioService() {
    world_.RemoveHook(hook_);
    for (AudioSource* s : sounding_) s->soundingIndex_ = -1;
}

RecordingBackend* AudioService::Recording() {
    return dynamic_cast<RecordingBackend*>(backend_.get());
}

void AudioService::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (AudioSource* s : sounding_) s->Relevel();
}

void AudioService::PauseAll() {
    if (paused_) return;
    paused_ = true;
    backend_->PauseAll();
}

void AudioService::ResumeAll() {
    if (!paused_) return;
    paused_ = false;
    backend_->ResumeAll();
}

void AudioService::Update(float realSeconds) {
    backend_->Advance(realSeconds);
    // Walk backwards so a source that goes quiet can leave by swapping with the last one.
    for (size_t i = sounding_.size(); i-- > 0;)
        if (!sounding_[i]->Refresh()) Delist(*sounding_[i]);
}

void AudioService::Enlist(AudioSource& source) {
    if (source.soundingIndex_ >= 0) return;
    source.soundingIndex_ = static_cast<int>(sounding_.size());
    sounding_.push_back(&source);
}

// The slot of the moved source is written before this source's slot is cleared. When the source is
// itself the last entry both writes hit the same field, and the reverse order would leave it
// marked as listed.
void AudioService::Delist(AudioSource& source) {
    const int i = source.soundingIndex_;
    if (i < 0 || static_cast<size_t>(i) >= sounding_.size() || sounding_[static_cast<size_t>(i)] != &source)
        return;
    sounding_[static_cast<size_t>(i)] = sounding_.back();
    sounding_[static_cast<size_t>(i)]->soundingIndex_ = i;
    sounding_.pop_back();
    source.soundingIndex_ = -1;
}

void AudioService::CountPlay(const std::string& path) {
    // A clip's first play adds its entry; later plays only count, so a steady frame allocates nothing.
    if (auto it = playCounts_.find(path); it != playCounts_.end())
        ++it->second;
    else
        playCounts_.emplace(path, 1);
}

}  // namespace rt
