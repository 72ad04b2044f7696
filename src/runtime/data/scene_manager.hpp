#pragma once
// SceneManager: the world's scene loading. It knows the build list (index -> name), loads scenes by
// index or by name, at the end of the frame or in the background, and tells which scene is active.
//
// A load at the end of the frame (LoadScene) happens in Stage::SceneChange of the frame it is asked
// in. A background load (LoadSceneAsync) parses the file and loads its pictures and sounds on a
// loader thread, then makes its components on the main thread a few hundred a frame (SceneChange
// stage), then checks its references. Progress() climbs to 1 as that goes; the switch happens in the
// SceneChange stage of a later frame than the one progress reached 1 in, and only while
// allowSceneActivation is set, so a loading screen always gets to show a full bar.
//
// The switch (SceneBuilder::Commit) destroys every object not kept across loads; their timed
// sequences and calls by name drop with them (the scheduler drops work whose owner is gone). A bad
// scene logs one error line and the running scene stays; warnings (a missing sound, an animation event
// no component answers) are logged one per line and the scene loads.
//
// A new request replaces one that has not switched yet.
//
// Repeatable loads (fixed-dt runs: replays, tests): the scene-change stage of the frame a background
// load is asked in waits for its file work, then the build goes on at its budget a frame. The same
// input then reaches the same scene in the same frame on any machine, however busy; Progress() reads
// 0 until that stage instead of the loader thread's share.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "runtime/core/event.hpp"
#include "runtime/data/build_list.hpp"
#include "runtime/data/scene_builder.hpp"
#include "runtime/data/scene_parser.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class SceneManager : public Service {
  public:
    /// `assetRoot`: the folder with scenes/, art/ and sound/. Reads scenes/build.json from it (a missing
    /// or bad list is logged once; loading by path still works). Sets the picture and sound caches'
    /// roots to it when they have none.
    SceneManager(World& world, std::string assetRoot);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager* Find(const World& world) { return world.FindService<SceneManager>(); }

    const BuildList& Builds() const { return builds_; }
    /// assets/scenes/<name>.json
    std::string ScenePath(std::string_view name) const;

    /// At the end of this frame. False (with one logged error) when the build list has no such scene.
    bool LoadScene(int index);
    bool LoadScene(std::string_view name);
    /// In the background; see the class comment. False when the build list has no such scene.
    bool LoadSceneAsync(int index);
    bool LoadSceneAsync(std::string_view name);
    /// A scene file outside the build list, at the end of this frame (tools and tests).
    void LoadSceneFile(std::string path);

    /// Now, from the caller (start-up, tests): parse, build, check, switch. False when the scene is bad
    /// (logged) and the running scene stays.
    bool LoadSceneNow(std::string_view nameOrIndex);
    bool LoadFileNow(const std::string& path);
    /// Scene text that is not in a file; `displayName` names it in messages, `folder` is where includes are.
    bool LoadTextNow(const std::string& text, const std::string& displayName, const std::string& folder = {});

    /// A background load is under way (not yet switched).
    bool IsLoading() const { return background_ != nullptr; }
    /// 0..1 of the background load under way; 1 when none is.
    float Progress() const;
    /// While false, a finished background load waits (at progress 1) instead of switching.
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    bool AllowSceneActivation() const { return allowActivation_; }
    /// Components made per frame by a background load (default 400).
    void SetBuildBudget(size_t components) { budget_ = components ? components : 1; }
    /// See "Repeatable loads" above; the app turns it on with --fixed-dt.
    void SetRepeatableLoads(bool repeatable) { repeatable_ = repeatable; }
    bool RepeatableLoads() const { return repeatable_; }

    /// The build index of the active scene; -1 before any or for a scene outside the build list.
    int ActiveSceneIndex() const { return activeIndex_; }
    const std::string& ActiveSceneName() const { return activeName_; }
    /// The error line of the last load that failed (cleared by the next one that succeeds).
    const std::string& LastError() const { return lastError_; }

    /// Raised after a new scene has woken, with its name.
    Event<const std::string&> onSceneLoaded;
    /// Raised when a new scene is about to replace the running one, with the running one's name, while
    /// it is still whole: the last moment to keep anything of it.
    Event<const std::string&> onSceneUnloading;
    /// Raised when a scene asked for with LoadScene or LoadSceneAsync cannot be loaded (not in the
    /// build list, no file, a bad file), after its one error line, with its name ("" when the build
    /// list has no such index) and its build index (-1 when unknown). The running scene stays; a
    /// listener decides where to go instead, so nothing waits on a load that failed.
    Event<const std::string&, int> onSceneLoadFailed;

  private:
    struct Request {
        std::string name;  // build name, or the file's stem
        std::string path;
        std::string text;  // for LoadTextNow
        std::string folder;
        bool fromText = false;
    };
    struct Background;

    std::optional<Request> RequestFor(std::string_view nameOrIndex);
    std::optional<Request> RequestForIndex(int index);
    std::optional<Request> RequestForName(std::string_view name);
    /// `r` when its file lies inside the assets folder; else logs why and gives nothing.
    std::optional<Request> Confined(Request r);
    bool Run(const Request& r);
    void Switch(SceneBuilder& builder, const Request& r);
    void Fail(const std::string& error, const std::vector<std::string>& warnings);
    /// Tells onSceneLoadFailed's listeners about a requested load that failed.
    void RaiseFailed(const std::string& name);
    void CancelBackground();
    void StartBackground(Request r);
    void OnSceneChange();

    World& world_;
    std::string assetRoot_;
    BuildList builds_;
    int hook_ = 0;
    std::optional<Request> pending_;
    std::unique_ptr<Background> background_;
    bool allowActivation_ = true;
    size_t budget_ = 400;
    bool repeatable_ = false;
    int activeIndex_ = -1;
    std::string activeName_;
    std::string lastError_;
};

}  // namespace rt
