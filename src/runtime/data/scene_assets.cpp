#include "runtime/data/scene_assets.hpp"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "runtime/anim/animation_clip.hpp"
#include "runtime/core/asset_path.hpp"
#include "runtime/data/scene_limits.hpp"
#include "runtime/data/strict_json.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/data/runtime_codecs.hpp"
#include "runtime/render/picture.hpp"

namespace rt {
namespace {

bool IsFile(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw on a file system error; such a path counts as no file.
    return std::filesystem::is_regular_file(path, ec);
}

uintmax_t FileSize(const std::string& path) {
    std::error_code ec;
    const uintmax_t n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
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
        const auto& c = assets_.GetClip(path);
        if (c.refused) Fail(c.problem);
        return c.value;
    }
    std::shared_ptr<AnimationClip> LoadAnimation(std::string_view) override {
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
    const AssetPath::Resolved where = AssetPath::Resolve(PictureCache::Root(), p);
    std::string bytes;
    Picture::Format format = Picture::Format::Broken;
    Vec2 size;
    if (!where.Ok()) {
        r.problem = "picture path '" + AssetPath::Printable(p) + "' is refused: " + where.problem;
    } else if (!IsFile(where.full)) {
        r.problem = "no picture file '" + AssetPath::Printable(p) + "'";
    } else if (const auto read = AssetPath::Read(where.full, SceneLimits::kMaxPictureBytes, bytes);
               read == AssetPath::ReadResult::CannotOpen) {
        r.problem = "picture file '" + AssetPath::Printable(p) + "' cannot be read";
    } else if (read == AssetPath::ReadResult::TooBig) {
        r.problem = "picture file '" + AssetPath::Printable(p) + "' is larger than " +
                    SceneLimits::Size(SceneLimits::kMaxPictureBytes);
    } else if (std::string problem = Picture::Inspect(bytes, format, size); problem == "not an SVG or PNG file") {
        r.problem = "picture '" + AssetPath::Printable(p) + "' is not an SVG or PNG file";
    } else if (!problem.empty()) {
        r.problem = "picture '" + AssetPath::Printable(p) + "' is broken: " + problem;
    } else {
        // Checked here, so the cache makes it without a second line of its own about the same file.
        r.value = PictureCache::Adopt(p, std::move(bytes));
        if (r.value->IsBroken()) {
            r.problem = "picture '" + AssetPath::Printable(p) + "' is broken: " + r.value->Problem();
            r.value = nullptr;
        }
    }
    if (r.problem.empty()) pictureOk_.insert(p);
    return pictures_.emplace(p, std::move(r)).first->second;
}

const SceneAssets::Loaded<AudioClip>& SceneAssets::GetClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    Loaded<AudioClip> r;
    const std::string p(path);
    const AssetPath::Resolved where = AssetPath::Resolve(AudioClipCache::Root(), p);
    if (!where.Ok()) {
        // A refused path is a fault of the scene file, not a sound that went missing: the scene does
        // not load, so nobody ships a room whose sounds were quietly read from elsewhere.
        r.problem = "sound path '" + AssetPath::Printable(p) + "' is refused: " + where.problem;
        r.refused = true;
    } else if (!IsFile(where.full)) {
        r.problem = "no sound file '" + AssetPath::Printable(p) + "'; it plays as silence";
        r.value = AudioClip::Placeholder(p, 0);
    } else if (FileSize(where.full) > SceneLimits::kMaxSoundBytes) {
        r.problem = "sound file '" + AssetPath::Printable(p) + "' is larger than " + SceneLimits::Size(SceneLimits::kMaxSoundBytes);
        r.refused = true;
    } else {
        r.value = AudioClipCache::Load(p);
        if (r.value->IsSilent())
            r.problem = "sound '" + AssetPath::Printable(p) + "' is broken (" + r.value->Problem() + "); it plays as silence";
    }
    return clips_.emplace(p, std::move(r)).first->second;
}

const SceneAssets::Loaded<AnimationClip>& SceneAssets::GetAnimation(std::string_view path) {
    if (auto it = animations_.find(path); it != animations_.end()) return it->second;
    Loaded<AnimationClip> r;
    const std::string p(path);
    AnimationCache& cache = Animations();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.byPath.find(p); it != cache.byPath.end()) r.value = it->second;
    }
    const AssetPath::Resolved where = AssetPath::Resolve(root_, p);
    if (!where.Ok()) {
        r.value = nullptr;
        r.problem = "clip file path '" + AssetPath::Printable(p) + "' is refused: " + where.problem;
    } else if (!r.value) {
        std::string text, jsonProblem;
        Json j;
        const auto read = IsFile(where.full) ? AssetPath::Read(where.full, SceneLimits::kMaxFileBytes, text)
                                             : AssetPath::ReadResult::CannotOpen;
        if (read == AssetPath::ReadResult::CannotOpen) {
            r.problem = "no clip file '" + AssetPath::Printable(p) + "'";
        } else if (read == AssetPath::ReadResult::TooBig) {
            r.problem = "clip file '" + AssetPath::Printable(p) + "' is larger than " + SceneLimits::Size(SceneLimits::kMaxFileBytes);
        } else {
            if (!StrictJson::Parse(text, j, jsonProblem)) {
                r.problem = "clip file '" + AssetPath::Printable(p) + "' is not JSON: " + jsonProblem;
            } else {
                auto clip = std::make_shared<AnimationClip>();
                ClipFileContext ctx(*this);
                if (!DecodeAnimationClip(j, *clip, ctx)) {
                    r.problem = "clip file '" + AssetPath::Printable(p) + "': " + ctx.Error();
                } else {
                    std::lock_guard lock(cache.mutex);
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
    return std::vector<std::string>(pictureOk_.begin(), pictureOk_.end());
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
