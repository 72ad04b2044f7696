#include "runtime/data/scene_builder.hpp"

#include "runtime/anim/animation_clip.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/data/scene_parser.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/scene/layers.hpp"

namespace rt {
namespace {
// Placeholder ids carry the reference's number in the index and this generation, which no live
// object reaches in practice, so a placeholder reads as null until Commit rebinds it.
constexpr uint32_t kPlaceholderGeneration = 0xfffffffeu;

// A field's own accepts test decides alone when it has one. Otherwise the walk up the base kinds
// lets a field of a base kind take a component of a derived kind.
bool IsOfType(const Component& c, const RefAccess& ref) {
    if (ref.accepts) return ref.accepts(c);
    for (const KindInfo* k = ComponentRegistry::Instance().KindOf(c); k; k = k->base)
        if (k->type == ref.target) return true;
    return false;
}

// Gives the registered name for error messages; a type that no registered kind carries gets the
// generic wording.
std::string KindNameOf(TypeKey type) {
    const ComponentRegistry& reg = ComponentRegistry::Instance();
    for (const std::string& name : reg.KindNames())
        if (const KindInfo* k = reg.Find(name); k && k->type == type) return name;
    return "component of the field's kind";
}
}  // namespace

SceneBuilder::SceneBuilder(SceneDescription desc) : desc_(std::move(desc)) {
    made_.resize(desc_.objects.size());
    madeRaw_.resize(desc_.objects.size());
    layers_.assign(desc_.objects.size(), 0);
    // emplace keeps the entry already there, so with two roots of the same name a path leads to
    // the first, as it does among children in childNamed.
    for (int r : desc_.roots) rootByName_.emplace(desc_.objects[static_cast<size_t>(r)].name, r);
}

SceneBuilder::~SceneBuilder() = default;

// An out-of-range file index falls back to files[0], the scene itself, and a negative object
// leaves the path empty.
std::string SceneBuilder::Location(int file, int object, const std::string& kind, const std::string& field,
                                   const std::string& message) const {
    const std::string& name =
        desc_.files[file >= 0 && static_cast<size_t>(file) < desc_.files.size() ? static_cast<size_t>(file)
                                                                                : 0];
    const std::string path = object >= 0 ? desc_.objects[static_cast<size_t>(object)].path : std::string();
    return SceneProblem(name, path, kind, field, message);
}

float SceneBuilder::Progress() const {
    // Without components there is nothing to divide by, so progress jumps from 0 to 1 once the
    // objects are through.
    if (desc_.componentCount == 0) return nextObject_ >= desc_.objects.size() ? 1.0f : 0.0f;
    return static_cast<float>(madeCount_) / static_cast<float>(desc_.componentCount);
}

// The budget counts components, but objects are not split. With a budget of 10 and objects of 6, 3
// and 4 components, one call makes 9 and leaves the third object, since 9 + 4 exceeds 10. The
// first object of a call is made whatever its size, so each call moves forward.
bool SceneBuilder::Step(size_t budget) {
    size_t made = 0;
    while (nextObject_ < desc_.objects.size() && error_.empty()) {
        const int oi = static_cast<int>(nextObject_);
        const ObjectDesc& o = desc_.objects[nextObject_];
        if (made > 0 && made + o.components.size() > budget) break;  // an object is made whole
        currentObject_ = oi;
        // Cleared so that a layer error names the object alone, not the component or field decoded
        // before it.
        currentKind_.clear();
        currentField_.clear();
        const int layer = Layers::Index(o.layer);
        if (layer < 0) {
            error_ = Location(o.file, oi, {}, {}, "no room for layer '" + o.layer + "' (32 layers at most)");
            break;
        }
        layers_[nextObject_] = layer;
        auto& list = made_[nextObject_];
        list.reserve(o.components.size());
        for (const ComponentDesc& cd : o.components) {
            std::unique_ptr<Component> c = cd.kind->create();
            currentKind_ = cd.kind->name;
            c->SetEnabled(cd.enabled);
            for (const FieldDesc& f : cd.fields)
                if (!DecodeField(*c, f)) break;
            list.push_back(std::move(c));
            // Resolve and Commit still need the components by object after ownership has passed to
            // the nodes, so plain pointers are kept beside the owning list.
            madeRaw_[nextObject_].push_back(list.back().get());
            ++madeCount_;
            ++made;
            if (!error_.empty()) break;
        }
        ++nextObject_;
    }
    currentObject_ = -1;
    return nextObject_ >= desc_.objects.size() || !error_.empty();
}

// Sets the current field and file first, because Warn, Reference and CheckObject stamp their
// messages and records with them while the codec runs. A failure becomes error_, which ends Step.
bool SceneBuilder::DecodeField(Component& c, const FieldDesc& f) {
    currentField_ = f.info->name;
    currentFile_ = f.file;
    ClearError();
    bool ok = false;
    try {  // a game's codec that throws is a bad value, not a crash
        // Reference fields skip the codec table: their values are object paths that can't be
        // looked up until all components exist.
        if (f.info->ref) {
            ok = DecodeHandles(c, f);
        } else {
            const Codecs::Entry* codec = Codecs::Find(f.info->type);
            ok = codec && codec->decode(*f.value, f.info->address(c), *this);
            if (!codec) Fail("the field's C++ type has no scene codec");
        }
    } catch (const std::exception& e) {
        ok = Fail(std::string("its codec threw: ") + e.what());
    }
    if (!ok) {
        error_ = Location(f.file, currentObject_, currentKind_, currentField_,
                          DecodeContext::Error().empty() ? "bad value" : DecodeContext::Error());
        return false;
    }
    return true;
}

// Fills a field that refers to nodes or components. Each path becomes a placeholder id through
// Reference, and the ids are written in one go after all items have passed, so a bad item leaves
// the field as it was.
bool SceneBuilder::DecodeHandles(Component& c, const FieldDesc& f) {
    const RefAccess& ref = *f.info->ref;
    const Json& v = *f.value;
    // The check is stored in refs_ and runs in Resolve, long after this call, so it holds shared
    // ownership of the access data.
    std::shared_ptr<const RefAccess> keep = f.info->ref;
    // For a node field any object will do and bindTo stays null, which makes Commit bind the
    // node's id. Otherwise the first matching component in component order is taken.
    auto check = [keep](const RefTarget& t, Component*& bindTo) -> std::string {
        if (keep->toNode) return {};
        for (Component* comp : *t.components)
            if (IsOfType(*comp, *keep)) {
                bindTo = comp;
                return {};
            }
        return "'" + t.path + "' has no " + KindNameOf(keep->target);
    };
    auto one = [&](const Json& item, ObjectId& out) {
        // A null item keeps its default id and its place in the list: ["A", null, "B"] gives three
        // ids with the middle one unset.
        if (item.is_null()) return true;
        if (!item.is_string()) return Fail("expected an object path, got " + Codecs::Describe(item));
        out = Reference(item.get<std::string>(), check);
        return Error().empty();
    };
    std::vector<ObjectId> ids;
    if (ref.list) {
        if (!v.is_array()) return Fail("expected a list of object paths, got " + Codecs::Describe(v));
        ids.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            if (!one(v[i], ids[i])) return PrefixError("item " + std::to_string(i) + ": ");
    } else {
        ids.resize(1);
        if (!one(v, ids[0])) return false;
    }
    ref.write(f.info->address(c), ids);
    return true;
}

void SceneBuilder::Warn(std::string message) {
    warnings_.push_back(Location(currentFile_, currentObject_, currentKind_, currentField_, message));
}

// The id's index is the position of the new record in refs_, so the third reference gets index 2
// and Commit can find its record again. Each call adds a record, even for a path used before. An
// empty path is a null reference and adds none.
ObjectId SceneBuilder::Reference(std::string_view path, RefCheck check) {
    if (path.empty()) return {};
    refs_.push_back(
        {currentObject_, currentFile_, currentKind_, currentField_, std::string(path), std::move(check)});
    return ObjectId{static_cast<uint32_t>(refs_.size() - 1), kPlaceholderGeneration};
}

// Queues a soft check: Resolve turns its failure into a warning, and no id is handed out.
void SceneBuilder::CheckObject(std::string_view path, std::function<std::string(const RefTarget&)> check) {
    checks_.push_back(
        {currentObject_, currentFile_, currentKind_, currentField_, std::string(path), std::move(check)});
}

// A picture or animation problem is reported through Fail, while a sound problem in LoadClip is
// only a warning.
std::shared_ptr<Picture> SceneBuilder::LoadPicture(std::string_view path) {
    const auto& p = desc_.assets->GetPicture(path);
    if (!p.problem.empty()) Fail(p.problem);
    return p.value;
}

std::shared_ptr<AudioClip> SceneBuilder::LoadClip(std::string_view path) {
    const auto& c = desc_.assets->GetClip(path);
    if (c.refused)
        Fail(c.problem);
    else if (!c.problem.empty())
        Warn(c.problem);
    return c.value;
}

std::shared_ptr<AnimationClip> SceneBuilder::LoadAnimation(std::string_view path) {
    const auto& a = desc_.assets->GetAnimation(path);
    if (!a.problem.empty()) Fail(a.problem);
    return a.value;
}

// Walks the path one name at a time. From "Room/Table", "../Lamp" goes up to Room and then to its
// child Lamp; "Hall/Door" starts at the roots whoever holds it. The result is an index into
// desc_.objects.
int SceneBuilder::FindObject(int holder, std::string_view path, std::string& why) const {
    auto childNamed = [this](int parent, std::string_view name) -> int {
        if (parent < 0) {
            auto it = rootByName_.find(name);
            return it == rootByName_.end() ? -1 : it->second;
        }
        for (int c : desc_.objects[static_cast<size_t>(parent)].children)
            if (desc_.objects[static_cast<size_t>(c)].name == name) return c;
        return -1;
    };
    // Only a whole "." or ".." segment at the start makes a path relative, so an object name that
    // merely begins with dots is still looked up among the roots.
    const bool relative = path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
    int cur = relative ? holder : -1;
    bool atScene = !relative;  // at the level of the roots, above every object
    std::string_view rest = path;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view seg = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (slash != std::string_view::npos && rest.empty()) break;  // a trailing slash
        if (seg == ".") continue;
        if (seg == "..") {
            if (atScene) {
                why = "path '" + std::string(path) + "' goes above the scene";
                return -1;
            }
            // The parent of a root is -1, which means the scene level: from the root "Room",
            // "../Hall" finds the root Hall, and one more ".." would be an error.
            cur = desc_.objects[static_cast<size_t>(cur)].parent;
            atScene = cur < 0;
            continue;
        }
        if (seg.empty()) {
            why = "path '" + std::string(path) + "' has an empty name in it";
            return -1;
        }
        cur = childNamed(atScene ? -1 : cur, seg);
        atScene = false;
        if (cur < 0) {
            why = "no object at path '" + std::string(path) + "'";
            return -1;
        }
    }
    // Reached by ".." from a root, for example: the walk ended above the objects, so there is no
    // index to return.
    if (atScene) {
        why = "path '" + std::string(path) + "' names the scene, not an object";
        return -1;
    }
    return cur;
}

// References come first and the first bad one ends the call, leaving resolved_ false so that
// Commit does nothing. Soft checks then all run, each adding its own warning.
bool SceneBuilder::Resolve() {
    if (!error_.empty()) return false;
    for (RefRecord& r : refs_) {
        std::string why;
        r.target = FindObject(r.holder, r.path, why);
        if (r.target < 0) {
            error_ = Location(r.file, r.holder, r.kind, r.field, why);
            return false;
        }
        RefTarget t{desc_.objects[static_cast<size_t>(r.target)].path,
                    &madeRaw_[static_cast<size_t>(r.target)]};
        Component* bind = nullptr;
        std::string bad;
        try {
            bad = r.check ? r.check(t, bind) : std::string();
        } catch (const std::exception& e) {
            bad = std::string("its check threw: ") + e.what();
        }
        if (!bad.empty()) {
            error_ = Location(r.file, r.holder, r.kind, r.field, bad);
            return false;
        }
        // Kept as a pointer because Commit asks for the component's id only after it sits on its
        // node.
        r.bindTo = bind;
    }
    for (CheckRecord& c : checks_) {
        std::string why;
        const int target = FindObject(c.holder, c.path, why);
        if (target < 0) {
            warnings_.push_back(Location(c.file, c.holder, c.kind, c.field, why));
            continue;
        }
        RefTarget t{desc_.objects[static_cast<size_t>(target)].path, &madeRaw_[static_cast<size_t>(target)]};
        if (std::string bad = c.check(t); !bad.empty())
            warnings_.push_back(Location(c.file, c.holder, c.kind, c.field, bad));
    }
    resolved_ = true;
    return true;
}

// Does nothing unless Resolve succeeded. Clearing resolved_ at once makes a second call harmless,
// since the components can be handed over only once.
void SceneBuilder::Commit(World& world) {
    if (!resolved_ || !error_.empty()) return;
    resolved_ = false;
    world.DestroySceneNow();
    world.SuspendWaking();
    std::vector<Node*> nodes(desc_.objects.size(), nullptr);
    // Parents precede their children in desc_.objects, so nodes[o.parent] is already filled when a
    // child is made.
    for (size_t i = 0; i < desc_.objects.size(); ++i) {
        const ObjectDesc& o = desc_.objects[i];
        Node* n = world.CreateNode(o.name, o.parent >= 0 ? nodes[static_cast<size_t>(o.parent)] : nullptr);
        nodes[i] = n;
        if (o.tag != "Untagged") n->SetTag(o.tag);
        n->SetLayer(layers_[i]);
        n->SetLocalPosition(o.position);
        if (o.rotation != Vec3{}) n->SetLocalEuler(o.rotation);
        if (o.scale != Vec3::One()) n->SetLocalScale(o.scale);
        n->SetActive(o.active);  // before the components, so an inactive object queues nothing to wake
        for (auto& c : made_[i]) n->AddComponent(std::move(c));
        if (o.parent < 0) roots_.push_back(n);
    }
    // Needs its own pass after all nodes exist, because a reference may point to an object later
    // in the scene. It maps each placeholder to the component's id if Resolve chose one, else to
    // the node's.
    RemapTable table;
    table.reserve(refs_.size());
    for (size_t r = 0; r < refs_.size(); ++r) {
        const RefRecord& ref = refs_[r];
        const ObjectId real = ref.bindTo ? ref.bindTo->Id() : nodes[static_cast<size_t>(ref.target)]->Id();
        table[PackId(ObjectId{static_cast<uint32_t>(r), kPlaceholderGeneration})] = real;
    }
    const ComponentRegistry& reg = ComponentRegistry::Instance();
    if (!table.empty())
        for (auto& list : madeRaw_)
            for (Component* c : list) reg.RemapReferences(*c, table);
    // Only roots can be kept, so the flag on a child has no effect here. This and the remapping
    // happen before waking resumes, so that no component wakes with placeholder ids.
    for (size_t i = 0; i < desc_.objects.size(); ++i)
        if (desc_.objects[i].keepAcrossLoads && desc_.objects[i].parent < 0) world.KeepAcrossLoads(nodes[i]);
    made_.clear();
    world.ResumeWaking();
}

}  // namespace rt
