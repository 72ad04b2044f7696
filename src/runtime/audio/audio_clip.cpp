/*
 * Turns the bytes of a sound file into an AudioClip by reading header fields alone. The cache's
 * factory and FromMemory go through the public constructor, which picks ParseWav or ParseOgg by
 * the leading tags. A parser either sets format_ and length_ or leaves a reason in problem_, and
 * the constructor then makes a clip with a problem silent. Placeholder skips parsing altogether.
 */
#include "runtime/audio/audio_clip.hpp"

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "runtime/core/file_cache.hpp"
#include "runtime/core/log.hpp"

namespace rt {
namespace {

// Shared with loader threads; the cache has its own lock.
FileCache<AudioClip>& Cache() {
    // A failed read still makes a clip, a silent one carrying `problem`, so this factory never
    // yields null.
    static FileCache<AudioClip> cache([](const std::string& full, std::string bytes, std::string problem) {
        return std::make_shared<AudioClip>(full, std::move(bytes), std::move(problem));
    });
    return cache;
}
// Incremented before use, so the first clip gets serial 1 and 0 stays free. Atomic because clips
// may be built on several threads at once.
std::atomic<uint64_t>& NextSerial() {
    static std::atomic<uint64_t> n{0};
    return n;
}

// Little-endian read with no bounds check: the caller must know that four bytes exist at `at`. The
// cast to unsigned char keeps a byte such as 0xAC from sign-extending where char is signed; bytes
// 44 AC 00 00 give 0xAC44 = 44100.
uint32_t Le32(const std::string& s, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}
uint16_t Le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 (static_cast<unsigned char>(s[at + 1]) << 8));
}
uint64_t Le64(const std::string& s, size_t at) {
    return static_cast<uint64_t>(Le32(s, at)) | (static_cast<uint64_t>(Le32(s, at + 4)) << 32);
}
// Compares lengths first, so a tag looked for past the end is simply not found.
bool Has(const std::string& s, size_t at, const char* tag, size_t n) {
    return s.size() >= at + n && std::memcmp(s.data() + at, tag, n) == 0;
}
std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// name_ reads the member path_, since the parameter has been moved from; this relies on path_
// being declared before name_.
AudioClip::AudioClip(std::string path, std::string bytes, std::string problem)
    : path_(std::move(path)),
      name_(FileName(path_)),
      bytes_(std::move(bytes)),
      problem_(std::move(problem)),
      serial_(++NextSerial()) {
    if (problem_.empty()) {
        if (Has(bytes_, 0, "RIFF", 4) && Has(bytes_, 8, "WAVE", 4))
            ParseWav();
        else if (Has(bytes_, 0, "OggS", 4))
            ParseOgg();
        else
            problem_ = bytes_.empty() ? "file is empty" : "not a WAV or OGG file";
    }
    // Runs after parsing, so it handles a problem passed in and one a parser has just found alike.
    if (!problem_.empty()) {
        format_ = Format::Silent;
        length_ = 0;
        bytes_.clear();
        Log::Error("sound '" + path_ + "': " + problem_ + "; plays as silence");
    }
}

void AudioClip::ParseWav() {
    // RIFF chunks after the 12-byte header: "fmt " gives the sample format, "data" the samples.
    size_t at = 12;
    uint32_t byteRate = 0;
    bool haveFormat = false;
    // Needs a whole 8-byte chunk header (tag and size), which also keeps `body` within the file,
    // so the subtraction in the data branch cannot wrap. A 16-byte format chunk at 12 has its body
    // at 20 and is followed by the next chunk at 36.
    while (at + 8 <= bytes_.size()) {
        const uint32_t size = Le32(bytes_, at + 4);
        const size_t body = at + 8;
        if (Has(bytes_, at, "fmt ", 4)) {
            // Covers the fixed-offset reads below, the furthest of which ends at body + 12.
            if (size < 16 || body + 16 > bytes_.size()) {
                problem_ = "WAV format chunk cut short";
                return;
            }
            const uint16_t encoding = Le16(bytes_, body);
            channels_ = Le16(bytes_, body + 2);
            sampleRate_ = static_cast<int>(Le32(bytes_, body + 4));
            byteRate = Le32(bytes_, body + 8);
            if (encoding != 1 && encoding != 3 && encoding != 0xfffe) {
                problem_ = "WAV encoding " + std::to_string(encoding) + " is not PCM";
                return;
            }
            if (channels_ == 0 || sampleRate_ <= 0 || byteRate == 0) {
                problem_ = "WAV format chunk has no channels or rate";
                return;
            }
            haveFormat = true;
        } else if (Has(bytes_, at, "data", 4)) {
            if (!haveFormat) {
                problem_ = "WAV data comes before its format";
                return;
            }
            // A file cut short keeps the samples it has.
            const size_t have = std::min<size_t>(size, bytes_.size() - body);
            // byteRate is nonzero once haveFormat is set. For 44100 Hz 16-bit stereo it is 176400,
            // so 352800 bytes last 2.0 seconds.
            length_ = static_cast<float>(static_cast<double>(have) / byteRate);
            format_ = Format::Wav;
            return;
        }
        at = body + size + (size & 1u);  // chunks are padded to even sizes
        if (at < body) break;            // size overflowed
    }
    problem_ = haveFormat ? "WAV file has no samples" : "WAV file has no format chunk";
}

void AudioClip::ParseOgg() {
    // The first page carries the Vorbis identification header (rate and channels); the granule
    // position of the last page is the number of samples, which gives the length without decoding.
    if (bytes_.size() < 28) {
        problem_ = "OGG file cut short";
        return;
    }
    // The page header is 27 bytes plus one byte per segment, counted in byte 26. With one segment
    // the packet starts at 28, its channel count is at 39 and its rate at 40.
    const size_t segments = static_cast<unsigned char>(bytes_[26]);
    const size_t packet = 27 + segments;
    if (!Has(bytes_, packet, "\x01vorbis", 7) || packet + 16 > bytes_.size()) {
        problem_ = "OGG file holds no Vorbis stream";
        return;
    }
    channels_ = static_cast<unsigned char>(bytes_[packet + 11]);
    sampleRate_ = static_cast<int>(Le32(bytes_, packet + 12));
    if (channels_ == 0 || sampleRate_ <= 0) {
        problem_ = "OGG Vorbis header has no channels or rate";
        return;
    }
    // The granule position fills bytes 6 to 13 of a page, so a final tag with fewer than 14 bytes
    // from its start is passed over for the page before it. The last > 0 test keeps last - 1 from
    // wrapping round to npos.
    size_t last = bytes_.rfind("OggS");
    while (last != std::string::npos && last > 0 && last + 14 > bytes_.size())
        last = bytes_.rfind("OggS", last - 1);
    if (last == std::string::npos || last + 14 > bytes_.size()) {
        problem_ = "OGG file cut short";
        return;
    }
    const uint64_t samples = Le64(bytes_, last + 6);
    if (samples == ~uint64_t{0}) {  // "no packet ends on this page": a stream cut short
        problem_ = "OGG file cut short";
        return;
    }
    // For example, 88200 samples at 44100 Hz give 2.0 seconds.
    length_ = static_cast<float>(static_cast<double>(samples) / sampleRate_);
    format_ = Format::Ogg;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string name, std::string bytes) {
    return std::make_shared<AudioClip>(std::move(name), std::move(bytes));
}

// Uses the private default constructor, so nothing is parsed and format_ stays Silent; the serial
// must therefore be taken by hand.
std::shared_ptr<AudioClip> AudioClip::Placeholder(std::string name, float lengthSeconds) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->path_ = std::move(name);
    c->name_ = FileName(c->path_);
    c->length_ = lengthSeconds > 0 ? lengthSeconds : 0;
    c->serial_ = ++NextSerial();
    return c;
}

std::string AudioClipCache::Resolve(std::string_view path) { return Cache().Resolve(path); }
std::shared_ptr<AudioClip> AudioClipCache::Load(std::string_view path) { return Cache().Load(path); }
void AudioClipCache::SetRoot(std::string root) { Cache().SetRoot(std::move(root)); }
std::string AudioClipCache::Root() { return Cache().Root(); }
void AudioClipCache::Clear() { Cache().Clear(); }
size_t AudioClipCache::Count() { return Cache().Count(); }

}  // namespace rt
