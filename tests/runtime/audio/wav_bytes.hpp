#pragma once
// A tiny WAV writer for tests: 16-bit PCM of silence, so a clip of an exact length exists in memory.
#include <cstdint>
#include <string>

namespace rt::test {

inline std::string WavBytes(double seconds, int rate = 44100, int channels = 1) {
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5);
    const uint32_t data = frames * static_cast<uint32_t>(channels) * 2;
    std::string s = "RIFF";
    le(s, 36 + data, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);  // PCM
    le(s, static_cast<uint32_t>(channels), 2);
    le(s, static_cast<uint32_t>(rate), 4);
    le(s, static_cast<uint32_t>(rate * channels * 2), 4);
    le(s, static_cast<uint32_t>(channels * 2), 2);
    le(s, 16, 2);
    s += "data";
    le(s, data, 4);
    s.append(data, '\0');
    return s;
}

}  // namespace rt::test
