// Scene files we did not write: paths that lead out of the assets folder, world sizes that overflow
// the drawing code, scenes that expand without end, pictures cut short and keys written twice. Each
// is refused with one line before anything is built, and nothing outside the assets folder is opened.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/log.hpp"
#include "runtime/core/random.hpp"
#include "runtime/data/scene_limits.hpp"
#include "test_kinds.hpp"

namespace rt::test {
namespace {

namespace fs = std::filesystem;

const char* const kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100"/></svg>)";

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// Tells whether anything opened a file in a folder while it watched.
class OpenWatch {
  public:
    explicit OpenWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~OpenWatch() { close(fd_); }
    /// The names opened since the last call ("" for the folder itself).
    std::vector<std::string> Opened() {
        std::vector<std::string> names;
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                names.emplace_back(e->len ? e->name : "");
                p += sizeof(inotify_event) + e->len;
            }
        return names;
    }

  private:
    int fd_;
};

// An assets folder with one good picture, sound and clip, and beside it a folder "outside" with
// canary files a scene must never reach, one of them behind a link inside the assets folder.
class HostileFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestKinds();
        StaticsRegistry::ResetAll();
        top_ = fs::path(testing::TempDir()) / ("hostile_files_" + std::to_string(getpid()));
        fs::remove_all(top_);
        assets_ = top_ / "assets";
        outside_ = top_ / "outside";
        Write(assets_ / "art/ok.svg", kSvg);
        fs::copy_file(fs::path(PLAYHOUSE_ASSET_DIR) / "sound/button_click.wav", assets_ / "ok.wav");
        Write(assets_ / "anim/ok.json", R"({"name": "ok", "length": 1})");
        Write(assets_ / "scenes/build.json", R"({"scenes": ["Menu", "Linked"]})");
        Write(assets_ / "scenes/Menu.json", R"({"objects": [{"name": "Title"}]})");
        Write(outside_ / "canary.svg", kSvg);
        fs::copy_file(assets_ / "ok.wav", outside_ / "canary.wav");
        Write(outside_ / "canary.json", R"({"templates": {"T": {"name": "T"}}})");
        Write(outside_ / "Linked.json", R"({"objects": [{"name": "Linked"}]})");
        fs::create_symlink(outside_ / "canary.svg", assets_ / "art/link.svg");
        fs::create_symlink(outside_, assets_ / "art/out");
        fs::create_symlink(outside_ / "Linked.json", assets_ / "scenes/Linked.json");
        PictureCache::SetRoot(assets_.string());
        AudioClipCache::SetRoot(assets_.string());
        PictureCache::Clear();
        AudioClipCache::Clear();
        SceneAssets::ClearAnimationCache();
        world_.AddService<AudioService>(world_, std::make_unique<RecordingBackend>());
        scenes_ = &world_.AddService<SceneManager>(world_, assets_.string());
        ASSERT_TRUE(scenes_->LoadSceneNow("Menu")) << scenes_->LastError();
    }
    void TearDown() override { fs::remove_all(top_); }

    /// Loads scene text; true when it loaded. Every line it logged goes to `lines`.
    bool Load(const std::string& text, std::vector<std::string>& lines) {
        LogCapture log;
        const bool ok = scenes_->LoadTextNow(text, "bad.json");
        lines = log.Texts();
        return ok;
    }

    fs::path top_, assets_, outside_;
    World world_;
    SceneManager* scenes_ = nullptr;
};

std::string Sprite(const std::string& picture) {
    return R"({"objects": [{"name": "Room", "components": [{"kind": "SpriteRenderer", "fields": {"picture": )" +
           picture + "}}]}]}";
}

TEST_F(HostileFilesTest, PathsThatLeadOutOfTheAssetsFolderAreRefusedAndNeverOpened) {
    const std::string canary = (outside_ / "canary.svg").string();
    const std::string sprite = "bad.json: object 'Room', component SpriteRenderer, field 'picture': ";
    const std::string holder = "bad.json: object 'Room', component Holder, field 'sound': ";
    const std::string animator = "bad.json: object 'Room', component Animator, field 'clips': item 0: ";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"a picture by absolute path", Sprite("\"" + canary + "\""),
         sprite + "picture path '" + canary +
             "' is refused: absolute paths are not allowed: name the file from the assets folder"},
        {"a system file by absolute path", Sprite(R"("/etc/passwd")"),
         sprite +
             "picture path '/etc/passwd' is refused: absolute paths are not allowed: name the file from the "
             "assets folder"},
        {"a picture up and out", Sprite(R"("../outside/canary.svg")"),
         sprite + "picture path '../outside/canary.svg' is refused: it leads out of the assets folder"},
        {"a picture down, then up and out", Sprite(R"("art/../../outside/canary.svg")"),
         sprite +
             "picture path 'art/../../outside/canary.svg' is refused: it leads out of the assets folder"},
        {"a picture behind a link", Sprite(R"("art/link.svg")"),
         sprite + "picture path 'art/link.svg' is refused: it leads out of the assets folder"},
        {"a picture in a linked folder", Sprite(R"("art/out/canary.svg")"),
         sprite + "picture path 'art/out/canary.svg' is refused: it leads out of the assets folder"},
        {"a NUL byte that would cut the name short", Sprite(R"("art/ok.svg\u0000.png")"),
         sprite + "picture path 'art/ok.svg\\x00.png' is refused: the path has a NUL byte in it"},
        {"a sound up and out",
         R"({"objects": [{"name": "Room", "components": [{"kind": "Holder", "fields": {"sound": "../outside/canary.wav"}}]}]})",
         holder + "sound path '../outside/canary.wav' is refused: it leads out of the assets folder"},
        {"a clip file up and out",
         R"({"objects": [{"name": "Room", "components": [{"kind": "Animator", "fields": {"clips": ["../outside/canary.json"]}}]}]})",
         animator + "clip file path '../outside/canary.json' is refused: it leads out of the assets folder"},
        {"a picture in a clip, up and out",
         R"({"objects": [{"name": "Room", "components": [{"kind": "Animator", "fields": {"clips": [{"name": "c", "length": 1, "tracks": [{"property": "SpritePicture", "keys": [[0, "../outside/canary.svg"]]}]}]}}]}]})",
         animator +
             "track 0: key 0: picture path '../outside/canary.svg' is refused: it leads out of the assets "
             "folder"},
        {"an include up and out", R"({"include": ["../../outside/canary.json"], "objects": []})",
         "bad.json: include '../../outside/canary.json' is refused: it leads out of the assets folder"},
        {"an include by absolute path",
         R"({"include": [")" + (outside_ / "canary.json").string() + R"("], "objects": []})",
         "bad.json: include '" + (outside_ / "canary.json").string() +
             "' is refused: absolute paths are not allowed: name the file from the assets folder"},
    };
    OpenWatch watch(outside_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        EXPECT_FALSE(Load(c.text, lines));
        EXPECT_EQ(lines, std::vector<std::string>{c.error});
        EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
        EXPECT_EQ(scenes_->ActiveSceneName(), "Menu");
    }
    // The same files from inside load, so it is the path that is refused, not the kind of file.
    std::vector<std::string> lines;
    EXPECT_TRUE(Load(Sprite(R"("art/ok.svg")"), lines)) << testing::PrintToString(lines);
}

TEST_F(HostileFilesTest, ABuildListSceneThatIsALinkOutIsNotLoaded) {
    OpenWatch watch(outside_);
    LogCapture log;
    EXPECT_FALSE(scenes_->LoadSceneNow("Linked"));
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{scenes_->ScenePath("Linked") +
                                       ": scene 'Linked' is refused: it leads out of the assets folder"});
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
    EXPECT_EQ(scenes_->ActiveSceneName(), "Menu");
}

TEST_F(HostileFilesTest, WorldSizesBeyondTheDrawingCodeAreRefused) {
    struct Case {
        const char* what;
        std::string objects;
        std::string error;
    };
    const Case cases[] = {
        {"the largest float as a scale", R"({"name": "Room", "scale": [3.4e38, 3.4e38, 1]})",
         "bad.json: object 'Room': \"scale\" makes the object 3.4e+38 times its picture's size in the world "
         "(at "
         "most 10000)"},
        {"scales that multiply to infinity",
         R"({"name": "A", "scale": [1e20, 1, 1], "children": [{"name": "B", "scale": [1e20, 1, 1], "children": [{"name": "C", "scale": [1e20, 1, 1]}]}]})",
         "bad.json: object 'A': \"scale\" makes the object 1e+20 times its picture's size in the world (at "
         "most "
         "10000)"},
        {"scales that multiply past the limit",
         R"({"name": "A", "scale": [100, 1, 1], "children": [{"name": "B", "scale": [1, -200, 1]}]})",
         "bad.json: object 'A/B': \"scale\" makes the object 2e+04 times its picture's size in the world (at "
         "most "
         "10000)"},
        {"a position far out", R"({"name": "Room", "position": [0, -3e30]})",
         "bad.json: object 'Room': \"position\" puts the object up to 3e+30 units from the middle of the "
         "world (at "
         "most 1000000)"},
        {"a position scaled far out",
         R"({"name": "A", "scale": [5000, 5000, 1], "children": [{"name": "B", "position": [1000, 0]}]})",
         "bad.json: object 'A/B': \"position\" puts the object up to 5e+06 units from the middle of the "
         "world (at "
         "most 1000000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        EXPECT_FALSE(Load(R"({"objects": [)" + c.objects + "]}", lines));
        EXPECT_EQ(lines, std::vector<std::string>{c.error});
    }
    // Big but sane: a background ten times its picture's size, far to the side.
    std::vector<std::string> lines;
    EXPECT_TRUE(Load(R"({"objects": [{"name": "Bg", "scale": [10, 10, 1], "position": [5000, 0]}]})", lines));
}

// `count` templates, each holding three copies of the one before.
std::string TemplateBomb(int count) {
    std::string templates = R"("T0": {"name": "leaf"})";
    for (int i = 1; i < count; ++i) {
        const std::string below = "{\"template\": \"T" + std::to_string(i - 1) + "\"}";
        templates += ", \"T" + std::to_string(i) + "\": {\"name\": \"n\", \"children\": [" + below + ", " +
                     below + ", " + below + "]}";
    }
    return "{\"templates\": {" + templates + "}, \"objects\": [{\"template\": \"T" +
           std::to_string(count - 1) + "\"}]}";
}

TEST_F(HostileFilesTest, ScenesThatExpandWithoutEndAreRefusedBeforeTheyAreBuilt) {
    const std::string objects = "bad.json: the scene expands to more than " +
                                std::to_string(SceneLimits::kMaxObjects) + " objects (templates counted)";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    std::string wide = R"({"objects": [)";
    for (size_t i = 0; i <= SceneLimits::kMaxObjects; ++i)
        wide += std::string(i ? "," : "") + R"({"name":"o"})";
    wide += "]}";
    std::string deepJson =
        R"({"objects": [{"name": "Room", "components": [{"kind": "Holder", "fields": {"numbers": )";
    deepJson += std::string(300, '[') + std::string(300, ']') + "}}]}]}";
    const Case cases[] = {
        {"twenty templates of three children each (3^20 objects)", TemplateBomb(20), objects},
        {"one object too many at the top", wide, objects},
        {"lists nested deeper than any scene needs", deepJson,
         "bad.json: not JSON: lists and objects nest deeper than 256 levels"},
        {"a file over the size limit",
         R"({"objects": [], "name": ")" + std::string(SceneLimits::kMaxFileBytes, 'x') + "\"}",
         "bad.json: the file is larger than 2 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        EXPECT_FALSE(Load(c.text, lines));
        EXPECT_EQ(lines, std::vector<std::string>{c.error});
        EXPECT_EQ(scenes_->ActiveSceneName(), "Menu");
    }
    // Right at the limit the scene still builds: the limit is the number written in the docs.
    std::vector<std::string> lines;
    EXPECT_TRUE(Load(TemplateBomb(7), lines)) << testing::PrintToString(lines);  // 1 + 3 + ... + 729 = 1093
}

TEST_F(HostileFilesTest, TemplateFilesOverTheSizeLimitAreRefused) {
    Write(assets_ / "scenes/templates/huge.json",
          R"({"templates": {}, "pad": ")" + std::string(SceneLimits::kMaxFileBytes, 'x') + "\"}");
    std::vector<std::string> lines;
    EXPECT_FALSE(Load(R"({"include": ["templates/huge.json"], "objects": []})", lines));
    EXPECT_EQ(lines, std::vector<std::string>{(assets_ / "scenes/templates/huge.json").string() +
                                              ": the file is larger than 2 MiB"});
}

TEST_F(HostileFilesTest, PicturesCutShortAndKeysWrittenTwiceAreErrors) {
    const std::string svg = kSvg;
    Write(assets_ / "art/cut.svg", svg.substr(0, svg.size() - 20));
    Write(assets_ / "art/closed.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    Write(assets_ / "anim/twice.json", R"({"name": "a", "length": 1, "length": 2})");
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"an SVG cut short", Sprite(R"("art/cut.svg")"),
         "bad.json: object 'Room', component SpriteRenderer, field 'picture': picture 'art/cut.svg' is "
         "broken: SVG "
         "file cut short (no </svg>)"},
        {"two object lists", R"({"objects": [{"name": "A"}], "objects": [{"name": "B"}]})",
         "bad.json: not JSON: key \"objects\" appears twice at the top"},
        {"a field written twice",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"kind": "Holder", "fields": {"count": 1, "count": 2}}]}]}]})",
         "bad.json: not JSON: key \"count\" appears twice in objects[0].children[0].components[0].fields"},
        {"a clip file with a key written twice",
         R"({"objects": [{"name": "Room", "components": [{"kind": "Animator", "fields": {"clips": ["anim/twice.json"]}}]}]})",
         "bad.json: object 'Room', component Animator, field 'clips': item 0: clip file 'anim/twice.json' is "
         "not "
         "JSON: key \"length\" appears twice at the top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        EXPECT_FALSE(Load(c.text, lines));
        EXPECT_EQ(lines, std::vector<std::string>{c.error});
    }
    // The same key in two different objects is fine, and so is an SVG that closes its own tag.
    std::vector<std::string> lines;
    EXPECT_TRUE(Load(R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}]})", lines));
    EXPECT_TRUE(Load(Sprite(R"("art/closed.svg")"), lines)) << testing::PrintToString(lines);
}

}  // namespace
}  // namespace rt::test
