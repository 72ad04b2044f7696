#include "runtime/render/picture.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "runtime/core/content_hash.hpp"
#include "runtime/core/file_cache.hpp"

#include "runtime/core/log.hpp"

namespace rt {
namespace {

// The cache is process-wide infrastructure shared with loader threads (like the log), so it keeps
// its own lock rather than living in a ClassStatic, which is not thread-safe.
FileCache<Picture>& Cache() {
    static FileCache<Picture> cache([](const std::string& full, std::string bytes, std::string problem) {
        return std::make_shared<Picture>(full, std::move(bytes), std::move(problem));
    });
    return cache;
}
// Atomic because loader threads construct pictures too. The constructor increments before reading,
// so the first serial is 1.
std::atomic<uint64_t>& NextSerial() {
    static std::atomic<uint64_t> n{0};
    return n;
}

bool StartsWith(const std::string& s, const char* prefix, size_t n) { return s.size() >= n && std::memcmp(s.data(), prefix, n) == 0; }

uint32_t BigEndian32(const std::string& s, size_t at) {
    // The caller must make sure four bytes exist at `at`. Going through unsigned char stops bytes
    // of 0x80 and above from being sign-extended.
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// The value of attribute `name` inside the tag text, or empty.
std::string Attribute(const std::string& tag, const char* name) {
    size_t at = 0;
    const size_t n = std::strlen(name);
    while ((at = tag.find(name, at)) != std::string::npos) {
        // A whole attribute name: preceded by white space, followed by optional spaces and '='.
        bool startOk = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + n;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        // The test before the name rejects the tail of a longer one: in stroke-width, "width"
        // follows a hyphen, so the search moves on.
        if (startOk && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char q = tag[p];
                size_t end = tag.find(q, p + 1);
                if (end != std::string::npos) return tag.substr(p + 1, end - p - 1);
            }
            return {};
        }
        at += n;
    }
    return {};
}

// A length in user units; 0 for missing, percentages or garbage (then the viewBox decides).
float Length(const std::string& v) {
    if (v.empty()) return 0;
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // Written as !(f > 0) so that NaN is refused along with zero and negative lengths.
    if (end == v.c_str() || !(f > 0)) return 0;
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    if (unit.empty() || unit == "px") return f;
    // Units become pixels at 96 to the inch: 72pt gives 96, and 10mm gives about 37.8.
    if (unit == "pt") return f * 4.0f / 3.0f;
    if (unit == "mm") return f * 96.0f / 25.4f;
    if (unit == "cm") return f * 96.0f / 2.54f;
    if (unit == "in") return f * 96.0f;
    return 0;
}

}  // namespace

std::string Picture::Inspect(const std::string& bytes, Format& format, Vec2& size) {
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
    format = Format::Broken;
    if (StartsWith(bytes, kPng, 8)) {
        if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return "PNG file cut short";
        uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
        if (w == 0 || h == 0 || w > 16384 || h > 16384)
            return "PNG size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
        format = Format::Png;
        size = {static_cast<float>(w), static_cast<float>(h)};
        return {};
    }
    const size_t svg = bytes.find("<svg");
    if (svg == std::string::npos) return bytes.empty() ? "file is empty" : "not an SVG or PNG file";
    const size_t close = bytes.find('>', svg);
    if (close == std::string::npos) return "SVG file cut short";
    // The rasteriser draws whatever it parsed before the file ended, so a file cut short would show as
    // a picture with parts missing (or nothing at all) without a word; the closing tag tells.
    const bool selfClosed = close > svg && bytes[close - 1] == '/';
    if (!selfClosed && bytes.find("</svg", close) == std::string::npos) return "SVG file cut short (no </svg>)";
    std::string tag = bytes.substr(svg, close - svg);
    float w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
    float vw = 0, vh = 0;
    std::istringstream vb(Attribute(tag, "viewBox"));
    float vx = 0, vy = 0;
    vb >> vx >> vy >> vw >> vh;
    if (!vb) {
        // viewBox allows commas between numbers.
        std::string v = Attribute(tag, "viewBox");
        for (char& c : v)
            if (c == ',') c = ' ';
        std::istringstream vb2(v);
        vw = vh = 0;
        vb2 >> vx >> vy >> vw >> vh;
        if (!vb2) vw = vh = 0;
    }
    if (w <= 0 && vw > 0) w = h > 0 && vh > 0 ? h * vw / vh : vw;
    if (h <= 0 && vh > 0) h = w > 0 && vw > 0 ? w * vh / vw : vh;
    if (!(w > 0) || !(h > 0) || w > 16384 || h > 16384) return "SVG has no usable width/height or viewBox";
    format = Format::Svg;
    size = {w, h};
    return {};
}

Picture::Picture(std::string path, std::string bytes, std::string problem)
    : path_(std::move(path)), problem_(std::move(problem)), serial_(++NextSerial()) {
    // A known problem (a missing file) leaves nothing to parse.
    if (problem_.empty()) {
        Vec2 size = size_;
        problem_ = Inspect(bytes, format_, size);
        if (format_ != Format::Broken) size_ = size;
    }
    if (format_ == Format::Broken) {
        Log::Error("picture '" + path_ + "': " + problem_ + "; drawn as a placeholder");
    } else {
        bytes_ = std::move(bytes);
        contentHash_ = rt::ContentHash::Of(bytes_);
    }
}

// Bypasses the cache: equal bytes passed twice give two pictures with separate serials, and so
// separate textures.
std::shared_ptr<Picture> Picture::FromMemory(std::string name, std::string bytes) {
    return std::make_shared<Picture>(std::move(name), std::move(bytes));
}

std::string PictureCache::Resolve(std::string_view path) { return Cache().Resolve(path); }
std::shared_ptr<Picture> PictureCache::Load(std::string_view path) { return Cache().Load(path); }
std::shared_ptr<Picture> PictureCache::Adopt(std::string_view path, std::string bytes) {
    return Cache().Adopt(path, std::move(bytes));
}
void PictureCache::SetRoot(std::string root) { Cache().SetRoot(std::move(root)); }
std::string PictureCache::Root() { return Cache().Root(); }
void PictureCache::Clear() { Cache().Clear(); }
size_t PictureCache::Count() { return Cache().Count(); }

}  // namespace rt
