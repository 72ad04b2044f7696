// check-scenes: loads every scene under <assets>/scenes with every component kind the build knows,
// the way the game would, and prints one line per problem: a scene that does not load, a warning
// while loading, a build-list entry without its file, a template file whose templates do not build,
// and SVG features the rasteriser does not draw in the pictures the scenes use. Exit status 1 when
// there is any problem, 0 when there is none.
//
//   check_scenes [ASSET_DIR]        (default: the source tree's assets folder)
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_registration.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/core/asset_path.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/build_list.hpp"
#include "runtime/data/data_registration.hpp"
#include "runtime/data/scene_builder.hpp"
#include "runtime/data/scene_parser.hpp"
#include "runtime/data/svg_features.hpp"
#include "runtime/render/picture.hpp"

namespace fs = std::filesystem;

namespace {

void RegisterEverything() {
    rt::RegisterRuntimeComponents();
    game::RegisterGameComponents();
}

std::vector<std::string> JsonFilesIn(const fs::path& dir, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    auto add = [&out](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().generic_string());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) add(e);
    else
        for (const auto& e : fs::directory_iterator(dir, ec)) add(e);
    std::sort(out.begin(), out.end());
    return out;
}

struct Checker {
    std::string assets;
    std::vector<std::string> problems;
    std::set<std::string> pictures;
    int scenes = 0, templateFiles = 0;

    std::string ScenesDir() const { return assets + "/scenes"; }

    // A problem is said once: a template's fault shows both in the scene that uses it and in its
    // template file's own check.
    void Add(const std::string& problem) {
        if (std::find(problems.begin(), problems.end(), problem) == problems.end())
            problems.push_back(problem);
    }

    // A file found in the scenes folder may still be a link to somewhere else; such a file is named
    // and never read.
    bool Inside(const std::string& path) {
        const rt::AssetPath::Resolved where =
            rt::AssetPath::Resolve(assets, fs::relative(path, assets).generic_string());
        if (!where.Ok()) Add(path + ": refused: " + where.problem);
        return where.Ok();
    }

    void Scene(const std::string& path) {
        ++scenes;
        if (!Inside(path)) return;
        rt::SceneParser parser(assets);
        if (!parser.ParseFile(path)) {
            Add(parser.Error());
            return;
        }
        rt::SceneBuilder builder(std::move(parser.Result()));
        builder.BuildAll();
        if (!builder.Failed()) builder.Resolve();
        for (const std::string& w : builder.Warnings()) Add(w);
        if (builder.Failed()) Add(builder.Error());
        for (const std::string& p : builder.Description().assets->PicturePaths()) pictures.insert(p);
    }

    // Every template of a template file, built on its own (references to scene objects are left to
    // the scenes that use the templates).
    void TemplateFile(const std::string& path) {
        ++templateFiles;
        if (!Inside(path)) return;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        rt::Json doc = rt::Json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            Add(path + ": not a JSON object");
            return;
        }
        rt::Json scratch = {{"include", {fs::relative(path, ScenesDir()).generic_string()}},
                            {"objects", rt::Json::array()}};
        if (doc.contains("templates") && doc["templates"].is_object())
            for (auto it = doc["templates"].begin(); it != doc["templates"].end(); ++it)
                scratch["objects"].push_back({{"template", it.key()}});
        rt::SceneParser parser(assets);
        if (!parser.ParseText(scratch.dump(), path + " (its templates on their own)", ScenesDir())) {
            Add(parser.Error());
            return;
        }
        rt::SceneBuilder builder(std::move(parser.Result()));
        builder.BuildAll();
        if (builder.Failed()) Add(builder.Error());
        for (const std::string& p : builder.Description().assets->PicturePaths()) pictures.insert(p);
    }

    void BuildListFile(std::set<std::string>& listed) {
        rt::BuildList list;
        const std::string path = ScenesDir() + "/build.json";
        if (!list.Load(path)) {
            problems.push_back(list.Error());
            return;
        }
        for (int i = 0; i < list.Count(); ++i) {
            listed.insert(list.NameOf(i));
            std::error_code ec;
            if (!fs::is_regular_file(ScenesDir() + "/" + list.NameOf(i) + ".json", ec))
                problems.push_back(path + ": build index " + std::to_string(i) + " '" + list.NameOf(i) +
                                   "' has no scene file " + ScenesDir() + "/" + list.NameOf(i) + ".json");
        }
    }

    void Svg(const std::string& picture) {
        if (picture.size() < 4 || picture.compare(picture.size() - 4, 4, ".svg") != 0) return;
        std::ifstream in(assets + "/" + picture, std::ios::binary);
        if (!in) return;  // the scene check has said so already
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& f : rt::SvgFeatures::Undrawn(text.str()))
            problems.push_back(assets + "/" + picture + ": uses " + f);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Checker c;
    c.assets = argc > 1 ? argv[1] : PLAYHOUSE_ASSET_DIR;
    while (c.assets.size() > 1 && c.assets.back() == '/') c.assets.pop_back();
    rt::PictureCache::SetRoot(c.assets);
    rt::AudioClipCache::SetRoot(c.assets);
    RegisterEverything();

    // Lines the caches log themselves (a picture that parses but is broken) count as problems too.
    rt::LogCapture log(/*echo=*/false);
    std::set<std::string> listed;
    c.BuildListFile(listed);
    for (const std::string& path : JsonFilesIn(c.ScenesDir(), false)) {
        const std::string stem = fs::path(path).stem().string();
        if (stem == "build") continue;
        if (!listed.empty() && !listed.count(stem))
            c.problems.push_back(path + ": not in the build list, so no scene change can reach it");
        c.Scene(path);
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(c.ScenesDir(), ec))
        if (entry.is_directory())
            for (const std::string& path : JsonFilesIn(entry.path(), true)) c.TemplateFile(path);
    for (const std::string& p : c.pictures) c.Svg(p);
    for (const rt::LogLine& l : log.Lines())
        if (l.level >= rt::LogLevel::Warning &&
            std::find(c.problems.begin(), c.problems.end(), l.text) == c.problems.end())
            c.problems.push_back(l.text);

    for (const std::string& p : c.problems) std::cout << p << "\n";
    std::cout << "check-scenes: " << c.scenes << " scenes, " << c.templateFiles << " template files, "
              << c.pictures.size() << " pictures: "
              << (c.problems.empty() ? std::string("no problems")
                                     : std::to_string(c.problems.size()) + " problems")
              << "\n";
    return c.problems.empty() ? 0 : 1;
}
