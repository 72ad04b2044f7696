#include "runtime/data/runtime_codecs.hpp"

#include <cmath>

#include "runtime/anim/animation_clip.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/data/scene_assets.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/scene/registry.hpp"

#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_call.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_text.hpp"

namespace rt {
namespace {

// Refuses a misspelt key instead of passing over it, and names the first one met. Callers test
// that j is an object beforehand, because key() is valid on object iterators alone.
bool OnlyKeys(const Json& j, std::initializer_list<const char*> keys, const char* what, DecodeContext& c) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) return c.Fail(std::string(what) + " has no key '" + it.key() + "'");
    }
    return true;
}

// Decodes through the codec registered for T. The entry takes an untyped pointer, so the lookup by
// typeid is what keeps &out and the codec's type in step. A type with no codec gives false and no
// message from here, so use it with registered types.
template <class T>
bool DecodeAs(const Json& j, T& out, DecodeContext& c) {
    const Codecs::Entry* e = Codecs::Find(typeid(T));
    return e && e->decode(j, &out, c);
}
// The writing half of DecodeAs; a type with no codec comes out as null.
template <class T>
Json EncodeAs(const T& v, EncodeContext& c) {
    const Codecs::Entry* e = Codecs::Find(typeid(T));
    return e ? e->encode(&v, c) : Json();
}

// The kind named `kind`, or one derived from it.
bool IsKind(const KindInfo* k, std::string_view kind) {
    // Walks from the kind itself up its chain of bases to the null end, so a null k gives false.
    for (; k; k = k->base)
        if (k->name == kind) return true;
    return false;
}

// These two properties need a matching field on a component of the animated object, so their
// tracks get a stricter check than the rest.
bool IsSpriteTrack(TrackProperty p) {
    return p == TrackProperty::SpritePicture || p == TrackProperty::SpriteColor;
}

// Soft checks of a clip against the object that plays it: event methods and animated sprites.
void CheckClipAgainstOwner(const std::shared_ptr<AnimationClip>& clip, DecodeContext& c) {
    // A null clip and clips held by other kinds get no checks. The names are compared exactly,
    // without the walk up the bases that IsKind does.
    if (!clip || (c.KindName() != "Animator" && c.KindName() != "ClipPlayer")) return;
    // The callback holds the clip by shared pointer, so the clip stays alive however late the
    // check runs.
    if (!clip->events.empty())
        c.CheckObject(".", [clip](const RefTarget& t) -> std::string {
            const ComponentRegistry& reg = ComponentRegistry::Instance();
            // One answering component is enough for an event. The first event that nobody answers
            // ends the check, so a clip with several such events reports one at a time.
            for (const AnimationEvent& ev : clip->events) {
                bool answered = false;
                for (Component* comp : *t.components)
                    if (const KindInfo* k = reg.KindOf(*comp); k && reg.FindMethod(*k, ev.method))
                        answered = true;
                if (!answered)
                    return "clip '" + clip->name + "' has an event calling '" + ev.method +
                           "', which no component of '" + t.path + "' has";
            }
            return {};
        });
    for (const AnimationTrack& tr : clip->tracks) {
        // Track paths are relative to the object that plays the clip: an empty path becomes "."
        // and "Leaf" becomes "./Leaf".
        const std::string path = tr.path.empty() ? "." : "./" + tr.path;
        if (!IsSpriteTrack(tr.property)) {
            // This callback has no objection of its own, so the outcome is whatever CheckObject
            // itself finds out about the path.
            c.CheckObject(path, [](const RefTarget&) { return std::string(); });
            continue;
        }
        // Copied out of the track so that the callback carries its own value and does not refer
        // back to the loop variable.
        const TrackProperty prop = tr.property;
        c.CheckObject(path, [clip, prop](const RefTarget& t) -> std::string {
            const ComponentRegistry& reg = ComponentRegistry::Instance();
            const char* field = prop == TrackProperty::SpriteColor ? "color" : "picture";
            for (Component* comp : *t.components) {
                const KindInfo* k = reg.KindOf(*comp);
                const FieldInfo* f = k ? reg.FindField(*k, field) : nullptr;
                // The field has to match in type as well as in name: a component whose "color" is
                // not a Color does not count as a sprite. The first component that fits settles
                // the check.
                if (f && (prop == TrackProperty::SpriteColor ? f->type == typeid(Color)
                                                             : f->type == typeid(std::shared_ptr<Picture>)))
                    return {};
            }
            return "clip '" + clip->name + "' animates the " + TrackPropertyName(prop) + " of '" + t.path +
                   "', which has no sprite";
        });
    }
}

// Reads one [time, value] pair, with the track's property deciding how the value is read. For
// LocalEuler, [0.5, [0, 80, 0]] gives time 0.5 and a Vec3 of 0, 80, 0. Messages say nothing of the
// place, since DecodeAnimationClip puts the track and key numbers in front.
bool DecodeKey(const Json& j, TrackProperty prop, Keyframe& key, DecodeContext& c) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number())
        return c.Fail("expected a key [time, value], got " + Codecs::Describe(j));
    // The range is tested as a double, before the cast, because a time such as 1e300 does not fit
    // in a float. Negative times down to -1e9 pass this test.
    double t = j[0].get<double>();
    if (!std::isfinite(t) || std::fabs(t) > 1e9)
        return c.Fail("key time " + j[0].dump() + " is out of range");
    key.time = static_cast<float>(t);
    const Json& v = j[1];
    switch (prop) {
        case TrackProperty::LocalPosition:
        case TrackProperty::LocalEuler:
        case TrackProperty::LocalScale: {
            Vec3 x;
            if (!DecodeAs(v, x, c)) return false;
            key.value = x;
            return true;
        }
        case TrackProperty::LocalRotation: {
            Quat q;
            if (!DecodeAs(v, q, c)) return false;
            key.value = q;
            return true;
        }
        case TrackProperty::SpriteColor: {
            Color col;
            if (!DecodeAs(v, col, c)) return false;
            key.value = col;
            return true;
        }
        case TrackProperty::SpritePicture: {
            if (!v.is_string()) return c.Fail("expected a picture path, got " + Codecs::Describe(v));
            // A null picture fails the key with no message from here, so the context has to have
            // set one. ClipFileContext::LoadPicture does so by calling Fail with the picture's
            // problem.
            auto p = c.LoadPicture(v.get<std::string>());
            if (!p) return false;
            key.value = p;
            return true;
        }
        case TrackProperty::Active: {
            if (!v.is_boolean()) return c.Fail("expected true or false, got " + Codecs::Describe(v));
            key.value = v.get<bool>();
            return true;
        }
    }
    // Each case above returns, so this is reached just for a value that is none of the listed
    // properties.
    return c.Fail("unknown property");
}

Json EncodeKey(const Keyframe& k, EncodeContext& c) {
    Json v;
    if (auto* x = std::get_if<Vec3>(&k.value))
        v = EncodeAs(*x, c);
    else if (auto* q = std::get_if<Quat>(&k.value))
        v = EncodeAs(*q, c);
    else if (auto* col = std::get_if<Color>(&k.value))
        v = EncodeAs(*col, c);
    else if (auto* p = std::get_if<std::shared_ptr<Picture>>(&k.value))
        v = *p ? Json(c.AssetPath((*p)->Path())) : Json();
    else if (auto* b = std::get_if<bool>(&k.value))
        v = *b;
    return Json::array({Codecs::EncodeFloat(k.time), v});
}

bool DecodeUiCall(const Json& j, UiCall& call, DecodeContext& c) {
    if (!j.is_object())
        return c.Fail("expected a call {\"target\", \"kind\", \"method\", \"arg\"}, got " +
                      Codecs::Describe(j));
    if (!OnlyKeys(j, {"target", "kind", "method", "arg"}, "a call", c)) return false;
    if (!j.contains("target") || !j["target"].is_string() ||
        j["target"].get_ref<const std::string&>().empty())
        return c.Fail("a call needs a \"target\" object path");
    if (!j.contains("method") || !j["method"].is_string() ||
        j["method"].get_ref<const std::string&>().empty())
        return c.Fail("a call needs a \"method\" name");
    if (j.contains("kind") && !j["kind"].is_string())
        return c.Fail("a call's \"kind\" must be a component kind name");
    call.kind = j.value("kind", std::string());
    call.method = j["method"].get<std::string>();
    if (j.contains("arg") && !DecodeMethodArg(j["arg"], call.arg, c)) return false;
    if (!call.kind.empty() && !ComponentRegistry::Instance().Find(call.kind))
        return c.Fail("a call names the unknown component kind '" + call.kind + "'");
    const std::string kind = call.kind, method = call.method;
    const MethodArg arg = call.arg;
    ObjectId id = c.Reference(
        j["target"].get<std::string>(), [kind, method, arg](const RefTarget& t, Component*&) -> std::string {
            const ComponentRegistry& reg = ComponentRegistry::Instance();
            const MethodInfo* found = nullptr;
            bool kindThere = false;
            for (Component* comp : *t.components) {
                const KindInfo* k = reg.KindOf(*comp);
                if (!k || (!kind.empty() && !IsKind(k, kind))) continue;
                kindThere = true;
                if ((found = reg.FindMethod(*k, method))) break;
                if (!kind.empty()) break;  // the first of that kind is the one called
            }
            if (!kind.empty() && !kindThere) return "'" + t.path + "' has no " + kind;
            if (!found)
                return kind.empty() ? "no component of '" + t.path + "' has a method '" + method + "'"
                                    : kind + " has no method '" + method + "'";
            std::string bad = CheckMethodArg(*found, arg);
            return bad.empty() ? bad : kind + (kind.empty() ? "" : ".") + method + ": " + bad;
        });
    call.target.SetId(id);
    return true;
}

Json EncodeUiCall(const UiCall& call, EncodeContext& c) {
    Json j = Json::object();
    j["target"] = c.PathOf(call.target.Id());
    if (!call.kind.empty()) j["kind"] = call.kind;
    j["method"] = call.method;
    if (!std::holds_alternative<std::monostate>(call.arg)) j["arg"] = EncodeMethodArg(call.arg);
    return j;
}

}  // namespace

// The JSON form alone picks the type, without knowing the method: 2 becomes an int and 2.0 a
// float. The integer test has to come before is_number, which is true for integers as well and
// would turn them all into floats.
bool DecodeMethodArg(const Json& j, MethodArg& arg, DecodeContext& c) {
    if (j.is_null())
        arg = std::monostate{};
    else if (j.is_boolean())
        arg = j.get<bool>();
    else if (j.is_number_integer()) {
        // Compared as a double, which holds each 32-bit integer exactly. Reading int64_t first
        // would let a huge unsigned number wrap: 18446744073709551615 would turn into -1 and pass
        // the test.
        const double d = j.get<double>();
        if (d < -2147483648.0 || d > 2147483647.0) return c.Fail("argument " + j.dump() + " is out of range");
        arg = static_cast<int>(j.get<int64_t>());
    } else if (j.is_number()) {
        const double d = j.get<double>();
        // The limit lies just under the largest float, about 3.4028e38, so the cast below cannot
        // overflow.
        if (!std::isfinite(d) || std::fabs(d) > 3.4e38)
            return c.Fail("argument " + j.dump() + " is out of range");
        arg = static_cast<float>(d);
    } else if (j.is_string())
        arg = j.get<std::string>();
    else
        return c.Fail("an argument is true/false, a number or a string, not " + Codecs::Describe(j));
    return true;
}

// The empty argument matches none of the tests and falls through to null, which DecodeMethodArg
// reads back as empty.
Json EncodeMethodArg(const MethodArg& arg) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i;
    if (auto* f = std::get_if<float>(&arg)) return Codecs::EncodeFloat(*f);
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return nullptr;
}

std::string CheckMethodArg(const MethodInfo& m, const MethodArg& arg) {
    const bool none = std::holds_alternative<std::monostate>(arg);
    switch (m.arg) {
        case ArgKind::None:
            return none ? "" : "takes no argument";
        case ArgKind::Bool:
            return none || std::holds_alternative<bool>(arg) ? "" : "takes true or false";
        case ArgKind::Int:
            return none || std::holds_alternative<int>(arg) ? "" : "takes a whole number";
        case ArgKind::Float:
            return none || std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg)
                       ? ""
                       : "takes a number";
        case ArgKind::String:
            return none || std::holds_alternative<std::string>(arg) ? "" : "takes a string";
    }
    return {};
}

// Reads inline clips and clip files alike. The first problem stops it, with a message that leads
// to the spot, such as "track 0: key 1: expected a key [time, value]", where both numbers count
// from 0. After a failure the clip may be partly filled, so callers throw it away.
bool DecodeAnimationClip(const Json& j, AnimationClip& clip, DecodeContext& c) {
    if (!j.is_object())
        return c.Fail("expected an animation clip (an object or a clip file path), got " +
                      Codecs::Describe(j));
    if (!OnlyKeys(j, {"name", "length", "loop", "tracks", "events"}, "a clip", c)) return false;
    // Starts from the defaults, so a key absent from the JSON does not leave a value from an
    // earlier use of the clip.
    clip = AnimationClip{};
    // Lookups here follow a contains test, because operator[] on a const Json must not be given a
    // missing key. Keep that order when adding a field.
    if (j.contains("name")) {
        if (!j["name"].is_string()) return c.Fail("a clip's \"name\" must be a string");
        clip.name = j["name"].get<std::string>();
    }
    if (j.contains("length") && !DecodeAs(j["length"], clip.length, c)) return c.PrefixError("\"length\": ");
    if (j.contains("loop") && !DecodeAs(j["loop"], clip.loop, c)) return c.PrefixError("\"loop\": ");
    if (j.contains("tracks")) {
        const Json& tracks = j["tracks"];
        if (!tracks.is_array()) return c.Fail("a clip's \"tracks\" must be a list");
        for (size_t i = 0; i < tracks.size(); ++i) {
            const Json& t = tracks[i];
            const std::string where = "track " + std::to_string(i) + ": ";
            if (!t.is_object()) return c.Fail(where + "expected an object, got " + Codecs::Describe(t));
            // Helpers such as OnlyKeys do not know which track they work on, so their message gets
            // the place put in front afterwards; the direct Fail calls in this loop include it
            // themselves.
            if (!OnlyKeys(t, {"path", "property", "keys"}, "a track", c)) return c.PrefixError(where);
            AnimationTrack tr;
            if (t.contains("path")) {
                if (!t["path"].is_string()) return c.Fail(where + "\"path\" must be a string");
                tr.path = t["path"].get<std::string>();
            }
            if (!t.contains("property") || !t["property"].is_string())
                return c.Fail(where + "needs a \"property\"");
            // The property has to be settled before the keys are read, since DecodeKey needs it to
            // know the form of the values. The order of the two in the JSON does not matter.
            auto prop = TrackPropertyFromName(t["property"].get_ref<const std::string&>());
            if (!prop) return c.Fail(where + "unknown property '" + t["property"].get<std::string>() + "'");
            tr.property = *prop;
            if (t.contains("keys")) {
                const Json& keys = t["keys"];
                if (!keys.is_array()) return c.Fail(where + "\"keys\" must be a list");
                for (size_t k = 0; k < keys.size(); ++k) {
                    Keyframe key;
                    if (!DecodeKey(keys[k], tr.property, key, c))
                        return c.PrefixError(where + "key " + std::to_string(k) + ": ");
                    tr.keys.push_back(std::move(key));
                }
            }
            clip.tracks.push_back(std::move(tr));
        }
    }
    if (j.contains("events")) {
        const Json& events = j["events"];
        if (!events.is_array()) return c.Fail("a clip's \"events\" must be a list");
        for (size_t i = 0; i < events.size(); ++i) {
            const Json& e = events[i];
            const std::string where = "event " + std::to_string(i) + ": ";
            if (!e.is_object()) return c.Fail(where + "expected an object, got " + Codecs::Describe(e));
            if (!OnlyKeys(e, {"time", "method", "arg"}, "an event", c)) return c.PrefixError(where);
            AnimationEvent ev;
            if (!e.contains("time")) return c.Fail(where + "needs a \"time\"");
            if (!DecodeAs(e["time"], ev.time, c)) return c.PrefixError(where);
            if (!e.contains("method") || !e["method"].is_string() ||
                e["method"].get_ref<const std::string&>().empty())
                return c.Fail(where + "needs a \"method\" name");
            ev.method = e["method"].get<std::string>();
            // No method is looked up here, so the argument is checked for its form alone and may
            // still not suit the method that receives it.
            if (e.contains("arg") && !DecodeMethodArg(e["arg"], ev.arg, c)) return c.PrefixError(where);
            clip.events.push_back(std::move(ev));
        }
    }
    // Has to come last, because Problem judges the finished clip. The loops above look at keys and
    // events one by one and do not compare them with each other.
    if (std::string problem = clip.Problem(); !problem.empty()) return c.Fail(problem);
    return true;
}

// Writes the form DecodeAnimationClip reads. Name and length are written in all cases, while a
// false loop, an empty track path and empty track or event lists are left out. A track without
// keys still gets an empty "keys" list.
Json EncodeAnimationClip(const AnimationClip& clip, EncodeContext& c) {
    Json j = Json::object();
    j["name"] = clip.name;
    j["length"] = Codecs::EncodeFloat(clip.length);
    if (clip.loop) j["loop"] = true;
    if (!clip.tracks.empty()) {
        Json tracks = Json::array();
        for (const AnimationTrack& tr : clip.tracks) {
            Json t = Json::object();
            if (!tr.path.empty()) t["path"] = tr.path;
            t["property"] = TrackPropertyName(tr.property);
            Json keys = Json::array();
            for (const Keyframe& k : tr.keys) keys.push_back(EncodeKey(k, c));
            t["keys"] = keys;
            tracks.push_back(t);
        }
        j["tracks"] = tracks;
    }
    if (!clip.events.empty()) {
        Json events = Json::array();
        for (const AnimationEvent& ev : clip.events) {
            Json e = Json::object();
            e["time"] = Codecs::EncodeFloat(ev.time);
            e["method"] = ev.method;
            if (!std::holds_alternative<std::monostate>(ev.arg)) e["arg"] = EncodeMethodArg(ev.arg);
            events.push_back(e);
        }
        j["events"] = events;
    }
    return j;
}

// Picks out asset paths without decoding, so badly formed parts are passed over in silence and
// left for the decoder to report. A string is a clip file's path and goes to the context as it is.
void PreloadAnimationClip(const Json& j, PreloadContext& c) {
    if (j.is_string()) {
        c.Animation(j.get<std::string>());
        return;
    }
    if (!j.is_object() || !j.contains("tracks") || !j["tracks"].is_array()) return;
    for (const Json& t : j["tracks"]) {
        // The default is a Json rather than a string, so a property of another type, such as a
        // number, simply compares unequal instead of throwing.
        if (!t.is_object() || t.value("property", Json()) != "SpritePicture" || !t.contains("keys") ||
            !t["keys"].is_array())
            continue;
        for (const Json& k : t["keys"])
            if (k.is_array() && k.size() == 2 && k[1].is_string()) c.Picture(k[1].get<std::string>());
    }
}

void RegisterRuntimeCodecs() {
    Codecs::Register<std::shared_ptr<Picture>>(
        "picture",
        [](const Json& j, std::shared_ptr<Picture>& out, DecodeContext& c) {
            if (j.is_null()) {
                out = nullptr;
                return true;
            }
            if (!j.is_string()) return c.Fail("expected a picture path, got " + Codecs::Describe(j));
            out = c.LoadPicture(j.get<std::string>());
            return out != nullptr;
        },
        [](const std::shared_ptr<Picture>& p, EncodeContext& c) {
            return p ? Json(c.AssetPath(p->Path())) : Json();
        },
        [](const Json& j, PreloadContext& c) {
            if (j.is_string()) c.Picture(j.get<std::string>());
        });

    Codecs::Register<std::shared_ptr<AudioClip>>(
        "sound",
        [](const Json& j, std::shared_ptr<AudioClip>& out, DecodeContext& c) {
            if (j.is_null()) {
                out = nullptr;
                return true;
            }
            if (!j.is_string()) return c.Fail("expected a sound path, got " + Codecs::Describe(j));
            out = c.LoadClip(j.get<std::string>());
            return out != nullptr;
        },
        [](const std::shared_ptr<AudioClip>& a, EncodeContext& c) {
            return a ? Json(c.AssetPath(a->Path())) : Json();
        },
        [](const Json& j, PreloadContext& c) {
            if (j.is_string()) c.Clip(j.get<std::string>());
        });

    Codecs::Register<std::shared_ptr<AnimationClip>>(
        "animation clip",
        [](const Json& j, std::shared_ptr<AnimationClip>& out, DecodeContext& c) {
            if (j.is_null()) {
                out = nullptr;
                return true;
            }
            if (j.is_string()) {
                out = c.LoadAnimation(j.get<std::string>());
            } else {
                auto clip = std::make_shared<AnimationClip>();
                if (!DecodeAnimationClip(j, *clip, c)) return false;
                out = std::move(clip);
            }
            CheckClipAgainstOwner(out, c);
            return out != nullptr;
        },
        [](const std::shared_ptr<AnimationClip>& clip, EncodeContext& c) {
            if (!clip) return Json();
            if (std::string file = SceneAssets::AnimationFilePath(clip.get()); !file.empty())
                return Json(file);
            return EncodeAnimationClip(*clip, c);
        },
        PreloadAnimationClip);

    Codecs::Register<MethodArg>("argument", DecodeMethodArg,
                                [](const MethodArg& a, EncodeContext&) { return EncodeMethodArg(a); });

    Codecs::Register<UiCall>("call", DecodeUiCall, EncodeUiCall);
    Codecs::RegisterEnum<ButtonTransition>("button transition",
                                           {{"None", ButtonTransition::None},
                                            {"ColorTint", ButtonTransition::ColorTint},
                                            {"SpriteSwap", ButtonTransition::SpriteSwap}});
    Codecs::RegisterEnum<ImageType>(
        "image type",
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    Codecs::RegisterEnum<FillMethod>("fill method", {{"Horizontal", FillMethod::Horizontal},
                                                     {"Vertical", FillMethod::Vertical},
                                                     {"Radial360", FillMethod::Radial360}});
    Codecs::RegisterEnum<TextAnchor>("text anchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                     {"UpperCenter", TextAnchor::UpperCenter},
                                                     {"UpperRight", TextAnchor::UpperRight},
                                                     {"MiddleLeft", TextAnchor::MiddleLeft},
                                                     {"MiddleCenter", TextAnchor::MiddleCenter},
                                                     {"MiddleRight", TextAnchor::MiddleRight},
                                                     {"LowerLeft", TextAnchor::LowerLeft},
                                                     {"LowerCenter", TextAnchor::LowerCenter},
                                                     {"LowerRight", TextAnchor::LowerRight}});
}

}  // namespace rt
