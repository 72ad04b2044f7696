#pragma once
// Codecs: how scene data turns a JSON value into a field value and back, chosen by the field's C++
// type (FieldInfo::type). One table for the whole game: the runtime registers its value types (numbers,
// strings, vectors, colours, rotations, layer masks, pictures, sounds, animation clips, UI calls, its
// enums), and game code adds its own enums and structs next to the component that uses them:
//
//   rt::Codecs::RegisterEnum<Mood>("Mood", {{"Happy", Mood::Happy}, {"Sad", Mood::Sad}});
//
// Registering T also registers std::vector<T> (a JSON array). Handle fields need no codec: the scene
// builder binds them by object path through FieldInfo::ref.
//
// Decoders run on the main thread while a scene is built and report problems through their
// DecodeContext (one message, the builder adds where). Preloaders run on the loader thread before that
// and only load assets (pictures, sounds, clip files) through thread-safe caches.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/scene/component.hpp"
#include "runtime/scene/object.hpp"

namespace rt {

using Json = nlohmann::json;

class Picture;
class AudioClip;
struct AnimationClip;

/// The object a reference path names, handed to the check that binds the reference.
struct RefTarget {
    std::string path;                                     // its scene path ("Room/Table")
    const std::vector<Component*>* components = nullptr;  // its components, made but not yet in the scene
};
/// Checks a reference's target: returns "" when it fits (setting `bindTo` to bind a component, leaving it
/// null to bind the object itself) or a message saying why not.
using RefCheck = std::function<std::string(const RefTarget& target, Component*& bindTo)>;

class DecodeContext {
  public:
    virtual ~DecodeContext() = default;
    /// Records why the value is wrong (the first reason wins) and returns false.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    const std::string& Error() const { return error_; }
    /// Puts `prefix` before the recorded reason ("item 2: "); returns false, like Fail.
    bool PrefixError(const std::string& prefix) {
        error_ = prefix + error_;
        return false;
    }
    void ClearError() { error_.clear(); }

    /// A warning about this value; the scene still loads.
    virtual void Warn(std::string message) = 0;
    /// A reference by object path ("Room/Table" from the scene root, "./Child", "../Sibling" from the
    /// object being decoded, "." for itself). Returns the id the field holds until the scene is built;
    /// `check` runs once every object exists, and a dangling path or a failed check is a load error.
    virtual ObjectId Reference(std::string_view path, RefCheck check) = 0;
    /// A softer check on the object a path names, run once every object exists: a path that names
    /// nothing, or a non-empty answer from `check`, is a warning and the scene still loads.
    virtual void CheckObject(std::string_view path, std::function<std::string(const RefTarget&)> check) = 0;
    /// The kind of the component whose field is being decoded.
    virtual const std::string& KindName() const = 0;
    /// Assets by path relative to the asset folder; null after a Fail (missing or broken file).
    virtual std::shared_ptr<Picture> LoadPicture(std::string_view path) = 0;
    virtual std::shared_ptr<AudioClip> LoadClip(std::string_view path) = 0;
    virtual std::shared_ptr<AnimationClip> LoadAnimation(std::string_view path) = 0;

  private:
    std::string error_;
};

class PreloadContext {
  public:
    virtual ~PreloadContext() = default;
    virtual void Picture(std::string_view path) = 0;
    virtual void Clip(std::string_view path) = 0;
    virtual void Animation(std::string_view path) = 0;
};

class EncodeContext {
  public:
    virtual ~EncodeContext() = default;
    /// How scene data names the object with this id (a node, or a component's node); null when it is
    /// not part of the scene being written.
    virtual Json PathOf(ObjectId id) = 0;
    /// An asset's loaded path as scene data writes it (relative to the asset folder).
    virtual std::string AssetPath(const std::string& loadedPath) = 0;
};

class Codecs {
  public:
    template <class T>
    using Decoder = std::function<bool(const Json&, T&, DecodeContext&)>;
    template <class T>
    using Encoder = std::function<Json(const T&, EncodeContext&)>;
    using Preloader = std::function<void(const Json&, PreloadContext&)>;

    struct Entry {
        std::string typeName;  // for messages: "number", "Vec3", "list of picture"
        std::function<bool(const Json&, void*, DecodeContext&)> decode;
        std::function<Json(const void*, EncodeContext&)> encode;
        Preloader preload;  // optional
    };

    /// Registers T and std::vector<T>; a later registration of the same type replaces the earlier.
    template <class T>
    static void Register(std::string typeName, Decoder<T> decode, Encoder<T> encode, Preloader preload = {}) {
        Entry one;
        one.typeName = typeName;
        one.decode = [decode](const Json& j, void* out, DecodeContext& c) {
            return decode(j, *static_cast<T*>(out), c);
        };
        one.encode = [encode](const void* in, EncodeContext& c) {
            return encode(*static_cast<const T*>(in), c);
        };
        one.preload = preload;
        Add(typeid(T), std::move(one));

        Entry list;
        list.typeName = "list of " + typeName;
        list.decode = [decode](const Json& j, void* out, DecodeContext& c) {
            if (!j.is_array()) return c.Fail("expected a list, got " + Codecs::Describe(j));
            auto& v = *static_cast<std::vector<T>*>(out);
            v.clear();
            v.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                T item{};
                if (!decode(j[i], item, c)) return c.PrefixError("item " + std::to_string(i) + ": ");
                v.push_back(std::move(item));
            }
            return true;
        };
        list.encode = [encode](const void* in, EncodeContext& c) {
            Json a = Json::array();
            for (const auto& item : *static_cast<const std::vector<T>*>(in)) a.push_back(encode(item, c));
            return a;
        };
        if (preload)
            list.preload = [preload](const Json& j, PreloadContext& c) {
                if (j.is_array())
                    for (const Json& item : j) preload(item, c);
            };
        Add(typeid(std::vector<T>), std::move(list));
    }

    /// An enum as one of its names.
    template <class E>
    static void RegisterEnum(std::string typeName, std::vector<std::pair<std::string, E>> values) {
        auto table = std::make_shared<const std::vector<std::pair<std::string, E>>>(std::move(values));
        Register<E>(
            typeName,
            [table, typeName](const Json& j, E& out, DecodeContext& c) {
                if (!j.is_string())
                    return c.Fail("expected a " + typeName + " name, got " + Codecs::Describe(j));
                for (const auto& [name, value] : *table)
                    if (name == j.get_ref<const std::string&>()) {
                        out = value;
                        return true;
                    }
                std::string names;
                for (const auto& [name, value] : *table) names += (names.empty() ? "" : ", ") + name;
                return c.Fail("'" + j.get<std::string>() + "' is not a " + typeName + " (one of " + names +
                              ")");
            },
            [table](const E& v, EncodeContext&) {
                for (const auto& [name, value] : *table)
                    if (value == v) return Json(name);
                return Json(static_cast<long long>(v));
            });
    }

    /// The codec of a C++ type, or null when none is registered. Thread-safe.
    static const Entry* Find(std::type_index type);
    /// "a string", "a number", "a list", ... for messages.
    static std::string Describe(const Json& value);

    /// Floats written back as the shortest decimal that reads as the same float (0.3f -> 0.3).
    static Json EncodeFloat(float f);

  private:
    static void Add(std::type_index type, Entry entry);
};

}  // namespace rt
