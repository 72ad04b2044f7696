#include "runtime/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/core/landscape_view.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/render/picture_footprint.hpp"
#include "runtime/render/premultiplied_alpha.hpp"
#include "runtime/render/sorting_layers.hpp"

namespace rt {
namespace {
constexpr uint64_t kSweepEveryFrames = 120;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Whole pixels the way SDL's own conversions would not: to the nearest, halves up.
int Snap(float v) {
    return static_cast<int>(std::floor(v + 0.5f));
}

bool IsSoftware(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0) return true;
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
}
}  // namespace

Renderer::Renderer(World& world, SDL_Renderer* sdl)
    : world_(world), sdl_(sdl), textures_(sdl), preferCopies_(IsSoftware(sdl)) {
    textures_.UsePages(!preferCopies_);
    RefreshScreenSize();
    hook_ = world_.AddHook(Stage::Draw, [this] { DrawFrame(); });
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

Renderer::~Renderer() {
    world_.RemoveHook(hook_);
}

void Renderer::RefreshScreenSize() {
    int w = 0, h = 0;
    if (sdl_ && SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 && w > 0 && h > 0) {
        output_ = {static_cast<float>(w), static_cast<float>(h)};
        const Rect view = LandscapeView(output_);
        screen_ = {view.w, view.h};
        // SDL's viewport counts from the top-left corner.
        viewport_ = {static_cast<int>(view.x), static_cast<int>(output_.y - view.y - view.h),
                     static_cast<int>(view.w), static_cast<int>(view.h)};
    }
}

bool Renderer::Letterboxed() const {
    return screen_.x != output_.x || screen_.y != output_.y;
}

// ------------------------------------------------------------------------------------------ the pass

void Renderer::DrawFrame() {
    ++frame_;
    stats_ = {};
    textures_.BeginFrame(frame_);
    RefreshScreenSize();
    if (!sdl_) return;
    Camera* camera = Camera::Main(world_);
    Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    if (Letterboxed()) {
        // Black bars around the game's band; everything after draws inside the band.
        SDL_RenderSetViewport(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        SDL_RenderSetViewport(sdl_, &viewport_);
        SDL_SetRenderDrawColor(sdl_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderFillRect(sdl_, nullptr);
    } else {
        SDL_RenderSetViewport(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderClear(sdl_);
    }
    if (camera) DrawWorld();
    // Passes added while passes run wait in addedPasses_ for the next frame; removed ones are marked
    // and erased afterwards, so no callable is copied, moved or destroyed while it runs.
    runningPasses_ = true;
    for (Pass& p : passes_) {
        if (p.removed) continue;
        World::Guard(nullptr, "overlay pass", [&] { p.fn(*this); });
        Flush();
    }
    runningPasses_ = false;
    std::erase_if(passes_, [](const Pass& p) { return p.removed; });
    for (Pass& p : addedPasses_) InsertPass(std::move(p));
    addedPasses_.clear();
    // Between frames every picture's texture is smooth, so one dropped by a sweep leaves nothing behind.
    SampleNearest(nullptr);
    if (frame_ % kSweepEveryFrames == 0) textures_.Sweep();
    stats_.texturesMade = textures_.FrameCounts().made;
    stats_.picturesAsked = textures_.FrameCounts().asked;
}

void Renderer::DrawWorld() {
    Camera* camera = Camera::Main(world_);
    const CameraView view(*camera, screen_);
    const auto& all = DrawList::Of(world_).Drawables();
    visible_.clear();
    unseen_.clear();
    stats_.drawablesConsidered = static_cast<int>(all.size());
    // With workers in the background, pictures are asked for before anything is drawn, so they are
    // made side by side, and those just off screen are ready before the camera gets to them.
    const bool ahead = textures_.Workers() && textures_.Workers()->ThreadCount() > 0;
    for (Drawable* d : all) {
        if (!d->IsActiveAndEnabled()) continue;
        if (!view.Sees(d->Bounds())) {
            if (ahead) unseen_.push_back(d);
            continue;
        }
        visible_.push_back({DrawOrderOf(*d), d});
    }
    // The keys are read once above, so the sort compares plain numbers.
    std::sort(visible_.begin(), visible_.end(),
              [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
    if (ahead) {
        for (const SortItem& item : visible_)
            World::Guard(item.drawable, "Prefetch", [&] { item.drawable->Prefetch(*this, view); });
        for (Drawable* d : unseen_) World::Guard(d, "Prefetch", [&] { d->Prefetch(*this, view); });
    }
    // Sorted, the drawables come in no order of where they live in memory, and in a crowd of
    // thousands drawing was mostly waiting for each one's fields and its node's matrix. Both are asked
    // for some items ahead: the drawable first, then, once its node pointer is at hand, the matrix.
    constexpr size_t kAhead = 8;
    const size_t n = visible_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) {
            const char* next = reinterpret_cast<const char*>(visible_[i + 2 * kAhead].drawable);
            for (int line = 0; line < 4; ++line) __builtin_prefetch(next + 64 * line);
        }
        if (i + kAhead < n) visible_[i + kAhead].drawable->GetNode().PrefetchTransform();
        const SortItem& item = visible_[i];
        World::Guard(item.drawable, "Draw", [&] { item.drawable->Draw(*this, view); });
        ++stats_.drawablesDrawn;
    }
    Flush();
}

int Renderer::AddOverlayPass(int order, std::function<void(Renderer&)> pass) {
    Pass p{++lastPassId_, order, std::move(pass), false};
    if (runningPasses_)
        addedPasses_.push_back(std::move(p));
    else
        InsertPass(std::move(p));
    return lastPassId_;
}

void Renderer::InsertPass(Pass p) {
    auto at = std::upper_bound(passes_.begin(), passes_.end(), p.order,
                               [](int o, const Pass& q) { return o < q.order; });
    passes_.insert(at, std::move(p));
}

void Renderer::RemoveOverlayPass(int id) {
    // A pass still waiting here is not running, so it can be erased at once even in the middle of
    // a frame.
    std::erase_if(addedPasses_, [id](const Pass& p) { return p.id == id; });
    if (runningPasses_) {
        for (Pass& p : passes_)
            if (p.id == id) p.removed = true;  // not destroyed yet: it may be the one running now
        return;
    }
    std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

// ------------------------------------------------------------------------------------------ batching

void Renderer::Flush() {
    if (indices_.empty() || !sdl_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    if (batchTexture_) {
        // Geometry carries its colour in the vertices; a copy may have left the texture tinted.
        SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture_, 255);
        if (batchSampling_ == Sampling::Nearest)
            SampleNearest(batchTexture_);
        else if (batchTexture_ == nearest_)
            SampleNearest(nullptr);
    } else {
        // Plain-colour triangles blend by the renderer's draw mode, not a texture's: without this a
        // line fading out along its gradient would be drawn opaque.
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++stats_.geometryCalls;
    vertices_.clear();
    indices_.clear();
}

void Renderer::UseBatch(SDL_Texture* texture, Sampling sampling) {
    if (texture == batchTexture_) {
        // A scaled or turned piece makes its whole batch smooth rather than starting one of its own:
        // pictures drawn one to one sample the same pixels either way, and a room's sprites come
        // one to one and turned in turn.
        if (sampling != batchSampling_)
            batchSampling_ = sampling == Sampling::AsIs || batchSampling_ == Sampling::AsIs ? Sampling::AsIs
                                                                                            : Sampling::Smooth;
        return;
    }
    Flush();
    batchTexture_ = texture;
    batchSampling_ = sampling;
    batchPremultiplied_ = IsPremultiplied(texture);
}

void Renderer::SampleNearest(SDL_Texture* texture) {
    if (texture == nearest_ || !sdl_) return;
    // A texture's scale mode is read when SDL runs its queued draws, not when they were queued: the
    // draws so far go first, with the modes they were queued under.
    SDL_RenderFlush(sdl_);
    if (nearest_) SDL_SetTextureScaleMode(nearest_, SDL_ScaleModeLinear);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    nearest_ = texture;
}

void Renderer::DrawGeometry(const TextureRef& texture, const SDL_Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    UseBatch(texture.texture, SamplingFor(texture));
    const int base = static_cast<int>(vertices_.size());
    if (texture.texture &&
        (texture.width != texture.textureWidth || texture.height != texture.textureHeight)) {
        // Coordinates over the picture, to coordinates over the page it is on.
        const float sx = static_cast<float>(texture.width) / static_cast<float>(texture.textureWidth);
        const float sy = static_cast<float>(texture.height) / static_cast<float>(texture.textureHeight);
        const float ox = static_cast<float>(texture.x) / static_cast<float>(texture.textureWidth);
        const float oy = static_cast<float>(texture.y) / static_cast<float>(texture.textureHeight);
        for (int i = 0; i < vertexCount; ++i) {
            SDL_Vertex v = vertices[i];
            v.tex_coord = {ox + v.tex_coord.x * sx, oy + v.tex_coord.y * sy};
            vertices_.push_back(v);
        }
    } else {
        vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    }
    if (batchPremultiplied_)
        for (size_t i = static_cast<size_t>(base); i < vertices_.size(); ++i)
            vertices_[i].color = PremultipliedColor(vertices_[i].color);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void Renderer::AddQuad(SDL_Texture* texture, Sampling sampling, const Vec2 corners[4], const SDL_FPoint uv[4],
                       SDL_Color color) {
    UseBatch(texture, sampling);
    PushQuad(corners, uv, color);
}

// Two triangles over corners 0-1-2 and 0-2-3. An upright rectangle starts at its top-left corner, so
// the diagonal runs from there: SDL's software renderer then recognises the pair as a rectangle and
// copies it (with the texture's scale mode, as a copy would), where the other diagonal goes through
// its triangle filler, which samples nearest and can land a texel off.
void Renderer::PushQuad(const Vec2 corners[4], const SDL_FPoint uv[4], SDL_Color color) {
    if (batchPremultiplied_) color = PremultipliedColor(color);
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({{corners[i].x, corners[i].y}, color, uv[i]});
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int q : kQuad) indices_.push_back(base + q);
}

// A picture landing one to one on `dest` (whole pixels, the picture's own size), as the bands that hold
// its visible pixels, each an upright quad like any other.
void Renderer::AddFootprint(const TextureRef& tex, const SDL_FRect& dest, int flip, SDL_Color color) {
    const PictureFootprint& footprint = *tex.footprint;
    if (footprint.count == 0) return;  // nothing visible
    UseBatch(tex.texture, Sampling::Nearest);
    const float tw = static_cast<float>(tex.textureWidth), th = static_cast<float>(tex.textureHeight);
    for (int i = 0; i < footprint.count; ++i) {
        const PictureFootprint::Band& b = footprint.bands[static_cast<size_t>(i)];
        // The band on the screen (mirrored within the picture when flipped), and in the texture.
        int l = b.x0, r = b.x1, t = b.y0, bottom = b.y1;
        if (flip & SDL_FLIP_HORIZONTAL) {
            l = tex.width - b.x1;
            r = tex.width - b.x0;
        }
        if (flip & SDL_FLIP_VERTICAL) {
            t = tex.height - b.y1;
            bottom = tex.height - b.y0;
        }
        float ul = static_cast<float>(tex.x + b.x0) / tw, ur = static_cast<float>(tex.x + b.x1) / tw;
        float vt = static_cast<float>(tex.y + b.y0) / th, vb = static_cast<float>(tex.y + b.y1) / th;
        if (flip & SDL_FLIP_HORIZONTAL) std::swap(ul, ur);
        if (flip & SDL_FLIP_VERTICAL) std::swap(vt, vb);
        const float x0 = dest.x + static_cast<float>(l), x1 = dest.x + static_cast<float>(r);
        const float y0 = dest.y + static_cast<float>(t), y1 = dest.y + static_cast<float>(bottom);
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const SDL_FPoint uv[4] = {{ul, vt}, {ur, vt}, {ur, vb}, {ul, vb}};
        PushQuad(corners, uv, color);
    }
}

void Renderer::DrawQuad(const TextureRef& texture, const Vec2 corners[4], float u0, float v0, float u1,
                        float v1, SDL_Color color) {
    if (texture && DrawRectangle(texture, corners, u0, v0, u1, v1, color)) return;
    SDL_FPoint uv[4] = {};
    if (texture) {
        const float tw = static_cast<float>(texture.textureWidth),
                    th = static_cast<float>(texture.textureHeight);
        auto U = [&](float u) {
            return (static_cast<float>(texture.x) + u * static_cast<float>(texture.width)) / tw;
        };
        auto V = [&](float v) {
            return (static_cast<float>(texture.y) + v * static_cast<float>(texture.height)) / th;
        };
        uv[0] = {U(u0), V(v1)};
        uv[1] = {U(u1), V(v1)};
        uv[2] = {U(u1), V(v0)};
        uv[3] = {U(u0), V(v0)};
    }
    AddQuad(texture.texture, SamplingFor(texture), corners, uv, color);
}

// A quad whose edges are at right angles is a rectangle turned in the screen plane (the usual sprite:
// moved, scaled, turned about z, flipped). Upright ones are snapped to whole pixels; on the software
// renderer every rectangle goes out as a copy (its triangle path is several times slower and shows
// seams along the diagonal of large quads), elsewhere upright ones join the batch and turned ones go
// as triangles. Returns false for a quad it leaves to the triangles.
bool Renderer::DrawRectangle(const TextureRef& tex, const Vec2 c[4], float u0, float v0, float u1, float v1,
                             SDL_Color color) {
    const Vec2 e0 = c[1] - c[0];  // along u
    const Vec2 e1 = c[3] - c[0];  // along -v (up the picture)
    const float w = e0.Length(), h = e1.Length();
    if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
    const float dot = e0.x * e1.x + e0.y * e1.y;
    const Vec2 opposite = c[2] - c[3];
    if (std::fabs(dot) > 1e-3f * w * h || std::fabs(opposite.x - e0.x) > 0.01f ||
        std::fabs(opposite.y - e0.y) > 0.01f)
        return false;
    const float cross = e0.x * e1.y - e0.y * e1.x;  // negative for an unmirrored picture (y down)
    int flip = cross > 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    // SDL flips first, then turns clockwise (y down) about the destination's centre.
    const Vec2 xAxis = flip ? Vec2{-e0.x, -e0.y} : e0;
    // Most sprites are upright: no need to ask atan2 for the 0 it would give.
    double angle = xAxis.y == 0.0f && xAxis.x > 0.0f ? 0.0 : std::atan2(xAxis.y, xAxis.x) * kRadToDeg;
    if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
        angle = 0;  // half a turn is a flip both ways
        flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
    }
    const bool upright = std::fabs(angle) < 1e-3;
    if (!upright && !preferCopies_) return false;

    // The part of the texture shown, in whole texels.
    const bool whole = u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1;
    const int sx0 = tex.x + Snap(u0 * static_cast<float>(tex.width)),
              sx1 = tex.x + Snap(u1 * static_cast<float>(tex.width));
    const int sy0 = tex.y + Snap(v0 * static_cast<float>(tex.height)),
              sy1 = tex.y + Snap(v1 * static_cast<float>(tex.height));
    if (sx1 <= sx0 || sy1 <= sy0) return true;
    const SDL_Rect source{sx0, sy0, sx1 - sx0, sy1 - sy0};
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    // Within a pixel of the texture's size: drawn at exactly that size, the texture chose it so.
    const bool ownSize = whole && std::fabs(w - static_cast<float>(source.w)) < 1.0f &&
                         std::fabs(h - static_cast<float>(source.h)) < 1.0f;

    SDL_FRect dest;
    if (upright) {
        SDL_Rect snapped;
        if (ownSize) {
            snapped = {Snap(centre.x - static_cast<float>(source.w) * 0.5f),
                       Snap(centre.y - static_cast<float>(source.h) * 0.5f), source.w, source.h};
        } else {
            // Each edge on its nearest whole pixel: the pieces of a sliced picture still meet.
            const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                        maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
            const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                        maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
            snapped = {Snap(minX), Snap(minY), Snap(maxX) - Snap(minX), Snap(maxY) - Snap(minY)};
            if (snapped.w <= 0 || snapped.h <= 0) return true;
        }
        const bool oneToOne = snapped.w == source.w && snapped.h == source.h;
        if (oneToOne) ++stats_.exactCopies;
        dest = {static_cast<float>(snapped.x), static_cast<float>(snapped.y), static_cast<float>(snapped.w),
                static_cast<float>(snapped.h)};
        if (!preferCopies_ && oneToOne && whole && tex.footprint) {
            AddFootprint(tex, dest, flip, color);
        } else if (!preferCopies_) {
            const float tw = static_cast<float>(tex.textureWidth), th = static_cast<float>(tex.textureHeight);
            float ul = static_cast<float>(sx0) / tw, ur = static_cast<float>(sx1) / tw;
            float vt = static_cast<float>(sy0) / th, vb = static_cast<float>(sy1) / th;
            if (flip & SDL_FLIP_HORIZONTAL) std::swap(ul, ur);
            if (flip & SDL_FLIP_VERTICAL) std::swap(vt, vb);
            const float l = dest.x, r = dest.x + dest.w, t = dest.y, b = dest.y + dest.h;
            const Vec2 corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
            const SDL_FPoint uv[4] = {{ul, vt}, {ur, vt}, {ur, vb}, {ul, vb}};
            AddQuad(tex.texture, SamplingFor(tex), corners, uv, color);
        }
    } else {
        const float dw = ownSize ? static_cast<float>(source.w) : w,
                    dh = ownSize ? static_cast<float>(source.h) : h;
        dest = {centre.x - dw * 0.5f, centre.y - dh * 0.5f, dw, dh};
    }
    if (preferCopies_) {
        Flush();
        const SDL_Color tint = IsPremultiplied(tex.texture) ? PremultipliedColor(color) : color;
        SDL_SetTextureColorMod(tex.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex.texture, tint.a);
        if (upright && flip == SDL_FLIP_NONE) {
            const SDL_Rect d{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                             static_cast<int>(dest.h)};
            SDL_RenderCopy(sdl_, tex.texture, &source, &d);
        } else {
            SDL_RenderCopyExF(sdl_, tex.texture, &source, &dest, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        ++stats_.copyCalls;
    }
    if (record_) {
        record_->push_back({tex.texture,
                            source,
                            tex.picture,
                            tex.width,
                            tex.height,
                            {source.x - tex.x, source.y - tex.y, source.w, source.h},
                            dest,
                            angle,
                            static_cast<SDL_RendererFlip>(flip),
                            color});
    }
    return true;
}

// ------------------------------------------------------------------------------------------ helpers

void Renderer::DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, Color color,
                           double angleDegrees, SDL_RendererFlip flip) {
    if (!texture || !sdl_) return;
    Flush();
    if (texture == nearest_) SampleNearest(nullptr);  // copies may be scaled
    SDL_Color tint{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    if (IsPremultiplied(texture)) tint = PremultipliedColor(tint);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyExF(sdl_, texture, source, &dest, angleDegrees, nullptr, flip);
    // Batched geometry carries its colour in the vertices; leave the texture neutral for it.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void Renderer::DrawPicture(const Picture* picture, const SDL_FRect& dest, Color color, double angleDegrees,
                           SDL_RendererFlip flip) {
    if (!picture) return;
    const TextureRef t = Texture(*picture, dest.w, dest.h);
    const SDL_Rect source{t.x, t.y, t.width, t.height};
    DrawTexture(t.texture, &source, dest, color, angleDegrees, flip);
}

void Renderer::FillRect(const SDL_FRect& rect, Color color) {
    if (!sdl_) return;
    Flush();
    // SDL's draw blend mode starts as none, which would ignore the colour's alpha.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_RenderFillRectF(sdl_, &rect);
}

// ------------------------------------------------------------------------------------------ textures

TextureRef Renderer::Texture(const Picture& picture, float pixelWidth, float pixelHeight) {
    TextureSlot slot;
    return textures_.Get(picture, {pixelWidth, pixelHeight}, slot);
}

void Renderer::UseCopies(bool copies) {
    if (copies == preferCopies_) return;
    Flush();
    preferCopies_ = copies;
    textures_.UsePages(!copies);
    ReloadTextures();
}

void Renderer::ReloadTextures() {
    Flush();
    SampleNearest(nullptr);
    textures_.Reload();
    batchTexture_ = nullptr;
    batchPremultiplied_ = false;
    textureReset.Raise();
}

}  // namespace rt
