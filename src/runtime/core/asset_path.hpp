#pragma once
// AssetPath: turns a file path written in scene data (a picture, a sound, a clip file, an include, a
// font) into the file to open, and refuses any that would lead out of the folder it is read from.
// Scene files come from wherever a room's author (or anyone who can drop a file in the game's folder)
// got them, so their paths are not trusted: an absolute path, a ".." that climbs out, a link that
// points outside, or a NUL byte that would quietly cut the name short are all refused before anything
// is opened. Only the file system's own answers (stat, readlink) are asked; nothing is read.
//
// Used by SceneAssets, SceneParser (includes), BuildList (scene names) and UiText (fonts).
#include <string>
#include <string_view>

namespace rt {

class AssetPath {
  public:
    struct Resolved {
        std::string full;     // the path to open; empty when refused
        std::string problem;  // why it was refused ("leads out of the assets folder"); empty when fine
        bool Ok() const { return problem.empty(); }
    };

    /// `path` as written in the data, taken from `folder` (relative to the working folder, or absolute),
    /// which must stay inside `root` once every link is followed. `folder` is usually `root` itself; an
    /// include is taken from the folder of the file that names it. An empty `root` means the working
    /// folder. The file need not exist: a missing file is the caller's "no such file".
    static Resolved Resolve(std::string_view root, std::string_view folder, std::string_view path);
    static Resolved Resolve(std::string_view root, std::string_view path) {
        return Resolve(root, root, path);
    }

    enum class ReadResult { Ok, CannotOpen, TooBig };
    /// Reads the file at `full` into `out` unless it holds more than `limit` bytes. Never reads more
    /// than `limit` + 1 bytes, so a huge file (or an endless one) costs nothing.
    static ReadResult Read(const std::string& full, size_t limit, std::string& out);

    /// A path for a message: control bytes (a NUL among them) as \xHH, cut after 200 characters, so a
    /// hostile path stays one readable line.
    static std::string Printable(std::string_view path);

    /// The problem with the path's spelling alone, or "" (what Resolve says before it looks at links).
    static std::string SpellingProblem(std::string_view path);
};

}  // namespace rt
