#pragma once
// Renderer: the world's drawing service. Each frame (Stage::Draw) it clears to the main camera's
// background colour, culls the DrawList against the camera's view, sorts what is left in the drawing
// order (DrawsBefore), lets each drawable draw, and then runs the overlay passes (the UI) in their
// order. Sprite quads that are rectangles in the screen plane (moved, scaled, turned about z, flipped)
// go to SDL as texture copies, which every SDL backend batches and the software one blits; quads
// projected from a 3D turn, lines and particles go as triangles, and consecutive triangles with the
// same texture go to SDL in one SDL_RenderGeometry call. It does not present: the app does.
//
// Textures: pictures are rasterised for the pixel size they are drawn at. SVG sizes are bucketed in
// steps of 2^(1/8) (about 9 %) of the natural size, capped at 4096 px a side, so a scaling tween does
// not re-rasterise every frame; PNGs are decoded once. Textures are cached by (picture, bucket);
// buckets unused for a while are dropped. A picture that fails logs one line and draws as a
// magenta/black checker. When SDL reports a lost renderer, ReloadTextures drops every texture and
// they are made again from the pictures' bytes on the next draw, so no frame shows a hole.
//
// The Renderer does not own the SDL_Renderer (the app's Display, or a test's SoftwareCanvas, does).
// Helper calls for overlay passes use SDL's pixel coordinates: origin top-left, y down.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "runtime/core/event.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/render/camera_view.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/texture_slot.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class Drawable;

/// A texture made for a picture at some pixel size.
struct TextureRef {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    explicit operator bool() const { return texture != nullptr; }
};

/// Counts of the last frame, for tests and benchmarks.
struct RenderStats {
    int drawablesConsidered = 0;
    int drawablesDrawn = 0;
    int geometryCalls = 0;  // SDL calls that drew batched geometry
    int copyCalls = 0;      // rectangles drawn as texture copies
    int texturesMade = 0;   // rasterisations this frame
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
    Vec2 ScreenSize() const { return screen_; }
    void RefreshScreenSize();

    /// The whole draw pass; the Draw-stage hook calls it.
    void DrawFrame();
    /// Runs `pass` after the world is drawn, lowest order first (equal orders: first added first).
    int AddOverlayPass(int order, std::function<void(Renderer&)> pass);
    void RemoveOverlayPass(int id);

    // Textures and drawing helpers (SDL pixel coordinates: origin top-left, y down).
    /// The texture for `picture` drawn at about pixelWidth x pixelHeight; a checker for broken ones.
    TextureRef Texture(const Picture& picture, float pixelWidth, float pixelHeight);
    /// The texture for `picture` rasterised at `scale` screen pixels per picture unit, remembered in
    /// `slot` so the next call with the same picture and bucket is a pointer check.
    TextureRef TextureAtScale(const Picture& picture, float scale, TextureSlot& slot);
    /// The magenta/black placeholder.
    TextureRef PlaceholderTexture();
    void DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, Color color = Color::White(),
                     double angleDegrees = 0, SDL_RendererFlip flip = SDL_FLIP_NONE);
    /// Draws `picture` into `dest`, rasterised at the destination's size. Null draws nothing.
    void DrawPicture(const Picture* picture, const SDL_FRect& dest, Color color = Color::White(),
                     double angleDegrees = 0, SDL_RendererFlip flip = SDL_FLIP_NONE);
    void FillRect(const SDL_FRect& rect, Color color);
    /// Queues triangles (texture may be null); batched with neighbours that use the same texture.
    void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);
    /// Draws one quad: corners in pixels (bottom-left, bottom-right, top-right, top-left of the
    /// picture) and the matching texture coordinates u0..u1, v0..v1 (v0 at the top). A textured
    /// rectangle is copied at once; anything else joins the triangle batch.
    void DrawQuad(SDL_Texture* texture, const Vec2 corners[4], float u0, float v0, float u1, float v1, SDL_Color color);
    /// Sends the queued geometry to SDL. Helpers that call SDL directly flush first.
    void Flush();

    /// Drops every texture (after SDL_RENDER_TARGETS_RESET / SDL_RENDER_DEVICE_RESET); they are made
    /// again on next use. Raises textureReset so other owners of textures (text) can do the same.
    void ReloadTextures();
    Event<> textureReset;
    /// Bumped by ReloadTextures; cached texture pointers from an older generation are stale.
    uint64_t TextureGeneration() const { return generation_; }
    size_t TextureCount() const { return textures_.size(); }
    const RenderStats& Stats() const { return stats_; }

    /// The largest scale a texture is made at (a picture drawn larger is clamped, with one warning).
    static constexpr float kMaxDrawScale = 1e4f;
    /// The bucket of an SVG drawn at `scale` times its natural size: ceil(8 * log2(scale)).
    static int SizeBucket(float scale);
    /// The scale a bucket stands for: 2^(bucket / 8).
    static float BucketScale(int bucket);

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsedFrame = 0;
    };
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
    CachedTexture& Entry(const Picture& picture, int bucket);
    void Make(CachedTexture& entry, const Picture& picture, int bucket);
    void NewGeneration();
    bool CopyRectangle(SDL_Texture* texture, const Vec2 corners[4], float u0, float v0, float u1, float v1, SDL_Color color);
    void SweepTextures();
    void DrawWorld();

    World& world_;
    SDL_Renderer* sdl_;
    int hook_ = 0;
    Vec2 screen_{1280, 720};
    uint64_t frame_ = 0;
    uint64_t generation_ = 1;
    std::map<std::pair<uint64_t, int>, CachedTexture> textures_;
    CachedTexture placeholder_;
    void InsertPass(Pass p);
    std::vector<Pass> passes_;
    std::vector<Pass> addedPasses_;
    bool runningPasses_ = false;
    int lastPassId_ = 0;
    std::vector<SortItem> visible_;
    static ClassStatic<uint64_t> lastGeneration_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    RenderStats stats_;
    std::set<uint64_t> scaleWarned_;  // pictures already warned about an absurd scale
};

}  // namespace rt
