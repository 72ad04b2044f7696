/*
 * Decodes clips into mixer chunks and starts them on SDL_mixer channels. Play stores the id it
 * returns in the channel's slot of channelVoice_, and Stop, SetVolume and IsPlaying go through
 * ChannelOf, which checks the id against that slot before a channel is touched. If the device did
 * not open, open_ stays false and ChunkFor and ChannelOf turn these calls into no-ops.
 */
#include "runtime/audio/mixer_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "runtime/audio/audio_clip.hpp"
#include "runtime/core/log.hpp"

namespace rt {
namespace {
// A voice id carries its channel in the low 16 bits and a serial above, so ids are never reused.
constexpr int kChannelBits = 16;
int ChannelBits(Voice v) {
    return static_cast<int>(v & ((Voice{1} << kChannelBits) - 1));
}
// Rounds to the mixer's 0 to 128 scale: 0.3 gives 38, and 1.5 is clamped to 128.
int MixLevel(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerBackend::MixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("could not open audio (") + Mix_GetError() + "); the game plays silently");
        // Undo the init here, because the destructor returns early while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    open_ = true;
    channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
}

MixerBackend::~MixerBackend() {
    if (!open_) return;
    // Halt the channels before freeing the chunks they read from, and free the chunks while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [serial, d] : chunks_)
        if (d.chunk) Mix_FreeChunk(d.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!open_ || !clip || clip->IsSilent()) return nullptr;
    auto it = chunks_.find(clip->Serial());
    if (it != chunks_.end()) return it->second.chunk;
    const std::string& bytes = clip->Bytes();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk)
        Log::Error("sound '" + clip->Path() + "': the mixer could not decode it (" + Mix_GetError() +
                   "); plays as silence");
    // A failed decode is stored too, so the lookup above answers later calls without another
    // attempt.
    chunks_[clip->Serial()] = {clip, chunk};
    return chunk;
}

void MixerBackend::Load(const std::shared_ptr<const AudioClip>& clip) {
    ChunkFor(clip);
}

Voice MixerBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Doubling from 32 ends at 32768 channels, which keeps channel numbers within the id's 16
    // bits.
    if (channel < 0 && channelVoice_.size() < (size_t{1} << kChannelBits) / 2) {
        // Every channel is busy: make room rather than drop the sound.
        channelVoice_.resize(
            static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(channelVoice_.size() * 2))), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return 0;
    Mix_Volume(channel, MixLevel(volume));
    // PauseAll acted on the channels in use at that moment, so a sound started since is held here
    // until ResumeAll.
    if (paused_) Mix_Pause(channel);
    if (static_cast<size_t>(channel) >= channelVoice_.size())
        channelVoice_.resize(static_cast<size_t>(channel) + 1, 0);
    // The serial is raised first, so 0 stays free to mean no voice. Serial 3 on channel 5 gives 3
    // * 65536 + 5 = 196613.
    const Voice v = (++lastSerial_ << kChannelBits) | static_cast<Voice>(channel);
    channelVoice_[static_cast<size_t>(channel)] = v;
    return v;
}

// Channels are reused once a sound ends, so an older id on the same channel fails the slot
// comparison and gets -1; it cannot stop or change the newer sound. A paused channel still counts
// as playing.
int MixerBackend::ChannelOf(Voice voice) const {
    if (!open_ || voice == 0) return -1;
    const int channel = ChannelBits(voice);
    if (static_cast<size_t>(channel) >= channelVoice_.size() ||
        channelVoice_[static_cast<size_t>(channel)] != voice)
        return -1;
    return Mix_Playing(channel) ? channel : -1;
}

void MixerBackend::Stop(Voice voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

void MixerBackend::SetVolume(Voice voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixLevel(volume));
}

bool MixerBackend::IsPlaying(Voice voice) const {
    return ChannelOf(voice) >= 0;
}

void MixerBackend::PauseAll() {
    paused_ = true;
    if (open_) Mix_Pause(-1);
}

void MixerBackend::ResumeAll() {
    paused_ = false;
    if (open_) Mix_Resume(-1);
}

}  // namespace rt
