#include "runtime/render/renderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/core/log.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/render/sorting_layers.hpp"

namespace rt {
namespace {
constexpr int kMaxTextureSide = 4096;

// A scale for a log line: "3.4e+38", "inf".
std::string Rough(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(v));
    return buf;
}
constexpr uint64_t kSweepEveryFrames = 120;
constexpr uint64_t kUnusedFramesBeforeDrop = 600;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

ClassStatic<uint64_t> Renderer::lastGeneration_{0};

Renderer::Renderer(World& world, SDL_Renderer* sdl) : world_(world), sdl_(sdl) {
    NewGeneration();
    RefreshScreenSize();
    hook_ = world_.AddHook(Stage::Draw, [this] { DrawFrame(); });
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

Renderer::~Renderer() {
    world_.RemoveHook(hook_);
    for (auto& [key, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
}

void Renderer::NewGeneration() { generation_ = ++lastGeneration_.Get(); }

void Renderer::RefreshScreenSize() {
    int w = 0, h = 0;
    if (sdl_ && SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 && w > 0 && h > 0)
        screen_ = {static_cast<float>(w), static_cast<float>(h)};
}

// ------------------------------------------------------------------------------------------ the pass

void Renderer::DrawFrame() {
    ++frame_;
    stats_ = {};
    RefreshScreenSize();
    if (!sdl_) return;
    Camera* camera = Camera::Main(world_);
    Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(sdl_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(sdl_);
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
    if (frame_ % kSweepEveryFrames == 0) SweepTextures();
}

void Renderer::DrawWorld() {
    Camera* camera = Camera::Main(world_);
    const CameraView view(*camera, screen_);
    const auto& all = DrawList::Of(world_).Drawables();
    visible_.clear();
    stats_.drawablesConsidered = static_cast<int>(all.size());
    for (Drawable* d : all) {
        if (!d->IsActiveAndEnabled() || !view.Sees(d->Bounds())) continue;
        visible_.push_back({DrawOrderOf(*d), d});
    }
    // The keys are read once above, so the sort compares plain numbers.
    std::sort(visible_.begin(), visible_.end(),
              [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
    for (const SortItem& item : visible_) {
        World::Guard(item.drawable, "Draw", [&] { item.drawable->Draw(*this, view); });
        ++stats_.drawablesDrawn;
    }
    Flush();
}

int Renderer::AddOverlayPass(int order, std::function<void(Renderer&)> pass) {
    Pass p{++lastPassId_, order, std::move(pass), false};
    if (runningPasses_) addedPasses_.push_back(std::move(p));
    else InsertPass(std::move(p));
    return lastPassId_;
}

void Renderer::InsertPass(Pass p) {
    auto at = std::upper_bound(passes_.begin(), passes_.end(), p.order, [](int o, const Pass& q) { return o < q.order; });
    passes_.insert(at, std::move(p));
}

void Renderer::RemoveOverlayPass(int id) {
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
    }
    SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.geometryCalls;
    vertices_.clear();
    indices_.clear();
}

void Renderer::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void Renderer::DrawQuad(SDL_Texture* texture, const Vec2 corners[4], float u0, float v0, float u1, float v1, SDL_Color color) {
    if (texture && CopyRectangle(texture, corners, u0, v0, u1, v1, color)) return;
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{corners[0].x, corners[0].y}, color, {u0, v1}});
    vertices_.push_back({{corners[1].x, corners[1].y}, color, {u1, v1}});
    vertices_.push_back({{corners[2].x, corners[2].y}, color, {u1, v0}});
    vertices_.push_back({{corners[3].x, corners[3].y}, color, {u0, v0}});
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int q : quad) indices_.push_back(base + q);
}

// A quad whose edges are at right angles is a rectangle turned in the screen plane (the usual sprite:
// moved, scaled, turned about z, flipped). Those go out as SDL_RenderCopyExF: every SDL backend
// batches copies itself, and the software renderer blits them, where its triangle path is several
// times slower and shows seams along the diagonal of large quads. Only quads projected from a 3D turn
// or skewed by a parent's scale need triangles.
bool Renderer::CopyRectangle(SDL_Texture* texture, const Vec2 c[4], float u0, float v0, float u1, float v1, SDL_Color color) {
    const Vec2 e0 = c[1] - c[0];  // along u
    const Vec2 e1 = c[3] - c[0];  // along -v (up the picture)
    const float w = e0.Length(), h = e1.Length();
    if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
    const float dot = e0.x * e1.x + e0.y * e1.y;
    const Vec2 opposite = c[2] - c[3];
    if (std::fabs(dot) > 1e-3f * w * h || std::fabs(opposite.x - e0.x) > 0.01f || std::fabs(opposite.y - e0.y) > 0.01f)
        return false;
    const float cross = e0.x * e1.y - e0.y * e1.x;  // negative for an unmirrored picture (y down)
    const bool mirrored = cross > 0;
    // SDL flips first, then turns clockwise (y down) about the destination's centre.
    const Vec2 xAxis = mirrored ? Vec2{-e0.x, -e0.y} : e0;
    const double angle = std::atan2(xAxis.y, xAxis.x) * kRadToDeg;
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    const SDL_FRect dest{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    SDL_Rect source;
    const SDL_Rect* src = nullptr;
    if (u0 != 0 || v0 != 0 || u1 != 1 || v1 != 1) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const int x0 = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
        const int y0 = static_cast<int>(std::lround(v0 * static_cast<float>(th)));
        const int x1 = static_cast<int>(std::lround(u1 * static_cast<float>(tw)));
        const int y1 = static_cast<int>(std::lround(v1 * static_cast<float>(th)));
        if (x1 <= x0 || y1 <= y0) return true;
        source = {x0, y0, x1 - x0, y1 - y0};
        src = &source;
    }
    Flush();
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (angle == 0 && !mirrored) SDL_RenderCopyF(sdl_, texture, src, &dest);
    else SDL_RenderCopyExF(sdl_, texture, src, &dest, angle, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    ++stats_.copyCalls;
    return true;
}

// ------------------------------------------------------------------------------------------ helpers

void Renderer::DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, Color color,
                           double angleDegrees, SDL_RendererFlip flip) {
    if (!texture || !sdl_) return;
    Flush();
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
    SDL_RenderCopyExF(sdl_, texture, source, &dest, angleDegrees, nullptr, flip);
    // Batched geometry carries its colour in the vertices; leave the texture neutral for it.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void Renderer::DrawPicture(const Picture* picture, const SDL_FRect& dest, Color color, double angleDegrees,
                           SDL_RendererFlip flip) {
    if (!picture) return;
    TextureRef t = Texture(*picture, dest.w, dest.h);
    DrawTexture(t.texture, nullptr, dest, color, angleDegrees, flip);
}

void Renderer::FillRect(const SDL_FRect& rect, Color color) {
    if (!sdl_) return;
    Flush();
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_RenderFillRectF(sdl_, &rect);
}

// ------------------------------------------------------------------------------------------ textures

int Renderer::SizeBucket(float scale) {
    if (!(scale > 0)) return -64;
    // Far past any texture side either way; clamping first keeps the cast defined for infinity.
    scale = std::clamp(scale, 1e-8f, 1e8f);
    // The small epsilon keeps exact steps (scale 1, 2, ...) in their own bucket despite rounding.
    return static_cast<int>(std::ceil(8.0f * std::log2(scale) - 1e-3f));
}

float Renderer::BucketScale(int bucket) { return std::exp2(static_cast<float>(bucket) / 8.0f); }

TextureRef Renderer::Texture(const Picture& picture, float pixelWidth, float pixelHeight) {
    const Vec2 nat = picture.Size();
    const float scale = std::max(pixelWidth / nat.x, pixelHeight / nat.y);
    TextureSlot slot;
    return TextureAtScale(picture, scale, slot);
}

TextureRef Renderer::TextureAtScale(const Picture& picture, float scale, TextureSlot& slot) {
    if (picture.IsBroken()) return PlaceholderTexture();
    int bucket = 0;
    if (picture.IsSvg()) {
        if (!(scale <= kMaxDrawScale)) {
            // A scale tween or a script gone wild; the scene checks caught whatever the file said.
            if (scaleWarned_.insert(picture.Serial()).second)
                Log::Warning("picture '" + picture.Path() + "' is drawn at " + Rough(scale) +
                             " times its size; its texture is made at " + Rough(kMaxDrawScale) + " at most");
            scale = kMaxDrawScale;
        }
        bucket = SizeBucket(scale);
        // Never past the largest texture side, and never below one pixel.
        const Vec2 nat = picture.Size();
        const float side = std::max(nat.x, nat.y);
        while (bucket > -64 && side * BucketScale(bucket) > kMaxTextureSide) --bucket;
        while (side * BucketScale(bucket) < 1.0f) ++bucket;
    }
    CachedTexture* entry = nullptr;
    if (slot.owner == this && slot.generation == generation_ && slot.serial == picture.Serial() && slot.bucket == bucket) {
        entry = static_cast<CachedTexture*>(slot.entry);
    } else {
        entry = &Entry(picture, bucket);
        slot.owner = this;
        slot.entry = entry;
        slot.serial = picture.Serial();
        slot.bucket = bucket;
        slot.generation = generation_;
    }
    entry->lastUsedFrame = frame_;
    if (!entry->texture) return PlaceholderTexture();
    return {entry->texture, entry->width, entry->height};
}

Renderer::CachedTexture& Renderer::Entry(const Picture& picture, int bucket) {
    auto [it, added] = textures_.try_emplace({picture.Serial(), bucket});
    if (added) Make(it->second, picture, bucket);
    return it->second;
}

void Renderer::Make(CachedTexture& entry, const Picture& picture, int bucket) {
    if (!sdl_) return;
    const std::string& bytes = picture.Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = nullptr;
    if (picture.IsSvg()) {
        const Vec2 nat = picture.Size();
        const float k = BucketScale(bucket);
        const int w = std::clamp(static_cast<int>(std::ceil(nat.x * k - 1e-3f)), 1, kMaxTextureSide);
        const int h = std::clamp(static_cast<int>(std::ceil(nat.y * k - 1e-3f)), 1, kMaxTextureSide);
        surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
    } else {
        surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    }
    if (!surface) {
        picture.MarkBroken(std::string("SDL_image could not read it (") + IMG_GetError() + ")");
        return;
    }
    entry.texture = SDL_CreateTextureFromSurface(sdl_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (!entry.texture) {
        Log::Error("picture '" + picture.Path() + "': could not make a texture (" + SDL_GetError() + ")");
        return;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    ++stats_.texturesMade;
}

TextureRef Renderer::PlaceholderTexture() {
    if (!placeholder_.texture && sdl_) {
        // 4x4 magenta/black checker, drawn with nearest scaling so it stays a crisp checker.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        if (s) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    Uint32 c = ((x + y) % 2 == 0) ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255);
                    static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
                }
            placeholder_.texture = SDL_CreateTextureFromSurface(sdl_, s);
            SDL_FreeSurface(s);
            if (placeholder_.texture) {
                SDL_SetTextureScaleMode(placeholder_.texture, SDL_ScaleModeNearest);
                placeholder_.width = placeholder_.height = 4;
            }
        }
    }
    return {placeholder_.texture, placeholder_.width, placeholder_.height};
}

void Renderer::SweepTextures() {
    bool dropped = false;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.lastUsedFrame + kUnusedFramesBeforeDrop < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (dropped) NewGeneration();  // slots may point at dropped entries
}

void Renderer::ReloadTextures() {
    Flush();
    for (auto& [key, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    textures_.clear();
    if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
    placeholder_ = {};
    batchTexture_ = nullptr;
    NewGeneration();
    textureReset.Raise();
}

}  // namespace rt
