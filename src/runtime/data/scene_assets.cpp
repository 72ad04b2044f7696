/*
 * Loads pictures, sounds and animation clips by path and remembers each outcome, failures
 * included, as a value with a problem text. A repeated path returns the entry stored in this
 * SceneAssets without going back to the disk. Clip files also pass through one process-wide cache
 * under a mutex, so separate SceneAssets share the same clip object, and its map from clip to path
 * lets a clip be written back as a file name. Decoding a clip file calls back into the same
 * SceneAssets for its pictures.
 */
#include "runtime/data/scene_assets.hpp"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "runtime/anim/animation_clip.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/data/runtime_codecs.hpp"
#include "runtime/render/picture.hpp"

namespace rt {
namespace {

bool ReadFile(const std::string& path, std::string& out, size_t limit = std::string::npos) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    if (limit == std::string::npos) {
        std::ostringstream s;
        s << in.rdbuf();
        out = s.str();
    } else {
        out.resize(limit);
        in.read(out.data(), static_cast<std::streamsize>(limit));
        // Cut to what was really read: a 100-byte file with a limit of 4096 gives 100 bytes, not
        // 100 and a tail of zeros.
        out.resize(static_cast<size_t>(in.gcount()));
    }
    return true;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw on a file system error; such a path counts as no file.
    return std::filesystem::is_regular_file(path, ec);
}

// Root "data" and path "anim/a.json" give "data/anim/a.json". An absolute path ignores the root.
std::string Join(const std::string& root, std::string_view path) {
    if (root.empty() || (!path.empty() && path.front() == '/')) return std::string(path);
    return root.back() == '/' ? root + std::string(path) : root + "/" + std::string(path);
}

// Clip files are shared by every load that names them, like pictures and sounds.
struct AnimationCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>>
        byPath;  // key: path from the asset folder
    // The raw pointers stay valid because byPath owns the clips. Change both maps together under
    // the mutex, or the address of a freed clip could later match a new one.
    std::map<const AnimationClip*, std::string> pathOf;
};
AnimationCache& Animations() {
    static AnimationCache c;
    return c;
}

// Decodes a clip file: pictures come from the same SceneAssets, references make no sense in a clip.
class ClipFileContext : public DecodeContext {
  public:
    explicit ClipFileContext(SceneAssets& assets) : assets_(assets) {}
    void Warn(std::string) override {}
    ObjectId Reference(std::string_view, RefCheck) override {
        Fail("a clip file holds no object references");
        return {};
    }
    void CheckObject(std::string_view, std::function<std::string(const RefTarget&)>) override {}
    const std::string& KindName() const override { return kind_; }
    std::shared_ptr<Picture> LoadPicture(std::string_view path) override {
        const auto& p = assets_.GetPicture(path);
        if (!p.problem.empty()) Fail(p.problem);
        return p.value;
    }
    std::shared_ptr<AudioClip> LoadClip(std::string_view path) override {
        return assets_.GetClip(path).value;
    }
    std::shared_ptr<AnimationClip> LoadAnimation(std::string_view) override {
        // Refusing nested files also rules out clips that load each other in a circle.
        Fail("a clip file cannot name another clip file");
        return nullptr;
    }

  private:
    SceneAssets& assets_;
    std::string kind_;
};

}  // namespace

const SceneAssets::Loaded<Picture>& SceneAssets::GetPicture(std::string_view path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    Loaded<Picture> r;
    const std::string p(path);
    const std::string full = PictureCache::Resolve(p);
    // The first 4096 bytes are enough to tell the format: the PNG signature must stand at the very
    // start, while "<svg" may follow an XML declaration or a comment.
    std::string head;
    if (p.empty()) {
        r.problem = "the picture path is empty";
    } else if (!IsFile(full) || !ReadFile(full, head, 4096)) {
        r.problem = "no picture file '" + p + "'";
    } else if (head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 && head.find("<svg") == std::string::npos) {
        r.problem = "picture '" + p + "' is not an SVG or PNG file";
    } else {
        r.value = PictureCache::Load(p);
        if (r.value->IsBroken()) {
            r.problem = "picture '" + p + "' is broken: " + r.value->Problem();
            // Dropped so that a picture with a problem has no value, and callers can take null as
            // failure.
            r.value = nullptr;
        }
    }
    return pictures_.emplace(p, std::move(r)).first->second;
}

const SceneAssets::Loaded<AudioClip>& SceneAssets::GetClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    Loaded<AudioClip> r;
    const std::string p(path);
    if (!IsFile(AudioClipCache::Resolve(p))) {
        r.problem = "no sound file '" + p + "'; it plays as silence";
        // Unlike a picture, a sound can have both a problem and a value, so a caller that needs to
        // report it must look at the problem text.
        r.value = AudioClip::Placeholder(p, 0);
    } else {
        r.value = AudioClipCache::Load(p);
        if (r.value->IsSilent())
            r.problem = "sound '" + p + "' is broken (" + r.value->Problem() + "); it plays as silence";
    }
    return clips_.emplace(p, std::move(r)).first->second;
}

// Looks in this object's results, then in the shared cache, then on disk. Failures stay out of the
// shared cache, so another SceneAssets can try the file again.
const SceneAssets::Loaded<AnimationClip>& SceneAssets::GetAnimation(std::string_view path) {
    if (auto it = animations_.find(path); it != animations_.end()) return it->second;
    Loaded<AnimationClip> r;
    const std::string p(path);
    AnimationCache& cache = Animations();
    {
        // Held for the lookup alone, so reading and decoding a file does not block other threads.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.byPath.find(p); it != cache.byPath.end()) r.value = it->second;
    }
    if (!r.value) {
        std::string text;
        if (!IsFile(Join(root_, p)) || !ReadFile(Join(root_, p), text)) {
            r.problem = "no clip file '" + p + "'";
        } else {
            Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
            if (j.is_discarded()) {
                r.problem = "clip file '" + p + "' is not JSON";
            } else {
                auto clip = std::make_shared<AnimationClip>();
                ClipFileContext ctx(*this);
                if (!DecodeAnimationClip(j, *clip, ctx)) {
                    r.problem = "clip file '" + p + "': " + ctx.Error();
                } else {
                    std::lock_guard lock(cache.mutex);
                    // Two threads may have decoded the same file at once. The first to insert wins
                    // and the other takes that clip in place of its own, so a path keeps one clip.
                    auto [it, added] = cache.byPath.emplace(p, clip);
                    if (added) cache.pathOf[clip.get()] = p;
                    r.value = it->second;
                }
            }
        }
    }
    return animations_.emplace(p, std::move(r)).first->second;
}

std::vector<std::string> SceneAssets::PicturePaths() const {
    std::vector<std::string> out;
    for (const auto& [path, loaded] : pictures_) out.push_back(path);
    return out;
}

std::string SceneAssets::AnimationFilePath(const AnimationClip* clip) {
    AnimationCache& cache = Animations();
    std::lock_guard lock(cache.mutex);
    auto it = cache.pathOf.find(clip);
    return it == cache.pathOf.end() ? std::string() : it->second;
}

// Clips still in use live on through their shared pointers, but AnimationFilePath no longer knows
// them, so they would be written inline from then on.
void SceneAssets::ClearAnimationCache() {
    AnimationCache& cache = Animations();
    std::lock_guard lock(cache.mutex);
    cache.byPath.clear();
    cache.pathOf.clear();
}

}  // namespace rt
