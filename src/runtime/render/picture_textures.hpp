#pragma once
// PictureTextures: the Renderer's pictures as textures, made at the exact pixel size they are drawn at.
//
// Sizes. A picture drawn w x h pixels (fractions allowed) gets a texture of round(w) x round(h), so a
// copy lands at its texture's own size: crisp at every screen density, and on the software renderer a
// plain blit instead of a stretch. A drawable keeps its texture while the drawn size stays within a
// pixel of it, so sub-pixel wobbles never rasterise again; a size that moves by a pixel or more asks
// for a new one once it stays there for a frame: while a tween is still changing it, the texture on
// show is drawn stretched. Textures are cached by (picture, width, height); ones unused for a while
// are dropped (large ones sooner when they add up). Sides are capped at kMaxSide (keeping the aspect).
//
// Pages. Pictures up to half a page on a side are packed into a few atlas pages (AtlasPacker), so the
// batching renderers draw runs of sprites from one page in one call; larger ones get a texture each,
// and so does every picture on the software renderer, which gains nothing from pages (UsePages).
// On renderers that can blend them (the GPU ones), the textures hold premultiplied pixels
// (premultiplied_alpha.hpp): the Renderer tints them to match, and the disk cache keeps plain ones.
//
// Where pixels come from. A picture missing at some size becomes a RasterJob: read from the disk cache
// or rasterised, by the raster workers in the background or on this thread. How long a frame waits:
//  - waiting (the default, and every run with a fixed frame time): a frame waits for every picture it
//    draws, so what it shows never depends on the machine's speed;
//  - not waiting (play in a window): a frame waits a few milliseconds at most for a picture it has
//    nothing to show for, and never for a new size of a picture it is already showing (the old size
//    is drawn stretched until the new one arrives), so no frame stalls while pictures are drawn.
// Pictures merely asked for ahead (Prefetch: drawables off screen) never make their frame wait; in a
// waiting run the next frame starts by finishing them, so a run's textures are the same on any machine.
//
// Failures. A picture that parses but cannot be rasterised is remembered here (pictures themselves
// never change): it logs one line and draws as the magenta/black checker, as broken files do. When
// SDL loses the textures, Reload drops them all and the next frames wait for what they show, so no
// frame shows a hole.
//
// Main thread only; the raster workers touch only the jobs they are handed.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/render/atlas_packer.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/picture_footprint.hpp"
#include "runtime/render/pixel_image.hpp"
#include "runtime/render/raster_job.hpp"
#include "runtime/render/raster_workers.hpp"
#include "runtime/render/texture_ref.hpp"
#include "runtime/render/texture_slot.hpp"

namespace rt {

class PictureTextures {
  public:
    static constexpr int kMaxSide = 4096;
    /// The largest scale a picture is drawn at (larger is clamped, with one warning per picture).
    static constexpr float kMaxDrawScale = 1e4f;
    /// Frames a texture may go unused before it is dropped.
    static constexpr uint64_t kUnusedFramesBeforeDrop = 600;

    struct Counts {
        int made = 0;      // pictures turned into textures this frame
        int fromDisk = 0;  // of which read from the disk cache
        int waits = 0;     // times this frame waited for a picture
        int asked = 0;     // pictures sent to the raster workers at a size not on hand
    };

    explicit PictureTextures(SDL_Renderer* sdl);
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    /// Raster workers (and through them the disk cache); without, every picture is made on this thread.
    void UseWorkers(std::unique_ptr<RasterWorkers> workers);
    RasterWorkers* Workers() const { return workers_.get(); }
    /// Whether pictures go on atlas pages (the default) or each into a texture of its own. The software
    /// renderer draws one copy per sprite either way, and copies from a texture of the picture's own
    /// size are the quicker (a turned one by a fifth), so it does without pages. Takes effect for
    /// textures made from then on.
    void UsePages(bool pages) { usePages_ = pages; }
    bool UsesPages() const { return usePages_; }
    /// Whether the textures made here hold premultiplied pixels (on renderers that blend them).
    bool Premultiplied() const { return premultiplied_; }
    /// Whether frames wait for every picture they draw (see the header comment).
    void SetWaitForPictures(bool wait) { waitForPictures_ = wait; }
    bool WaitsForPictures() const { return waitForPictures_; }

    /// Starts a frame: uploads what the workers finished, gives up on sizes nobody asks for any more.
    void BeginFrame(uint64_t frame);
    /// Drops textures unused for more than `unusedFrames` frames. True if any went.
    bool Sweep(uint64_t unusedFrames = kUnusedFramesBeforeDrop);
    /// Drops every texture (the renderer lost them); the next two frames wait for what they draw.
    void Reload();

    /// The texture for `picture` drawn at `drawn` pixels, remembered in `slot`. Empty when there is
    /// nothing to show yet (only when not waiting); the checker for broken pictures.
    TextureRef Get(const Picture& picture, Vec2 drawn, TextureSlot& slot);
    /// Asks for `picture` at `drawn` pixels without waiting for it (a drawable about to be seen).
    void Prefetch(const Picture& picture, Vec2 drawn, TextureSlot& slot);
    /// The magenta/black placeholder.
    TextureRef Placeholder();

    /// The texture size for a drawn size: rounded to whole pixels, at least 1, capped at kMaxSide.
    static void SizeFor(Vec2 drawn, int& w, int& h);

    /// Bumped whenever cached texture pointers may have gone stale (reload, sweep).
    uint64_t Generation() const { return generation_; }
    size_t Count() const { return entries_.size(); }
    size_t PageCount() const { return pages_.size(); }
    /// Jobs handed to the workers and not back yet.
    size_t Pending() const { return pending_.size(); }
    const Counts& FrameCounts() const { return counts_; }

  private:
    enum class State : uint8_t { Pending, Ready, Failed, Dropped };
    struct Key {
        uint64_t serial;
        int w, h;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        State state = State::Pending;
        TextureRef ref;
        AtlasPacker::Allocation alloc;  // on a page when it has one
        std::shared_ptr<RasterJob> job;
        std::shared_ptr<const Picture> picture;  // alive as long as its texture, for TextureRef::picture
        PictureFootprint footprint;              // for TextureRef::footprint
        uint64_t lastUsedFrame = 0;
    };
    enum class Need { Now, Soon };

    TextureRef Find(const Picture& picture, Vec2 drawn, TextureSlot& slot, Need need);
    Entry& Ask(const Picture& picture, int w, int h, bool store, bool urgent);
    void Complete(Entry& entry);
    void Upload(Entry& entry, const PixelImage& image, const PictureFootprint& footprint);
    void Release(Entry& entry);
    void NewGeneration();
    bool Waits() const;

    SDL_Renderer* sdl_;
    std::unique_ptr<RasterWorkers> workers_;
    bool waitForPictures_ = true;
    bool usePages_ = true;
    bool premultiplied_ = false;
    uint64_t frame_ = 0;
    uint64_t waitThroughFrame_ = 0;
    std::chrono::steady_clock::time_point frameStart_{};
    uint64_t generation_ = 0;
    std::map<Key, Entry> entries_;
    std::vector<Key> pending_;
    std::set<uint64_t> failed_;       // pictures whose failure was logged
    std::set<uint64_t> scaleWarned_;  // pictures already warned about an absurd scale
    AtlasPacker packer_;
    std::vector<SDL_Texture*> pages_;
    TextureRef placeholder_;
    std::vector<std::shared_ptr<RasterJob>> finished_;  // reused every frame
    std::vector<uint32_t> gutter_;
    uint64_t ownBytes_ = 0;  // pixels of the textures of their own
    Counts counts_;
};

}  // namespace rt
