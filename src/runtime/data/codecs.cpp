/*
 * Keeps the process-wide table that maps a C++ type to its JSON decoder and encoder, and fills it
 * with codecs for the basic value types. The first Add or Find triggers the defaults, so callers
 * need no set-up call of their own. Decoders lean on the shared helpers Number, Float and Floats,
 * which check the JSON and record a reason in the DecodeContext when it does not fit. Encoders
 * write the shortest or most readable form that the matching decoder accepts.
 */
#include "runtime/data/codecs.hpp"

#include <atomic>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "runtime/core/math.hpp"
#include "runtime/data/runtime_codecs.hpp"
#include "runtime/scene/layers.hpp"

namespace rt {
namespace {

// Registration happens at start-up on the main thread, look-ups on the main and loader threads.
// Entries are never freed while the program runs, so a pointer from Find stays good even when a
// later registration replaces the entry.
struct CodecTable {
    std::shared_mutex mutex;
    std::map<std::type_index, const Codecs::Entry*> entries;
    // Owns every entry ever added, replaced ones included. Each sits behind its own pointer, so
    // growth of the vector moves the pointers and not the entries.
    std::vector<std::unique_ptr<Codecs::Entry>> storage;
};
CodecTable& Table() {
    static CodecTable t;
    return t;
}
// True while the defaults are being registered. Add reads it to avoid calling EnsureDefaults again
// from inside its own call_once, which would deadlock.
std::atomic<bool>& Initialising() {
    static std::atomic<bool> b{false};
    return b;
}

void RegisterBuiltinCodecs();

// Registers the defaults exactly once; a thread that arrives meanwhile waits in call_once until
// they are all in. Code run from here may register codecs but must not call Find, which enters
// this function unconditionally.
void EnsureDefaults() {
    static std::once_flag once;
    std::call_once(once, [] {
        Initialising() = true;
        RegisterBuiltinCodecs();
        // Runs second, so a codec registered here would replace a built-in one for the same type.
        RegisterRuntimeCodecs();
        Initialising() = false;
    });
}

bool Number(const Json& j, double& out, DecodeContext& c) {
    if (!j.is_number()) return c.Fail("expected a number, got " + Codecs::Describe(j));
    out = j.get<double>();
    return true;
}

bool Float(const Json& j, float& out, DecodeContext& c) {
    double d = 0;
    if (!Number(j, d, c)) return false;
    // Checked while still a double, because converting a value beyond the float range is
    // undefined: 1e39 is a valid JSON number but fails here.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return c.Fail("number " + j.dump() + " is out of range");
    out = static_cast<float>(d);
    return true;
}

// Reads an array of minCount to maxCount numbers into out, which must have room for maxCount.
// Elements the array lacks keep what the caller put there, so callers preset their defaults: [1,
// 2] read as a Vec3 gives z = 0.
bool Floats(const Json& j, float* out, size_t minCount, size_t maxCount, const char* what, DecodeContext& c) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return c.Fail(std::string("expected ") + what + ", got " + Codecs::Describe(j));
    for (size_t i = 0; i < j.size(); ++i)
        if (!Float(j[i], out[i], c)) return false;
    return true;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// A channel that came from a hex byte goes back to the same byte; anything else is written as a number.
bool IsByteChannel(float v) {
    const float b = std::round(v * 255.0f);
    // The exact comparison is intended: 128 / 255 passes, while 0.5 rounds to byte 128, which does
    // not divide back to 0.5, and so stays a number. NaN fails every comparison.
    return b >= 0 && b <= 255 && b / 255.0f == v;
}

void RegisterBuiltinCodecs() {
    Codecs::Register<bool>(
        "true/false",
        [](const Json& j, bool& out, DecodeContext& c) {
            if (!j.is_boolean()) return c.Fail("expected true or false, got " + Codecs::Describe(j));
            out = j.get<bool>();
            return true;
        },
        [](const bool& v, EncodeContext&) { return Json(v); });

    Codecs::Register<int>(
        "whole number",
        [](const Json& j, int& out, DecodeContext& c) {
            double d = 0;
            if (!Number(j, d, c)) return false;
            // A number written as 3.0 is accepted as 3, while 3.5 is refused.
            if (j.is_number_float() && d != std::floor(d))
                return c.Fail("expected a whole number, got " + j.dump());
            // Unsigned values are compared as integers, before the int64_t conversion below could
            // wrap a huge one to a negative. Signed and floating values are compared as doubles,
            // which hold both int limits exactly.
            if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                                       : (d < INT_MIN || d > INT_MAX))
                return c.Fail("number " + j.dump() + " is out of range");
            out = j.is_number_float() ? static_cast<int>(d) : static_cast<int>(j.get<int64_t>());
            return true;
        },
        [](const int& v, EncodeContext&) { return Json(v); });

    Codecs::Register<float>("number", Float,
                            [](const float& v, EncodeContext&) { return Codecs::EncodeFloat(v); });

    Codecs::Register<double>(
        "number", [](const Json& j, double& out, DecodeContext& c) { return Number(j, out, c); },
        [](const double& v, EncodeContext&) { return Json(v); });

    Codecs::Register<std::string>(
        "string",
        [](const Json& j, std::string& out, DecodeContext& c) {
            if (!j.is_string()) return c.Fail("expected a string, got " + Codecs::Describe(j));
            out = j.get<std::string>();
            return true;
        },
        [](const std::string& v, EncodeContext&) { return Json(v); });

    Codecs::Register<Vec2>(
        "Vec2",
        [](const Json& j, Vec2& out, DecodeContext& c) {
            float f[2] = {0, 0};
            if (!Floats(j, f, 2, 2, "[x, y]", c)) return false;
            out = {f[0], f[1]};
            return true;
        },
        [](const Vec2& v, EncodeContext&) {
            return Json::array({Codecs::EncodeFloat(v.x), Codecs::EncodeFloat(v.y)});
        });

    Codecs::Register<Vec3>(
        "Vec3",
        [](const Json& j, Vec3& out, DecodeContext& c) {
            float f[3] = {0, 0, 0};
            // Two numbers are enough here; z then stays 0.
            if (!Floats(j, f, 2, 3, "[x, y, z]", c)) return false;
            out = {f[0], f[1], f[2]};
            return true;
        },
        [](const Vec3& v, EncodeContext&) {
            return Json::array(
                {Codecs::EncodeFloat(v.x), Codecs::EncodeFloat(v.y), Codecs::EncodeFloat(v.z)});
        });

    Codecs::Register<Quat>(
        "rotation",
        [](const Json& j, Quat& out, DecodeContext& c) {
            float f[3] = {0, 0, 0};
            if (!Floats(j, f, 3, 3, "Euler angles [x, y, z] in degrees", c)) return false;
            out = Quat::Euler(f[0], f[1], f[2]);
            return true;
        },
        [](const Quat& q, EncodeContext&) {
            // Euler angles come back from a quaternion with float noise: 359.99997 is written as 0.
            Vec3 e = q.ToEuler();
            Json a = Json::array();
            for (float v : {e.x, e.y, e.z}) {
                // Snapping comes before the wrap: 359.99997 becomes 360 and then 0. In the other
                // order it would be written as 360.
                float r = std::round(v);
                if (std::fabs(v - r) < 1e-3f) v = r;
                if (v >= 360.0f) v -= 360.0f;
                a.push_back(Codecs::EncodeFloat(v));
            }
            return a;
        });

    Codecs::Register<Color>(
        "colour",
        [](const Json& j, Color& out, DecodeContext& c) {
            if (j.is_string()) {
                const std::string& s = j.get_ref<const std::string&>();
                // Both allowed lengths are odd, so after the '#' the digits always form whole
                // pairs and s[i + 2] below stays inside the string.
                if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
                    return c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got '" + s + "'");
                // Alpha starts at 1, so the six-digit form is opaque.
                float ch[4] = {1, 1, 1, 1};
                // i steps over digit pairs and i / 2 is the channel: in "#ff8000", i = 2 reads
                // "80", which is 8 * 16 + 0 = 128, and stores 128 / 255 as green.
                for (size_t i = 0; i + 1 < s.size(); i += 2) {
                    int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                    if (hi < 0 || lo < 0) return c.Fail("'" + s + "' is not a hex colour");
                    ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
                }
                out = {ch[0], ch[1], ch[2], ch[3]};
                return true;
            }
            float f[4] = {1, 1, 1, 1};
            if (!j.is_array())
                return c.Fail("expected a colour \"#rrggbb\" or [r, g, b, a], got " + Codecs::Describe(j));
            if (!Floats(j, f, 3, 4, "a colour [r, g, b] or [r, g, b, a] of 0..1", c)) return false;
            out = {f[0], f[1], f[2], f[3]};
            return true;
        },
        [](const Color& v, EncodeContext&) {
            // Hex is used only if all four channels survive it unchanged; one that does not sends
            // the whole colour to the number list, so no precision is lost.
            if (IsByteChannel(v.r) && IsByteChannel(v.g) && IsByteChannel(v.b) && IsByteChannel(v.a)) {
                auto byte = [](float f) { return static_cast<int>(std::round(f * 255.0f)); };
                char buf[16];
                // The decoder fills in a missing alpha as 1, so full opacity can be left out.
                if (v.a == 1.0f)
                    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(v.r), byte(v.g), byte(v.b));
                else
                    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(v.r), byte(v.g), byte(v.b),
                                  byte(v.a));
                return Json(buf);
            }
            return Json::array({Codecs::EncodeFloat(v.r), Codecs::EncodeFloat(v.g), Codecs::EncodeFloat(v.b),
                                Codecs::EncodeFloat(v.a)});
        });

    // rt::LayerMask: a list of layer names (a name not seen before becomes a new layer), or a number.
    Codecs::Register<uint32_t>(
        "layer mask",
        [](const Json& j, uint32_t& out, DecodeContext& c) {
            // A non-negative integer may be stored as signed when the Json was built in code, so
            // both kinds are accepted. A negative number falls through to the list check and is
            // refused there.
            if (j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0)) {
                if (j.get<uint64_t>() > 0xffffffffull)
                    return c.Fail("layer mask " + j.dump() + " is out of range");
                out = static_cast<uint32_t>(j.get<uint64_t>());
                return true;
            }
            if (!j.is_array()) return c.Fail("expected a list of layer names, got " + Codecs::Describe(j));
            // Built in a local, so a bad name leaves out untouched. An empty list gives 0,
            // repeated names change nothing, and layers 0 and 3 give 1 | 8 = 9.
            uint32_t mask = 0;
            for (const Json& name : j) {
                if (!name.is_string()) return c.Fail("expected a layer name, got " + Codecs::Describe(name));
                int layer = Layers::Index(name.get_ref<const std::string&>());
                if (layer < 0)
                    return c.Fail("no room for layer '" + name.get<std::string>() + "' (32 layers at most)");
                mask |= 1u << layer;
            }
            out = mask;
            return true;
        },
        [](const uint32_t& mask, EncodeContext&) {
            Json names = Json::array();
            for (int i = 0; i < 32; ++i) {
                if (!(mask & (1u << i))) continue;
                std::string n = Layers::Name(i);
                // A set bit without a layer name cannot be listed, so the whole mask is written as
                // a number instead of dropping that bit.
                if (n.empty()) return Json(mask);
                names.push_back(n);
            }
            return names;
        });
}

}  // namespace

void Codecs::Add(std::type_index type, Entry entry) {
    // Puts the defaults in before the caller's entry. Otherwise they could arrive later and
    // overwrite a codec meant to replace one of them.
    if (!Initialising()) EnsureDefaults();
    CodecTable& t = Table();
    std::unique_lock lock(t.mutex);
    t.storage.push_back(std::make_unique<Entry>(std::move(entry)));
    t.entries[type] = t.storage.back().get();
}

const Codecs::Entry* Codecs::Find(std::type_index type) {
    // Must come before the lock: the first call registers the defaults through Add, which takes
    // the same non-recursive mutex exclusively.
    EnsureDefaults();
    CodecTable& t = Table();
    std::shared_lock lock(t.mutex);
    auto it = t.entries.find(type);
    return it == t.entries.end() ? nullptr : it->second;
}

std::string Codecs::Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = v.get<std::string>();
            // Keeps a long value from swamping the message.
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "the string '" + s + "'";
        }
        case Json::value_t::array:
            return "a list of " + std::to_string(v.size());
        case Json::value_t::object:
            return "an object";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
        default:
            return "the number " + v.dump();
    }
}

Json Codecs::EncodeFloat(float f) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(f)) return Json(nullptr);
    // Whole values are written without a fraction, 2 rather than 2.0. The limit keeps the cast
    // well inside int64_t.
    if (f == std::floor(f) && std::fabs(f) < 1e9f) return Json(static_cast<int64_t>(f));
    char buf[32];
    // Without a precision, to_chars gives the fewest digits that identify the float. Reading them
    // back as a double makes 0.3f print as 0.3, where widening it directly would print
    // 0.30000001192092896.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return Json(d);
}

}  // namespace rt
