#pragma once
// Renderer: the world's drawing service. Each frame (Stage::Draw) it clears to the main camera's
// background colour, culls the DrawList against the camera's view, sorts what is left in the drawing
// order (DrawsBefore), lets each drawable draw, and then runs the overlay passes (the UI) in their
// order. It does not present: the app does.
//
// Pixel-exact copies. A textured rectangle in the screen plane whose size is within a pixel of its
// texture's is drawn at the texture's own size with its corner on a whole pixel: crisp, and on the
// software renderer a plain blit (a fractional rectangle would be truncated by SDL and stretched).
// Rectangles drawn at another size (a scaling tween, particles) are snapped to whole pixels too, so
// neighbouring pieces of a sliced picture still meet without a seam.
//
// Batches. The software renderer blits copies far faster than it fills triangles, so there every
// rectangle is an SDL copy. Every other renderer gets geometry: consecutive quads from one texture (an
// atlas page holds many pictures, see PictureTextures) go to SDL in one SDL_RenderGeometry call. The
// drawing order is never changed to make batches longer. Quads projected from a 3D turn, lines and
// particles without a picture are triangles on every renderer.
//
// Fill. A crowded frame on a GPU short of fill rate goes on blending texels, so a picture that lands
// one to one on whole pixels is drawn as the few rectangles that hold its visible pixels
// (PictureFootprint) rather than its whole one, and a batch of only such pictures is sampled nearest;
// anything scaled or turned is its full quad and makes its batch smooth. None of it changes a pixel:
// what is left out would have blended to nothing.
//
// Textures come from PictureTextures, made at the exact size they are drawn at; see there for atlas
// pages, raster workers, the disk cache and how long a frame waits for pictures. When SDL reports a
// lost renderer, ReloadTextures drops every texture; they are made again on the next draws.
//
// The Renderer does not own the SDL_Renderer (the app's Display, or a test's SoftwareCanvas, does).
// Helper calls for overlay passes use SDL's pixel coordinates: origin top-left, y down.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/event.hpp"
#include "runtime/render/camera_view.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/picture_textures.hpp"
#include "runtime/render/texture_ref.hpp"
#include "runtime/render/texture_slot.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

/// Counts of the last frame, for tests and benchmarks.
struct RenderStats {
    int drawablesConsidered = 0;
    int drawablesDrawn = 0;
    int geometryCalls = 0;  // SDL calls that drew batched geometry
    int copyCalls = 0;      // rectangles drawn as texture copies
    int exactCopies = 0;    // rectangles drawn at their texture's own size on whole pixels
    int texturesMade = 0;   // pictures turned into textures this frame
    int picturesAsked = 0;  // pictures this frame asked to be drawn at a size not on hand
};

/// One textured rectangle as the Renderer sent it to SDL, for benchmarks that draw the same frame
/// their own way.
struct DrawnRectangle {
    SDL_Texture* texture = nullptr;  // ours: an atlas page or a texture of its own
    SDL_Rect source{};               // the part of `texture` drawn
    const Picture* picture = nullptr;
    int pictureWidth = 0, pictureHeight = 0;  // the size the picture was rasterised at
    SDL_Rect pictureSource{};                 // `source` within the picture's own pixels
    SDL_FRect dest{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
};

class Renderer : public Service {
  public:
    /// Draws `world` through `sdl`, hooking the world's Draw stage.
    Renderer(World& world, SDL_Renderer* sdl);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* Sdl() const { return sdl_; }
    /// Output size in pixels (re-read from SDL every frame and by RefreshScreenSize).
    /// The game's screen in pixels: the output, or its landscape band when the output is portrait
    /// (LandscapeView); everything draws inside it.
    Vec2 ScreenSize() const { return screen_; }
    /// The output shows the game in a band with black bars.
    bool Letterboxed() const;
    void RefreshScreenSize();
    /// Whether rectangles go to SDL as copies (the software renderer) rather than batched geometry.
    bool PrefersCopies() const { return preferCopies_; }
    /// Overrides that choice (tests draw the batched path on the software renderer with it); textures
    /// are made again, on atlas pages for batches.
    void UseCopies(bool copies);

    /// The whole draw pass; the Draw-stage hook calls it.
    void DrawFrame();
    /// Runs `pass` after the world is drawn, lowest order first (equal orders: first added first).
    int AddOverlayPass(int order, std::function<void(Renderer&)> pass);
    void RemoveOverlayPass(int id);

    // Textures (see PictureTextures).
    PictureTextures& Textures() { return textures_; }
    /// The texture for `picture` drawn at `drawn` pixels, remembered in `slot`. Empty only while a
    /// picture is not ready in a frame that does not wait; the checker for broken pictures.
    TextureRef TextureAtSize(const Picture& picture, Vec2 drawn, TextureSlot& slot) {
        return textures_.Get(picture, drawn, slot);
    }
    /// The same for a picture drawn `scale` screen pixels per picture unit.
    TextureRef TextureAtScale(const Picture& picture, float scale, TextureSlot& slot) {
        return textures_.Get(picture, picture.Size() * scale, slot);
    }
    /// The texture for `picture` drawn at pixelWidth x pixelHeight, without a slot of its own.
    TextureRef Texture(const Picture& picture, float pixelWidth, float pixelHeight);
    /// Asks for `picture` at `drawn` pixels ahead of drawing it, never waiting.
    void PrefetchTexture(const Picture& picture, Vec2 drawn, TextureSlot& slot) {
        textures_.Prefetch(picture, drawn, slot);
    }
    /// The magenta/black placeholder.
    TextureRef PlaceholderTexture() { return textures_.Placeholder(); }

    // Drawing helpers (SDL pixel coordinates: origin top-left, y down).
    void DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest,
                     Color color = Color::White(), double angleDegrees = 0,
                     SDL_RendererFlip flip = SDL_FLIP_NONE);
    /// Draws `picture` into `dest`, rasterised at the destination's size. Null draws nothing.
    void DrawPicture(const Picture* picture, const SDL_FRect& dest, Color color = Color::White(),
                     double angleDegrees = 0, SDL_RendererFlip flip = SDL_FLIP_NONE);
    void FillRect(const SDL_FRect& rect, Color color);
    /// Queues triangles whose texture coordinates run 0..1 over `texture`'s picture (an empty ref:
    /// plain colour); batched with neighbours that use the same texture.
    void DrawGeometry(const TextureRef& texture, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
    void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) {
        DrawGeometry(TextureRef::Whole(texture), vertices, vertexCount, indices, indexCount);
    }
    /// Draws one quad: corners in pixels (bottom-left, bottom-right, top-right, top-left of the
    /// picture) showing the part u0..u1, v0..v1 (v0 at the top) of `texture`'s picture. Rectangles
    /// are snapped to whole pixels (and to the texture's own size when within a pixel of it).
    void DrawQuad(const TextureRef& texture, const Vec2 corners[4], float u0, float v0, float u1, float v1,
                  SDL_Color color);
    void DrawQuad(SDL_Texture* texture, const Vec2 corners[4], float u0, float v0, float u1, float v1,
                  SDL_Color color) {
        DrawQuad(TextureRef::Whole(texture), corners, u0, v0, u1, v1, color);
    }
    /// Sends the queued geometry to SDL. Helpers that call SDL directly flush first.
    void Flush();

    /// Drops every texture (after SDL_RENDER_TARGETS_RESET / SDL_RENDER_DEVICE_RESET); they are made
    /// again on next use. Raises textureReset so other owners of textures (text) can do the same.
    void ReloadTextures();
    Event<> textureReset;
    /// Changes whenever cached texture pointers may be stale (reload, eviction).
    uint64_t TextureGeneration() const { return textures_.Generation(); }
    size_t TextureCount() const { return textures_.Count(); }
    const RenderStats& Stats() const { return stats_; }

    /// While set, every rectangle sent to SDL is also appended to `out` (benchmarks).
    void RecordRectangles(std::vector<DrawnRectangle>* out) { record_ = out; }

  private:
    struct SortItem {
        DrawOrder key;
        Drawable* drawable;
    };
    struct Pass {
        int id;
        int order;
        std::function<void(Renderer&)> fn;
        bool removed;
    };
    // How a batch samples its texture. A batch of nothing but whole pictures landing one to one on
    // whole pixels is sampled nearest: the same pixels as smooth (linear) sampling, which at texel
    // centres weighs nothing else in, and on a GPU short of fill rate a good deal cheaper. A batch
    // with anything scaled or turned in it is smooth, as pictures' textures are made; other textures
    // keep their own mode.
    enum class Sampling : uint8_t { AsIs, Nearest, Smooth };
    static Sampling SamplingFor(const TextureRef& texture) {
        return texture.picture ? Sampling::Smooth : Sampling::AsIs;
    }
    bool DrawRectangle(const TextureRef& texture, const Vec2 corners[4], float u0, float v0, float u1,
                       float v1, SDL_Color color);
    void AddQuad(SDL_Texture* texture, Sampling sampling, const Vec2 corners[4], const SDL_FPoint uv[4],
                 SDL_Color color);
    void PushQuad(const Vec2 corners[4], const SDL_FPoint uv[4], SDL_Color color);
    void AddFootprint(const TextureRef& texture, const SDL_FRect& dest, int flip, SDL_Color color);
    void UseBatch(SDL_Texture* texture, Sampling sampling);
    /// Leaves `texture` (or none) the one texture sampled nearest; every other picture's is smooth, as
    /// the copy helpers and SDL's queued draws expect.
    void SampleNearest(SDL_Texture* texture);
    void DrawWorld();
    void InsertPass(Pass p);

    World& world_;
    SDL_Renderer* sdl_;
    PictureTextures textures_;
    int hook_ = 0;
    Vec2 screen_{1280, 720};
    Vec2 output_{1280, 720};
    SDL_Rect viewport_{0, 0, 1280, 720};
    uint64_t frame_ = 0;
    bool preferCopies_ = true;
    std::vector<Pass> passes_;
    std::vector<Pass> addedPasses_;
    bool runningPasses_ = false;
    int lastPassId_ = 0;
    std::vector<SortItem> visible_;
    std::vector<Drawable*> unseen_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    Sampling batchSampling_ = Sampling::AsIs;
    bool batchPremultiplied_ = false;  // the batch's texture holds premultiplied pixels: so must its tints
    SDL_Texture* nearest_ = nullptr;
    RenderStats stats_;
    std::vector<DrawnRectangle>* record_ = nullptr;
};

}  // namespace rt
