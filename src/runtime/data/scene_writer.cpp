/*
 * Walks a node tree recursively and turns each node into a JSON object, leaving out values that
 * match their defaults. Both public entry points create a Writer for the one call; it carries the
 * warning list, the text saying which component is being encoded, and a cache of default field
 * values per kind. Field codecs receive the Writer as their EncodeContext, which gives them its
 * reference, asset path and warning methods while a value is being encoded.
 */
#include "runtime/data/scene_writer.hpp"

#include <map>

#include "runtime/audio/audio_clip.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/scene/layers.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {
namespace {

// Gives the part of the path below the root, or "" when the root is empty or the path lies
// elsewhere. The slash is added before comparing so that root "data/art" turns "data/art/a.png"
// into "a.png" but does not match "data/artwork/a.png".
std::string StripRoot(const std::string& path, const std::string& root) {
    if (root.empty()) return {};
    const std::string prefix = root.back() == '/' ? root : root + "/";
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : std::string();
}

class Writer : public EncodeContext {
  public:
    explicit Writer(std::vector<std::string>* warnings) : warnings_(warnings) {}

    // An invalid id is an ordinary unset reference and gives null silently; a valid id that leads
    // to no node of the scene gives null with a warning. A component is written as the path of its
    // node, so the result does not tell which component was meant.
    Json PathOf(ObjectId id) override {
        if (!id.Valid()) return nullptr;
        rt::Object* o = rt::Object::Find(id);
        const Node* n = dynamic_cast<Node*>(o);
        if (!n)
            if (auto* c = dynamic_cast<Component*>(o); c && c->HasNode()) n = &c->GetNode();
        if (!n || n->IsBeingDestroyed() || n->GetWorld().IsPersistent(n)) {
            Warn("a reference to an object outside the scene is written as unset");
            return nullptr;
        }
        return n->Path();
    }
    std::string AssetPath(const std::string& loaded) override {
        // StripRoot answers "" for no match, so the picture root is tried first, then the clip
        // root; a path under neither is returned unchanged.
        for (const std::string& root : {PictureCache::Root(), AudioClipCache::Root()})
            if (std::string p = StripRoot(loaded, root); !p.empty()) return p;
        return loaded;
    }
    void Warn(const std::string& what) {
        if (warnings_) warnings_->push_back(where_ + ": " + what);
    }
    void SetWhere(std::string w) { where_ = std::move(w); }

    // Reference fields bypass the codecs: their ids are read and written as paths. A list keeps a
    // null for each unset entry, so positions do not shift, and a single reference with no id
    // becomes null. A missing codec also gives null, which equals the null stored in the defaults,
    // so WriteNode drops the field.
    Json EncodeField(const FieldInfo& f, Component& c) {
        void* p = f.address(c);
        if (f.ref) {
            std::vector<ObjectId> ids = f.ref->read(p);
            if (!f.ref->list) return PathOf(ids.empty() ? ObjectId{} : ids.front());
            Json a = Json::array();
            for (ObjectId id : ids) a.push_back(PathOf(id));
            return a;
        }
        const Codecs::Entry* codec = Codecs::Find(f.type);
        if (!codec) {
            Warn("field '" + f.name + "' has no scene codec and is left out");
            return Json();
        }
        return codec->encode(p, *this);
    }

    // The fields of a fresh component of each kind, to leave out values that are the default.
    const Json& Defaults(const KindInfo& kind) {
        // Built once per kind and Writer, with the same EncodeField as the real values so that the
        // two compare like for like. A kind without a create function gets an empty object, and
        // then every field is written. The returned reference stays good because std::map does not
        // move its elements on insertion.
        auto it = defaults_.find(&kind);
        if (it != defaults_.end()) return it->second;
        Json d = Json::object();
        if (kind.create) {
            std::unique_ptr<Component> fresh = kind.create();
            for (const FieldInfo* f : ComponentRegistry::Instance().AllFields(kind))
                d[f->name] = EncodeField(*f, *fresh);
        }
        return defaults_.emplace(&kind, std::move(d)).first->second;
    }

    Json WriteNode(const Node& n) {
        Json o = Json::object();
        o["name"] = n.Name();
        if (n.Tag() != "Untagged") o["tag"] = n.Tag();
        if (n.Layer() != 0) o["layer"] = Layers::Name(n.Layer());
        if (!n.ActiveSelf()) o["active"] = false;
        EncodeContext& self = *this;
        const Vec3 pos = n.LocalPosition(), scale = n.LocalScale();
        const Quat q = n.LocalRotation();
        if (pos != Vec3{}) o["position"] = Codecs::Find(typeid(Vec3))->encode(&pos, self);
        // The tolerance keeps tiny rounding residue in an unrotated node from adding a key.
        if (!NearlyEqual(q, Quat::Identity(), 1e-7f))
            o["rotation"] = Codecs::Find(typeid(Quat))->encode(&q, self);
        if (scale != Vec3::One()) o["scale"] = Codecs::Find(typeid(Vec3))->encode(&scale, self);
        Json comps = Json::array();
        const ComponentRegistry& reg = ComponentRegistry::Instance();
        for (size_t i = 0; i < n.ComponentCount(); ++i) {
            Component* c = n.ComponentAt(i);
            if (!c || c->IsBeingDestroyed()) continue;
            const KindInfo* kind = reg.KindOf(*c);
            // Set before the kind check and before Defaults, since both can lead to warnings that
            // carry this text.
            SetWhere("object '" + n.Path() + "', component " + c->KindName());
            if (!kind) {
                Warn("its kind is not registered; it is left out");
                continue;
            }
            Json entry = Json::object();
            entry["kind"] = kind->name;
            if (!c->Enabled()) entry["enabled"] = false;
            const Json& defaults = Defaults(*kind);
            Json fields = Json::object();
            for (const FieldInfo* f : reg.AllFields(*kind)) {
                Json v = EncodeField(*f, *c);
                // A field with no stored default is always written. References take part too: one
                // that is unset here and in a fresh component is null on both sides and is left
                // out.
                auto d = defaults.find(f->name);
                if (d != defaults.end() && *d == v) continue;
                fields[f->name] = std::move(v);
            }
            // The entry is added even without fields, because the component's presence is itself
            // information.
            if (!fields.empty()) entry["fields"] = std::move(fields);
            comps.push_back(std::move(entry));
        }
        if (!comps.empty()) o["components"] = std::move(comps);
        if (n.ChildCount() > 0) {
            Json kids = Json::array();
            for (size_t i = 0; i < n.ChildCount(); ++i)
                if (const Node* ch = n.Child(i); ch && !ch->IsBeingDestroyed())
                    kids.push_back(WriteNode(*ch));
            o["children"] = std::move(kids);
        }
        return o;
    }

  private:
    // Not owned, and may be null, in which case Warn drops its text.
    std::vector<std::string>* warnings_;
    std::string where_;
    std::map<const KindInfo*, Json> defaults_;
};

}  // namespace

Json SceneWriter::Write(const World& world, const std::string& sceneName,
                        std::vector<std::string>* warnings) {
    Writer w(warnings);
    Json scene = Json::object();
    scene["name"] = sceneName;
    Json objects = Json::array();
    for (const auto& root : world.SceneRoots())
        if (!root->IsBeingDestroyed()) objects.push_back(w.WriteNode(*root));
    scene["objects"] = std::move(objects);
    return scene;
}

// References from this subtree to nodes elsewhere in the scene are still written as their paths.
Json SceneWriter::WriteObject(const Node& node, std::vector<std::string>* warnings) {
    Writer w(warnings);
    return w.WriteNode(node);
}

}  // namespace rt
