#pragma once
// Picture: one picture file (SVG or PNG) as loaded from disk: its bytes, its format, its natural
// size in the file's own units (1 world unit = 100 of them at pixelsPerUnit 100) and a hash of its
// bytes. A Picture holds no texture: textures belong to one SDL renderer and are made by the Renderer
// at draw time, rasterised at the pixel size they are drawn at (see Renderer). A missing or broken
// file still gives a Picture, marked broken, which draws as a magenta/black checker, so callers never
// have to test for null. A Picture never changes once made, so raster workers read it while the main
// thread draws; a file that parses but fails to rasterise is remembered by the Renderer instead.
//
// PictureCache: loads each path once and hands out the same shared Picture. Load is thread-safe (a
// loader thread may call it while the main thread draws): it only reads and parses the file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/math.hpp"

namespace rt {

class Picture : public std::enable_shared_from_this<Picture> {
public:
    enum class Format { Svg, Png, Broken };

    /// A picture from bytes in memory (tests, benchmarks, generated art). `name` is used in log lines;
    /// a broken picture logs one error naming it.
    static std::shared_ptr<Picture> FromMemory(std::string name, std::string bytes);

    /// The path (or name) it was loaded from.
    const std::string& Path() const { return path_; }
    Format GetFormat() const { return format_; }
    bool IsBroken() const { return format_ == Format::Broken; }
    bool IsSvg() const { return format_ == Format::Svg; }
    /// Natural size in the file's units (SVG width/height or viewBox, PNG pixels); 100x100 when broken,
    /// so a placeholder takes a visible one-unit square.
    Vec2 Size() const { return size_; }
    /// The file's bytes (empty when broken).
    const std::string& Bytes() const { return bytes_; }
    /// Why it is broken ("file not found", "not an SVG or PNG file", ...); empty when fine.
    const std::string& Problem() const { return problem_; }
    /// Unique per Picture made in this process; the key of the renderer's texture cache.
    uint64_t Serial() const { return serial_; }
    /// A hash of the file's bytes: equal files give equal hashes (the key of the picture cache on disk).
    uint64_t ContentHash() const { return contentHash_; }

    /// Why `bytes` would make a broken picture ("SVG file cut short"), or "" with `format` and `size`
    /// set; logs nothing, so a loader can say it in its own words first.
    static std::string Inspect(const std::string& bytes, Format& format, Vec2& size);

    /// Use FromMemory or PictureCache::Load. A non-empty `problem` makes it broken for that reason.
    Picture(std::string path, std::string bytes, std::string problem = {});

private:
    std::string path_;
    std::string bytes_;
    std::string problem_;
    Format format_ = Format::Broken;
    Vec2 size_{100, 100};
    uint64_t serial_ = 0;
    uint64_t contentHash_ = 0;
};

class PictureCache {
public:
    /// The picture at `path` (relative paths are taken from the root), loaded on first use and shared
    /// after. Never null: a missing or broken file logs one error naming it and gives a broken Picture.
    static std::shared_ptr<Picture> Load(std::string_view path);
    /// The same, made from `bytes` already read from the file (by a loader that checked them); the
    /// cached picture when `path` is already loaded.
    static std::shared_ptr<Picture> Adopt(std::string_view path, std::string bytes);
    /// The folder relative paths are read from (default: the current folder). Set once at start-up.
    static void SetRoot(std::string root);
    static std::string Root();
    /// The full path Load would read for `path`.
    static std::string Resolve(std::string_view path);
    /// Forgets every cached picture (pictures in use stay alive through their owners).
    static void Clear();
    static size_t Count();
};

}  // namespace rt
