#pragma once
// AudioClip: one sound file (WAV or OGG Vorbis) as read from disk: its bytes, its length in seconds and
// its sample format as the file's header gives them. A clip holds no decoded sound: the backend that
// plays it (MixerBackend) decodes it on first use, on the main thread. A missing or broken file still
// gives a clip, marked silent, which plays nothing for no time, so callers never test for null.
//
// AudioClipCache: loads each path once and hands out the same shared clip. Load is thread-safe (the
// scene loader calls it from its thread): it only reads the file and its header. A missing or broken
// file logs one error naming it, once per path.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class AudioClip {
  public:
    enum class Format { Wav, Ogg, Silent };

    /// Parses `bytes` (a WAV or OGG file). A non-empty `problem` makes it silent for that reason; so does
    /// a file that is neither. A silent clip logs one error naming `path`.
    AudioClip(std::string path, std::string bytes, std::string problem = {});

    /// A clip from bytes in memory (tests, generated sounds).
    static std::shared_ptr<AudioClip> FromMemory(std::string name, std::string bytes);
    /// A silent clip of a given length with no file behind it, for tests that only need a clip that
    /// "plays" for so long on the recording backend. Logs nothing.
    static std::shared_ptr<AudioClip> Placeholder(std::string name, float lengthSeconds);

    /// The path (or name) it was made from.
    const std::string& Path() const { return path_; }
    /// The file name without its folders ("sound/tap.wav" -> "tap.wav"), used in log lines and recordings.
    const std::string& Name() const { return name_; }
    Format GetFormat() const { return format_; }
    /// Nothing to play: missing, broken or a placeholder.
    bool IsSilent() const { return format_ == Format::Silent; }
    /// Seconds of sound (0 when broken).
    float Length() const { return length_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    /// The file's bytes (empty when silent).
    const std::string& Bytes() const { return bytes_; }
    /// Why it is silent ("file not found", "not a WAV or OGG file", ...); empty when fine.
    const std::string& Problem() const { return problem_; }
    /// Unique per clip made in this process; the key of a backend's decoded-sound cache.
    uint64_t Serial() const { return serial_; }

  private:
    AudioClip() = default;
    void ParseWav();
    void ParseOgg();

    std::string path_;
    std::string name_;
    std::string bytes_;
    std::string problem_;
    Format format_ = Format::Silent;
    float length_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    uint64_t serial_ = 0;
};

class AudioClipCache {
  public:
    /// The clip at `path` (relative paths are taken from the root), loaded on first use and shared
    /// after. Never null: a missing or broken file logs one error naming it and gives a silent clip.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    /// The folder relative paths are read from (default: the current folder). Set once at start-up.
    static void SetRoot(std::string root);
    static std::string Root();
    /// The full path Load reads for `path`.
    static std::string Resolve(std::string_view path);
    /// Forgets every cached clip (clips in use stay alive through their owners).
    static void Clear();
    static size_t Count();
};

}  // namespace rt
