#include "runtime/data/scene_parser.hpp"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/core/asset_path.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/scene_limits.hpp"
#include "runtime/data/strict_json.hpp"

namespace rt {
namespace {

// Apply refuses a key that is not in this list, so a new object key has to be added here as well
// as read there.
constexpr const char* kObjectKeys[] = {"name",     "tag",      "layer",          "active",
                                       "position", "rotation", "scale",          "components",
                                       "children", "template", "keepAcrossLoads"};

bool KnownKey(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

bool IsObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys)
        if (key == k) return true;
    return false;
}

// "assets/scenes/Room.json" gives "assets/scenes"; a bare "Room.json" gives an empty folder, which
// Join then leaves off.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A path that starts with '/' is taken as it stands. Nothing is normalised: "." and ".." parts
// stay in the text.
std::string Join(const std::string& folder, const std::string& path) {
    if (folder.empty() || (!path.empty() && path.front() == '/')) return path;
    return folder + "/" + path;
}

AssetPath::ReadResult ReadText(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return AssetPath::ReadResult::CannotOpen;
    return AssetPath::Read(path, SceneLimits::kMaxFileBytes, out);
}

std::string TooBig() { return "the file is larger than " + SceneLimits::Size(SceneLimits::kMaxFileBytes); }



// [x, y] or [x, y, z] of finite floats; the message says what is wrong.
std::string ReadVec3(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        return "expected [x, y, z], got " + Codecs::Describe(j);
    // With two numbers, z keeps the value `out` came in with: [1, 2] over a template's (5, 6, 7)
    // gives (1, 2, 7). The numbers gather in `v` first, so a bad entry leaves `out` untouched.
    float v[3] = {out.x, out.y, j.size() == 2 ? out.z : 0.0f};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected [x, y, z], got " + Codecs::Describe(j[i]) + " in it";
        const double d = j[i].get<double>();
        // The range is checked as a double because converting a value too large for a float is
        // undefined. 1e39, for one, is a finite double but lies above FLT_MAX.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return "number " + j[i].dump() + " is out of range";
        v[i] = static_cast<float>(d);
    }
    out = {v[0], v[1], v[2]};
    return {};
}

// A big number for a message: "3.4e+38", "inf".
std::string Rough(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

// Preloading goes straight to the load's asset table; problems surface when the field is decoded.
class Preloader : public PreloadContext {
  public:
    // Holds a reference only, so the asset table must outlive the preloader; CheckComponents makes
    // one on its stack for a single pass.
    explicit Preloader(SceneAssets& a) : assets_(a) {}
    void Picture(std::string_view path) override { assets_.GetPicture(path); }
    void Clip(std::string_view path) override { assets_.GetClip(path); }
    void Animation(std::string_view path) override { assets_.GetAnimation(path); }

  private:
    SceneAssets& assets_;
};

}  // namespace

std::string SceneProblem(const std::string& file, const std::string& objectPath, const std::string& kind,
                         const std::string& field, const std::string& message) {
    std::string s = file;
    if (!objectPath.empty()) s += ": object '" + objectPath + "'";
    if (!kind.empty()) s += ", component " + kind;
    if (!field.empty()) s += ", field '" + field + "'";
    // Names, keys and values come from the file: a line break in a key must not make two lines.
    return Log::OneLine(s + ": " + message);
}

// Both pointers are kept, not owned, and are read or written throughout a parse, so what they
// point to must outlive it. They are atomics so that another thread can watch the progress or ask
// for a stop meanwhile.
SceneParser::SceneParser(std::string assetRoot, std::atomic<float>* progress, const std::atomic<bool>* cancel)
    : assetRoot_(std::move(assetRoot)), progress_(progress), cancel_(cancel) {}

// An index outside the list falls back to the first file, so desc_.files must hold at least one
// name before anything can fail.
const std::string& SceneParser::FileName(int file) const {
    return file >= 0 && static_cast<size_t>(file) < desc_.files.size()
               ? desc_.files[static_cast<size_t>(file)]
               : desc_.files.front();
}

bool SceneParser::Fail(int file, const std::string& where, const std::string& message) {
    return FailAt(file, where, {}, {}, message);
}

bool SceneParser::FailAt(int file, const std::string& where, const std::string& kind,
                         const std::string& field, const std::string& message) {
    // The first message stays; a later failure on the way out cannot overwrite it. The false
    // return lets callers write `return Fail(...)`. Parse clears the message at the start of the
    // next run.
    if (error_.empty()) error_ = SceneProblem(FileName(file), where, kind, field, message);
    return false;
}

bool SceneParser::ParseDocument(const std::string& text, int file, Json*& out) {
    if (text.size() > SceneLimits::kMaxFileBytes) return Fail(file, {}, TooBig());
    auto doc = std::make_unique<Json>();
    std::string problem;
    if (!StrictJson::Parse(text, *doc, problem)) return Fail(file, {}, "not JSON: " + problem);
    if (!doc->is_object())
        return Fail(file, {}, "expected a JSON object at the top, got " + Codecs::Describe(*doc));
    out = doc.get();
    desc_.documents.push_back(std::move(doc));
    return true;
}

bool SceneParser::ParseFile(const std::string& path) {
    std::string text;
    const auto read = ReadText(path, text);
    if (read != AssetPath::ReadResult::Ok) {
        desc_.files = {path};
        return Fail(0, {}, read == AssetPath::ReadResult::TooBig ? TooBig() : "no such scene file");
    }
    return ParseText(text, path, FolderOf(path));
}

bool SceneParser::LoadIncludes(const Json& doc, int file, const std::string& folder, int depth) {
    if (!doc.contains("include")) return true;
    const Json& inc = doc["include"];
    if (!inc.is_array()) return Fail(file, {}, "\"include\" must be a list of template files");
    if (depth > 16) return Fail(file, {}, "template files include each other too deeply");
    for (const Json& p : inc) {
        if (!p.is_string()) return Fail(file, {}, "\"include\" names files: got " + Codecs::Describe(p));
        const std::string& written = p.get_ref<const std::string&>();
        // Includes are taken from the including file's folder (the scenes folder for scene text that
        // has none) and must stay inside the assets folder.
        const std::string from = folder.empty() ? Join(assetRoot_, "scenes") : folder;
        const AssetPath::Resolved where = AssetPath::Resolve(assetRoot_, from, written);
        if (!where.Ok())
            return Fail(file, {}, "include '" + AssetPath::Printable(written) + "' is refused: " + where.problem);
        const std::string path = Join(from, written);
        bool seen = false;
        for (const std::string& f : desc_.files) seen = seen || f == path;
        if (seen) continue;  // included once, however many files name it
        if (desc_.files.size() >= SceneLimits::kMaxFiles)
            return Fail(file, {}, "a scene may pull in at most " + std::to_string(SceneLimits::kMaxFiles) + " files");
        desc_.files.push_back(path);
        const int index = static_cast<int>(desc_.files.size()) - 1;
        std::string text;
        const auto read = ReadText(path, text);
        if (read == AssetPath::ReadResult::TooBig) return Fail(index, {}, TooBig());
        if (read != AssetPath::ReadResult::Ok)
            return Fail(file, {}, "no template file '" + AssetPath::Printable(written) + "' to include");
        Json* d = nullptr;
        if (!ParseDocument(text, index, d)) return false;
        for (auto it = d->begin(); it != d->end(); ++it)
            if (!KnownKey(it.key(), {"include", "templates"}))
                return Fail(index, {},
                            "unknown key '" + it.key() +
                                "' in a template file (it holds \"include\" and \"templates\")");
        if (!LoadIncludes(*d, index, FolderOf(path), depth + 1)) return false;
        if (d->contains("templates")) {
            const Json& ts = (*d)["templates"];
            if (!ts.is_object()) return Fail(index, {}, "\"templates\" must be an object of named templates");
            for (auto it = ts.begin(); it != ts.end(); ++it) {
                auto [at, added] = templates_.emplace(it.key(), Template{&it.value(), index});
                if (!added)
                    return Fail(index, {},
                                "template '" + it.key() + "' is also defined in " +
                                    desc_.files[static_cast<size_t>(at->second.file)]);
            }
        }
    }
    return true;
}

bool SceneParser::ParseText(const std::string& text, const std::string& displayName,
                            const std::string& folder) {
    try {
        return Parse(text, displayName, folder);
    } catch (const std::exception& e) {  // out of memory, or a slip in here: one line, never a crash
        error_ = Log::OneLine(displayName + ": could not be loaded (" + e.what() + ")");
        return false;
    }
}

bool SceneParser::Parse(const std::string& text, const std::string& displayName, const std::string& folder) {
    desc_ = SceneDescription{};
    templates_.clear();
    error_.clear();
    desc_.files = {displayName};
    desc_.assets = std::make_unique<SceneAssets>(assetRoot_);
    SetProgress(0);
    Json* doc = nullptr;
    if (!ParseDocument(text, 0, doc)) return false;
    SetProgress(0.2f);
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (!KnownKey(it.key(), {"name", "include", "templates", "objects"}))
            return Fail(
                0, {},
                "unknown key '" + it.key() +
                    "' at the top (a scene has \"name\", \"include\", \"templates\" and \"objects\")");
    if (doc->contains("name")) {
        if (!(*doc)["name"].is_string()) return Fail(0, {}, "the scene's \"name\" must be a string");
        desc_.name = (*doc)["name"].get<std::string>();
    }
    if (!LoadIncludes(*doc, 0, folder, 0)) return false;
    if (doc->contains("templates")) {
        const Json& ts = (*doc)["templates"];
        if (!ts.is_object()) return Fail(0, {}, "\"templates\" must be an object of named templates");
        for (auto it = ts.begin(); it != ts.end(); ++it) {
            auto [at, added] = templates_.emplace(it.key(), Template{&it.value(), 0});
            if (!added)
                return Fail(0, {},
                            "template '" + it.key() + "' is also defined in " +
                                desc_.files[static_cast<size_t>(at->second.file)]);
        }
    }
    if (!doc->contains("objects") || !(*doc)["objects"].is_array())
        return Fail(0, {}, "a scene needs an \"objects\" list");
    const Json& objects = (*doc)["objects"];
    if (objects.size() > SceneLimits::kMaxObjects) return TooManyObjects();
    std::vector<TreeObject> roots(objects.size());
    expandedObjects_ = objects.size();
    expandedComponents_ = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (Cancelled()) return Fail(0, {}, "loading was cancelled");
        std::vector<std::string> stack;
        if (!Expand(objects[i], 0, {}, "#" + std::to_string(i), 0, stack, roots[i])) return false;
    }
    for (TreeObject& r : roots)
        if (!Flatten(r, -1, {})) return false;
    roots.clear();
    if (!CheckWorldSizes()) return false;
    SetProgress(0.3f);
    if (!CheckComponents()) return false;
    SetProgress(1);
    return true;
}

bool SceneParser::Expand(const Json& j, int file, const std::string& parentPath, const std::string& label,
                         int depth, std::vector<std::string>& templateStack, TreeObject& out) {
    std::string here = parentPath.empty() ? label : parentPath + "/" + label;
    if (j.is_object() && j.contains("name") && j["name"].is_string())
        here = parentPath.empty() ? j["name"].get<std::string>()
                                  : parentPath + "/" + j["name"].get<std::string>();
    if (depth > SceneLimits::kMaxDepth)
        return Fail(file, here, "objects nest deeper than " + std::to_string(SceneLimits::kMaxDepth) + " levels");
    if (!j.is_object()) return Fail(file, here, "expected an object, got " + Codecs::Describe(j));
    bool fromTemplate = false;
    if (j.contains("template")) {
        const Json& t = j["template"];
        if (!t.is_string())
            return Fail(file, here, "\"template\" must name a template, got " + Codecs::Describe(t));
        const std::string name = t.get<std::string>();
        auto it = templates_.find(name);
        if (it == templates_.end()) return Fail(file, here, "no template named '" + name + "'");
        for (const std::string& s : templateStack)
            if (s == name) return Fail(file, here, "template '" + name + "' contains itself");
        templateStack.push_back(name);
        const bool ok =
            Expand(*it->second.json, it->second.file, parentPath, label, depth + 1, templateStack, out);
        templateStack.pop_back();
        if (!ok) return false;
        fromTemplate = true;
    }
    return Apply(j, file, parentPath, here, depth, templateStack, fromTemplate, out);
}

bool SceneParser::Apply(const Json& j, int file, const std::string& parentPath, const std::string& label,
                        int depth, std::vector<std::string>& templateStack, bool fromTemplate,
                        TreeObject& out) {
    ObjectDesc& d = out.desc;
    if (j.contains("name")) {
        const Json& n = j["name"];
        if (!n.is_string() || n.get_ref<const std::string&>().empty())
            return Fail(file, label,
                        "an object's \"name\" must be a non-empty string, got " + Codecs::Describe(n));
        if (n.get_ref<const std::string&>().find('/') != std::string::npos)
            return Fail(file, parentPath,
                        "object name '" + n.get<std::string>() + "' has a '/', which paths use");
        d.name = n.get<std::string>();
    } else if (!fromTemplate) {
        return Fail(file, label, "an object needs a \"name\"");
    }
    const std::string here = parentPath.empty() ? d.name : parentPath + "/" + d.name;
    d.file = file;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!IsObjectKey(it.key())) return Fail(file, here, "unknown key '" + it.key() + "'");
    for (const char* key : {"tag", "layer"}) {
        if (!j.contains(key)) continue;
        const Json& v = j[key];
        if (!v.is_string())
            return Fail(file, here,
                        std::string("\"") + key + "\" must be a string, got " + Codecs::Describe(v));
        (std::string(key) == "tag" ? d.tag : d.layer) = v.get<std::string>();
    }
    for (const char* key : {"active", "keepAcrossLoads"}) {
        if (!j.contains(key)) continue;
        const Json& v = j[key];
        if (!v.is_boolean())
            return Fail(file, here,
                        std::string("\"") + key + "\" must be true or false, got " + Codecs::Describe(v));
        (std::string(key) == "active" ? d.active : d.keepAcrossLoads) = v.get<bool>();
    }
    struct VecKey {
        const char* key;
        Vec3* target;
    };
    for (VecKey vk :
         {VecKey{"position", &d.position}, VecKey{"rotation", &d.rotation}, VecKey{"scale", &d.scale}}) {
        if (!j.contains(vk.key)) continue;
        if (std::string why = ReadVec3(j[vk.key], *vk.target); !why.empty())
            return Fail(file, here, std::string("\"") + vk.key + "\": " + why);
    }

    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) return Fail(file, here, "\"components\" must be a list");
        const size_t before = out.components.size();
        std::map<std::string, size_t> seenOfKind;
        for (const Json& c : comps) {
            if (!c.is_object())
                return Fail(file, here, "a component must be an object, got " + Codecs::Describe(c));
            for (auto it = c.begin(); it != c.end(); ++it)
                if (!KnownKey(it.key(), {"kind", "enabled", "fields"}))
                    return Fail(file, here,
                                "a component has no key '" + it.key() +
                                    "' (it has \"kind\", \"enabled\" and \"fields\")");
            if (!c.contains("kind") || !c["kind"].is_string())
                return Fail(file, here, "a component needs a \"kind\"");
            const std::string kind = c["kind"].get<std::string>();
            if (c.contains("enabled") && !c["enabled"].is_boolean())
                return FailAt(file, here, kind, {}, "\"enabled\" must be true or false");
            if (c.contains("fields") && !c["fields"].is_object())
                return FailAt(file, here, kind, {}, "\"fields\" must be an object");
            // The n-th entry of a kind overrides the template's n-th component of that kind.
            const size_t nth = seenOfKind[kind]++;
            TreeComponent* target = nullptr;
            for (size_t i = 0, n = 0; i < before; ++i)
                if (out.components[i].kind == kind && n++ == nth) {
                    target = &out.components[i];
                    break;
                }
            if (!target) {
                if (++expandedComponents_ > SceneLimits::kMaxComponents)
                    return Fail(0, {},
                                "the scene expands to more than " + std::to_string(SceneLimits::kMaxComponents) +
                                    " components (templates counted)");
                out.components.push_back({kind, true, file, {}});
                target = &out.components.back();
            }
            target->file = file;
            if (c.contains("enabled")) target->enabled = c["enabled"].get<bool>();
            if (c.contains("fields")) {
                const Json& fields = c["fields"];
                for (auto it = fields.begin(); it != fields.end(); ++it) {
                    bool replaced = false;
                    for (TreeField& f : target->fields)
                        if (f.name == it.key()) {
                            f.value = &it.value();
                            f.file = file;
                            replaced = true;
                        }
                    if (!replaced) target->fields.push_back({it.key(), &it.value(), file});
                }
            }
        }
    }

    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) return Fail(file, here, "\"children\" must be a list");
        const size_t before = out.children.size();
        std::vector<bool> matched(before, false);
        for (size_t i = 0; i < kids.size(); ++i) {
            if (Cancelled()) return Fail(file, here, "loading was cancelled");
            const Json& k = kids[i];
            // A child named like one of the template's children changes that child; others are added.
            size_t match = before;
            if (k.is_object() && !k.contains("template") && k.contains("name") && k["name"].is_string())
                for (size_t c = 0; c < before && match == before; ++c)
                    if (!matched[c] && out.children[c].desc.name == k["name"].get_ref<const std::string&>())
                        match = c;
            if (match < before) {
                matched[match] = true;
                if (depth + 1 > SceneLimits::kMaxDepth)
                    return Fail(file, here,
                                "objects nest deeper than " + std::to_string(SceneLimits::kMaxDepth) + " levels");
                if (!Apply(k, file, here, here + "/" + out.children[match].desc.name, depth + 1,
                           templateStack, true, out.children[match]))
                    return false;
            } else {
                if (++expandedObjects_ > SceneLimits::kMaxObjects) return TooManyObjects();
                out.children.emplace_back();
                if (!Expand(k, file, here, "#" + std::to_string(i), depth + 1, templateStack,
                            out.children.back()))
                    return false;
            }
        }
    }
    return true;
}

// Stores an object ahead of its children, depth first: A with children B and D, where B has child
// C, becomes A 0, B 1, C 2, D 3. A parent's index is therefore always lower than its children's.
bool SceneParser::Flatten(TreeObject& t, int parent, const std::string& parentPath) {
    const int index = static_cast<int>(desc_.objects.size());
    // Moves out only the description; the components and children of `t` are still read below.
    desc_.objects.push_back(std::move(t.desc));
    ObjectDesc& d = desc_.objects.back();
    d.parent = parent;
    d.path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
    // Checked here because the parent is known only now; a template may carry the flag as long as
    // the object made from it ends up at the top.
    if (d.keepAcrossLoads && parent >= 0)
        return Fail(d.file, d.path, "\"keepAcrossLoads\" is for objects at the top of the scene");
    if (parent < 0)
        desc_.roots.push_back(index);
    else
        desc_.objects[static_cast<size_t>(parent)].children.push_back(index);
    // Kinds and fields are looked up in CheckComponents; here they are only carried over.
    const std::string path = d.path;
    for (TreeComponent& c : t.components) {
        ComponentDesc cd;
        cd.enabled = c.enabled;
        cd.file = c.file;
        // Kind and field names turn into registry entries here, so CheckComponents can go straight
        // to the field types.
        cd.kind = ComponentRegistry::Instance().Find(c.kind);
        if (!cd.kind) return Fail(c.file, path, "unknown component kind '" + c.kind + "'");
        // A kind without a create function is known to the registry but cannot be made into a
        // component.
        if (!cd.kind->create)
            return Fail(
                c.file, path,
                "component kind '" + c.kind + "' cannot be put on an object (it is only a base of others)");
        for (TreeField& f : c.fields) {
            const FieldInfo* info = ComponentRegistry::Instance().FindField(*cd.kind, f.name);
            if (!info) return FailAt(f.file, path, c.kind, f.name, c.kind + " has no such field");
            cd.fields.push_back({info, f.value, f.file});
        }
        desc_.objects[static_cast<size_t>(index)].components.push_back(std::move(cd));
        ++desc_.componentCount;
    }
    for (TreeObject& child : t.children)
        if (!Flatten(child, index, path)) return false;
    return true;
}

bool SceneParser::TooManyObjects() {
    return Fail(0, {},
                "the scene expands to more than " + std::to_string(SceneLimits::kMaxObjects) +
                    " objects (templates counted)");
}

bool SceneParser::CheckWorldSizes() {
    // Objects come parents first, so one pass carries each parent's bounds down to its children. The
    // largest axis of a scale bounds every axis once rotations mix them, which is all a limit needs.
    const size_t n = desc_.objects.size();
    std::vector<double> scale(n), reach(n);
    auto largest = [](const Vec3& v) {
        return std::max({std::fabs(static_cast<double>(v.x)), std::fabs(static_cast<double>(v.y)),
                         std::fabs(static_cast<double>(v.z))});
    };
    for (size_t i = 0; i < n; ++i) {
        const ObjectDesc& o = desc_.objects[i];
        const double parentScale = o.parent < 0 ? 1.0 : scale[static_cast<size_t>(o.parent)];
        const double parentReach = o.parent < 0 ? 0.0 : reach[static_cast<size_t>(o.parent)];
        scale[i] = parentScale * largest(o.scale);
        reach[i] = parentReach + parentScale * largest(o.position);
        if (!(scale[i] <= SceneLimits::kMaxWorldScale))
            return Fail(o.file, o.path,
                        "\"scale\" makes the object " + Rough(scale[i]) +
                            " times its picture's size in the world (at most " +
                            std::to_string(static_cast<long long>(SceneLimits::kMaxWorldScale)) + ")");
        if (!(reach[i] <= SceneLimits::kMaxWorldPosition))
            return Fail(o.file, o.path,
                        "\"position\" puts the object up to " + Rough(reach[i]) +
                            " units from the middle of the world (at most " +
                            std::to_string(static_cast<long long>(SceneLimits::kMaxWorldPosition)) + ")");
    }
    return true;
}

// Runs over the flat list once all names are resolved. It does not decode values; it makes sure
// that each field that is not a handle has a codec, and lets codecs with a preloader ask for their
// assets.
bool SceneParser::CheckComponents() {
    Preloader preload(*desc_.assets);
    const size_t n = desc_.objects.size();
    for (size_t i = 0; i < n; ++i) {
        if (Cancelled()) return Fail(0, {}, "loading was cancelled");
        const ObjectDesc& o = desc_.objects[i];
        for (const ComponentDesc& c : o.components)
            for (const FieldDesc& f : c.fields) {
                if (f.info->ref) continue;  // handles are bound by path, no codec needed
                const Codecs::Entry* codec = Codecs::Find(f.info->type);
                if (!codec)
                    return FailAt(f.file, o.path, c.kind->name, f.info->name,
                                  "the field's C++ type has no scene codec (register one with rt::Codecs)");
                // Caught here so that the message can name the object, component and field; the
                // catch in ParseText would know only the scene's name.
                try {
                    if (codec->preload) codec->preload(*f.value, preload);
                } catch (const std::exception& e) {
                    return FailAt(f.file, o.path, c.kind->name, f.info->name,
                                  std::string("its preloader threw: ") + e.what());
                }
            }
        // Updated at objects 0, 64, 128 and so on, climbing from 0.3: at object 128 of 200 it is
        // 0.3 + 0.7 * 0.64, about 0.75. It never reaches 1 here; Parse sets that after the last
        // check. With no objects the loop does not run, so there is no division by zero.
        if ((i & 63) == 0) SetProgress(0.3f + 0.7f * static_cast<float>(i) / static_cast<float>(n));
    }
    return true;
}

}  // namespace rt
