#pragma once
// SceneLimits: how big the files a scene is made from may be, and how much one scene may expand to.
// Scene files are data anyone can hand the game, and templates multiply: twenty templates of three
// children each are a 2 KB file that would expand to 3^20 objects. Every limit is checked before the
// thing it bounds is read or built, so an oversized scene is refused with one line and nothing runs
// out of memory. The numbers leave ten times the room of the biggest room we expect to build (a few
// hundred objects, about 400 with its settings popup); docs/scene-format.md lists them for authors.
#include <cstddef>
#include <string>

namespace rt {

class SceneLimits {
  public:
    /// Objects in one scene after every template is expanded (the living room has 77).
    static constexpr size_t kMaxObjects = 4000;
    /// Components in one scene after expansion (the living room has 144).
    static constexpr size_t kMaxComponents = 16000;
    /// Levels of objects inside objects, templates counted (the living room goes 6 deep).
    static constexpr int kMaxDepth = 64;
    /// Bytes of one scene, template or clip file (the living room is 23 KB, its popup template 33 KB).
    static constexpr size_t kMaxFileBytes = 2u << 20;
    /// Files one scene may pull in through "include", itself counted.
    static constexpr size_t kMaxFiles = 64;
    /// Levels of JSON lists and objects inside each other in one file (64 object levels need ~140).
    static constexpr int kMaxJsonDepth = 256;
    /// Bytes of one picture file (the biggest SVG we have is a few KB; a PNG background a few MB).
    static constexpr size_t kMaxPictureBytes = 16u << 20;
    /// Bytes of one sound file (the longest music loop is well under 1 MB).
    static constexpr size_t kMaxSoundBytes = 32u << 20;
    /// The largest world scale an object may have on any axis (its own scale times its parents').
    /// Ten thousand times a one-unit picture covers a hundred screens; anything more is a typo or
    /// an attack, and at 3.4e38 the drawing code's sizes overflow.
    static constexpr double kMaxWorldScale = 1e4;
    /// The farthest an object may stand from the world's origin on any axis, in world units.
    static constexpr double kMaxWorldPosition = 1e6;

    /// "2 MiB", "16 MiB": a byte limit for messages.
    static std::string Size(size_t bytes) {
        if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
        if (bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
        return std::to_string(bytes) + " bytes";
    }
};

}  // namespace rt
