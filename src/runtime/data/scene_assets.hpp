#pragma once
// SceneAssets: the pictures, sounds and animation clip files one scene load uses. The loader thread
// fills it (through the codecs' preloaders) before the scene is built on the main thread, so building
// finds every asset ready and only the scene's first frame of drawing makes textures.
//
// Files are checked before the shared caches see them, so a bad file gives the scene loader's one
// error line naming the object and field, not a second line from the cache:
//   picture   missing, not SVG/PNG, cut short or too big: an error (the scene does not load)
//   sound     missing: a warning; the field holds a silent clip and the scene loads; too big: an error
//   clip file missing, not JSON, not a clip or too big: an error
// Every path must lead to a file inside the folder it is read from (AssetPath): one that does not is
// an error and nothing outside is opened.
// One SceneAssets belongs to one load and is used by one thread at a time.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Picture;
class AudioClip;
struct AnimationClip;

class SceneAssets {
  public:
    template <class T>
    struct Loaded {
        std::shared_ptr<T> value;  // null when `problem` is an error
        std::string problem;       // empty when fine
        bool refused = false;      // a sound whose problem is an error, not a warning
    };

    /// `root`: the asset folder clip files are read from (pictures and sounds go through their caches).
    explicit SceneAssets(std::string root) : root_(std::move(root)) {}

    const Loaded<Picture>& GetPicture(std::string_view path);
    const Loaded<AudioClip>& GetClip(std::string_view path);
    const Loaded<AnimationClip>& GetAnimation(std::string_view path);
    size_t Count() const { return pictures_.size() + clips_.size() + animations_.size(); }
    /// The picture paths that loaded, in name order (tools/check-scenes looks into them).
    std::vector<std::string> PicturePaths() const;

    /// The clip-file path (from the asset folder) a clip was loaded from, or "" for an inline clip.
    static std::string AnimationFilePath(const AnimationClip* clip);
    /// Forgets the process-wide cache of clip files.
    static void ClearAnimationCache();

  private:
    std::string root_;
    std::map<std::string, Loaded<Picture>, std::less<>> pictures_;
    std::map<std::string, Loaded<AudioClip>, std::less<>> clips_;
    std::map<std::string, Loaded<AnimationClip>, std::less<>> animations_;
    std::set<std::string> pictureOk_;  // the pictures that loaded, for PicturePaths
};

}  // namespace rt
