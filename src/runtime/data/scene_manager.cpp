#include "runtime/data/scene_manager.hpp"

#include <charconv>

#include "runtime/audio/audio_clip.hpp"
#include "runtime/core/asset_path.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/picture.hpp"

namespace rt {

// State of one async load. The thread writes parsed and the parser's result, and the main thread
// reads them only after done is set; builder, ready and readyFrame belong to the main thread. The
// parser holds pointers to parseProgress and cancel, so the object stays on the heap and the flags
// are declared before it.
struct SceneManager::Background {
    Background(Request r, const std::string& assetRoot)
        : request(std::move(r)), parser(assetRoot, &parseProgress, &cancel) {}
    Request request;
    std::atomic<float> parseProgress{0};
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    SceneParser parser;
    bool parsed = false;  // written by the thread before `done`
    std::thread thread;
    std::unique_ptr<SceneBuilder> builder;
    bool ready = false;
    uint64_t readyFrame = 0;
};

namespace {
// "scenes/Room.v2.json" gives "Room.v2": only the last extension goes.
std::string Stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}
}  // namespace

SceneManager::SceneManager(World& world, std::string assetRoot)
    : world_(world), assetRoot_(std::move(assetRoot)) {
    // The caches are shared by the process, so a root set earlier is kept.
    if (PictureCache::Root().empty()) PictureCache::SetRoot(assetRoot_);
    if (AudioClipCache::Root().empty()) AudioClipCache::SetRoot(assetRoot_);
    if (!builds_.Load(assetRoot_ + "/scenes/build.json")) Log::Error(builds_.Error());
    hook_ = world_.AddHook(Stage::SceneChange, [this] { OnSceneChange(); });
}

SceneManager::~SceneManager() {
    // The hook's lambda captures this, so it must be gone before the members are. The thread is
    // then joined, as destroying a running std::thread would end the program.
    world_.RemoveHook(hook_);
    CancelBackground();
}

std::string SceneManager::ScenePath(std::string_view name) const {
    return assetRoot_ + "/scenes/" + std::string(name) + ".json";
}

std::optional<SceneManager::Request> SceneManager::RequestForIndex(int index) {
    if (index < 0 || index >= builds_.Count()) {
        Log::Error("no scene with build index " + std::to_string(index) + " (the build list has " +
                   std::to_string(builds_.Count()) + ")");
        return std::nullopt;
    }
    const std::string& name = builds_.NameOf(index);
    return Confined(Request{name, ScenePath(name), {}, {}, false});
}

std::optional<SceneManager::Request> SceneManager::RequestForName(std::string_view name) {
    if (builds_.IndexOf(name) < 0) {
        Log::Error("no scene named '" + std::string(name) + "' in the build list");
        return std::nullopt;
    }
    return Confined(Request{std::string(name), ScenePath(name), {}, {}, false});
}

std::optional<SceneManager::Request> SceneManager::Confined(Request r) {
    // The list's names are plain, but the file they name may still be a link to somewhere else.
    const AssetPath::Resolved where = AssetPath::Resolve(assetRoot_, "scenes/" + r.name + ".json");
    if (where.Ok()) return r;
    Log::Error(r.path + ": scene '" + r.name + "' is refused: " + where.problem);
    return std::nullopt;
}

// The whole text must be a number to count as an index: "3" is index 3, "3b" is a name, and a
// number too large for int is also tried as a name. A scene with an all-digit name can't be
// reached by name this way.
std::optional<SceneManager::Request> SceneManager::RequestFor(std::string_view s) {
    int index = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return RequestForIndex(index);
    return RequestForName(s);
}

bool SceneManager::LoadScene(int index) {
    auto r = RequestForIndex(index);
    if (!r) {
        onSceneLoadFailed.Raise(builds_.NameOf(index), index);
        return false;
    }
    CancelBackground();
    pending_ = std::move(*r);
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    auto r = RequestForName(name);
    if (!r) {
        RaiseFailed(std::string(name));
        return false;
    }
    CancelBackground();
    pending_ = std::move(*r);
    return true;
}

void SceneManager::LoadSceneFile(std::string path) {
    CancelBackground();
    pending_ = Request{Stem(path), path, {}, {}, false};
}

bool SceneManager::LoadSceneAsync(int index) {
    auto r = RequestForIndex(index);
    if (!r) {
        onSceneLoadFailed.Raise(builds_.NameOf(index), index);
        return false;
    }
    StartBackground(std::move(*r));
    return true;
}

bool SceneManager::LoadSceneAsync(std::string_view name) {
    auto r = RequestForName(name);
    if (!r) {
        RaiseFailed(std::string(name));
        return false;
    }
    StartBackground(std::move(*r));
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view nameOrIndex) {
    auto r = RequestFor(nameOrIndex);
    if (!r) {
        // RequestFor only logs its error, so lastError_ is set here for the caller.
        lastError_ = "no scene '" + std::string(nameOrIndex) + "' in the build list";
        return false;
    }
    CancelBackground();
    pending_.reset();
    return Run(*r);
}

bool SceneManager::LoadFileNow(const std::string& path) {
    CancelBackground();
    pending_.reset();
    return Run(Request{Stem(path), path, {}, {}, false});
}

bool SceneManager::LoadTextNow(const std::string& text, const std::string& displayName,
                               const std::string& folder) {
    CancelBackground();
    pending_.reset();
    return Run(Request{Stem(displayName), displayName, text, folder, true});
}

float SceneManager::Progress() const {
    if (!background_) return 1;
    const Background& b = *background_;
    if (b.ready) return 1;
    if (!b.builder) return repeatable_ ? 0.0f : 0.5f * b.parseProgress.load(std::memory_order_relaxed);
    return std::min(0.5f + 0.5f * b.builder->Progress(), 0.99f);
}

void SceneManager::RaiseFailed(const std::string& name) {
    onSceneLoadFailed.Raise(name, builds_.IndexOf(name));
}

void SceneManager::Fail(const std::string& error, const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings) Log::Warning(w);
    Log::Error(error);
    lastError_ = error;
}

// Parses, builds and resolves in one blocking call on the caller's thread.
bool SceneManager::Run(const Request& r) {
    SceneParser parser(assetRoot_);
    const bool parsed = r.fromText ? parser.ParseText(r.text, r.path, r.folder) : parser.ParseFile(r.path);
    if (!parsed) {
        Fail(parser.Error(), {});
        return false;
    }
    SceneBuilder builder(std::move(parser.Result()));
    builder.BuildAll();
    if (builder.Failed() || !builder.Resolve()) {
        Fail(builder.Error(), builder.Warnings());
        return false;
    }
    Switch(builder, r);
    return true;
}

void SceneManager::Switch(SceneBuilder& builder, const Request& r) {
    for (const std::string& w : builder.Warnings()) Log::Warning(w);
    if (!world_.SceneRoots().empty()) onSceneUnloading.Raise(activeName_);
    builder.Commit(world_);
    activeName_ = r.name;
    activeIndex_ = builds_.IndexOf(r.name);
    lastError_.clear();
    onSceneLoaded.Raise(activeName_);
}

// Blocks until the parse thread returns; the flag asks the parser to stop early. The join must
// come before the reset because the thread uses the Background.
void SceneManager::CancelBackground() {
    if (!background_) return;
    background_->cancel = true;
    if (background_->thread.joinable()) background_->thread.join();
    background_.reset();
}

void SceneManager::StartBackground(Request r) {
    CancelBackground();
    pending_.reset();
    background_ = std::make_unique<Background>(std::move(r), assetRoot_);
    Background* b = background_.get();
    b->thread = std::thread([b] {
        b->parsed = b->parser.ParseFile(b->request.path);
        // Release here pairs with the acquire in OnSceneChange, which makes parsed and the
        // parser's result visible to the main thread.
        b->done.store(true, std::memory_order_release);
    });
}

void SceneManager::OnSceneChange() {
    if (pending_) {
        Request r = std::move(*pending_);
        pending_.reset();
        if (!Run(r)) RaiseFailed(r.name);
        return;
    }
    if (!background_) return;
    Background& b = *background_;
    if (!b.builder) {
        // A repeatable run waits for the file work here (the join), a live one looks again next frame.
        if (!repeatable_ && !b.done.load(std::memory_order_acquire)) return;
        b.thread.join();
        if (!b.parsed) {
            Fail(b.parser.Error(), {});
            const std::string name = b.request.name;
            background_.reset();
            RaiseFailed(name);
            return;
        }
        b.builder = std::make_unique<SceneBuilder>(std::move(b.parser.Result()));
    }
    if (!b.ready) {
        if (!b.builder->Step(budget_)) return;
        if (b.builder->Failed() || !b.builder->Resolve()) {
            Fail(b.builder->Error(), b.builder->Warnings());
            const std::string name = b.request.name;
            background_.reset();
            RaiseFailed(name);
            return;
        }
        b.ready = true;  // progress reads 1 from now; the switch waits for a later frame
        b.readyFrame = world_.GetTime().frameCount;
        return;
    }
    if (!allowActivation_ || world_.GetTime().frameCount == b.readyFrame) return;
    std::unique_ptr<Background> done = std::move(background_);
    Switch(*done->builder, done->request);
}

}  // namespace rt
