#include "runtime/render/picture_textures.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/core/log.hpp"
#include "runtime/render/premultiplied_alpha.hpp"

namespace rt {
namespace {

// The longest a frame that is not waiting for pictures waits for one it has nothing to show for:
// enough for pictures read from the disk cache, short enough that drawing new ones never stalls play.
constexpr auto kFrameWaitBudget = std::chrono::milliseconds(25);
// Atlas pages; smaller when the renderer cannot make textures that large.
constexpr int kPageSide = 2048;
constexpr int kMaxPages = 8;
// Textures of their own (large pictures) past this many bytes: the unused ones go without waiting.
constexpr uint64_t kOwnTextureBudget = 192ull << 20;

// Process-wide, never reset: a slot left from a destroyed renderer at the same address must not match.
std::atomic<uint64_t>& LastGeneration() {
    static std::atomic<uint64_t> n{0};
    return n;
}

int PageSideFor(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0) return kPageSide;
    int side = kPageSide;
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
    return side;
}

SDL_Texture* MakeTexture(SDL_Renderer* sdl, int w, int h, bool premultiplied) {
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, premultiplied ? PremultipliedBlendMode() : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A scale for a log line: "3.4e+38", "inf".
std::string Rough(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(v));
    return buf;
}

}  // namespace

PictureTextures::PictureTextures(SDL_Renderer* sdl)
    : sdl_(sdl), premultiplied_(CanBlendPremultiplied(sdl)), packer_(PageSideFor(sdl), kMaxPages, 1) {
    NewGeneration();
}

PictureTextures::~PictureTextures() {
    // Workers first: no job may still be running while the rest goes.
    workers_.reset();
    for (auto& [key, e] : entries_)
        if (e.state == State::Ready && !e.alloc && e.ref.texture) SDL_DestroyTexture(e.ref.texture);
    for (SDL_Texture* page : pages_)
        if (page) SDL_DestroyTexture(page);
    if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
}

void PictureTextures::UseWorkers(std::unique_ptr<RasterWorkers> workers) {
    workers_ = std::move(workers);
}

void PictureTextures::NewGeneration() {
    generation_ = ++LastGeneration();
}

bool PictureTextures::Waits() const {
    return waitForPictures_ || !workers_ || frame_ <= waitThroughFrame_;
}

void PictureTextures::SizeFor(Vec2 drawn, int& w, int& h) {
    float x = std::isfinite(drawn.x) ? std::fabs(drawn.x) : 1.0f;
    float y = std::isfinite(drawn.y) ? std::fabs(drawn.y) : 1.0f;
    const float largest = std::max(x, y);
    if (largest > kMaxSide) {
        // Keep the aspect; the copy is then scaled, which only pictures larger than any screen need.
        x *= kMaxSide / largest;
        y *= kMaxSide / largest;
    }
    w = std::clamp(static_cast<int>(std::lround(x)), 1, kMaxSide);
    h = std::clamp(static_cast<int>(std::lround(y)), 1, kMaxSide);
}

void PictureTextures::BeginFrame(uint64_t frame) {
    frame_ = frame;
    frameStart_ = std::chrono::steady_clock::now();
    counts_ = {};
    if (workers_ && waitForPictures_) {
        // A repeatable run: every picture asked for ahead (or at a size since left behind) is made by
        // the start of the next frame, so which textures exist, and which sizes are given up on below,
        // never depends on how quickly the workers got to them.
        while (!pending_.empty()) {
            const Key key = pending_.front();
            auto it = entries_.find(key);
            if (it != entries_.end() && it->second.job) {
                workers_->Finish(it->second.job);
                Complete(it->second);
            }
            if (!pending_.empty() && pending_.front() == key) pending_.erase(pending_.begin());
        }
    }
    if (workers_) {
        workers_->TakeFinished(finished_);
        for (const std::shared_ptr<RasterJob>& job : finished_) {
            auto it = entries_.find(Key{job->picture->Serial(), job->width, job->height});
            if (it != entries_.end() && it->second.job == job) Complete(it->second);
        }
        finished_.clear();
    }
    // Large pictures at sizes nobody shows any more go at once when they add up.
    if (ownBytes_ > kOwnTextureBudget) Sweep(1);
    // Sizes nobody asked for in the last frames (a tween has moved past them): not worth drawing.
    for (const Key& key : pending_) {
        auto it = entries_.find(key);
        if (it != entries_.end() && it->second.job && it->second.lastUsedFrame + 2 < frame_)
            it->second.job->cancelled = true;
    }
}

TextureRef PictureTextures::Get(const Picture& picture, Vec2 drawn, TextureSlot& slot) {
    return Find(picture, drawn, slot, Need::Now);
}

void PictureTextures::Prefetch(const Picture& picture, Vec2 drawn, TextureSlot& slot) {
    if (workers_ && workers_->ThreadCount() > 0) Find(picture, drawn, slot, Need::Soon);
}

TextureRef PictureTextures::Find(const Picture& picture, Vec2 drawn, TextureSlot& slot, Need need) {
    if (picture.IsBroken()) return Placeholder();
    Entry* current = nullptr;
    if (slot.owner == this && slot.generation == generation_ && slot.serial == picture.Serial())
        current = static_cast<Entry*>(slot.entry);
    // The steady case: the texture drawn last frame is still within a pixel of the drawn size.
    if (current && current->state == State::Ready &&
        std::fabs(static_cast<float>(current->ref.width) - drawn.x) < 1.0f &&
        std::fabs(static_cast<float>(current->ref.height) - drawn.y) < 1.0f) {
        current->lastUsedFrame = frame_;
        return current->ref;
    }
    if (current && current->state == State::Failed) return Placeholder();
    const Vec2 nat = picture.Size();
    const float scale = std::max(drawn.x / nat.x, drawn.y / nat.y);
    if (!(scale <= kMaxDrawScale)) {
        // A scale tween or a script gone wild; the scene checks caught whatever the file said.
        if (scaleWarned_.insert(picture.Serial()).second)
            Log::Warning("picture '" + picture.Path() + "' is drawn at " + Rough(scale) +
                         " times its size; its texture is made at " + Rough(kMaxDrawScale) + " at most");
        drawn = nat * kMaxDrawScale;
    }
    int w = 1, h = 1;
    SizeFor(drawn, w, h);
    if (slot.askedFrame != frame_) {
        slot.settled = slot.askedWidth == w && slot.askedHeight == h;
        slot.askedWidth = w;
        slot.askedHeight = h;
        slot.askedFrame = frame_;
    }
    const bool showing = current && current->state == State::Ready && current->lastUsedFrame + 1 >= frame_;
    // Capped at kMaxSide (the same texture, drawn scaled), or a size in motion (a tween, a sliding
    // cover): the texture on show, stretched, rather than a rasterisation for every passing size.
    if (showing && ((current->ref.width == w && current->ref.height == h) || !slot.settled)) {
        current->lastUsedFrame = frame_;
        return current->ref;
    }
    // A picture on show whose size changed has been scaled: the size it came to rest at is worth
    // keeping on disk only when it is seen again in a later run, which the next run will find out.
    Entry* asked = &Ask(picture, w, h, /*store=*/!showing, /*urgent=*/need == Need::Now);
    asked->lastUsedFrame = frame_;
    if (asked->state == State::Pending && need == Need::Now) {
        if (asked->job) asked->job->cancelled = false;  // wanted again after all
        if (Waits()) {
            // Twice at most: a worker may have skipped the job just before it was wanted again.
            for (int attempt = 0; attempt < 2 && asked->state == State::Pending; ++attempt) {
                if (workers_)
                    workers_->Finish(asked->job);
                else
                    RasterWorkers::Produce(*asked->job, nullptr);
                Complete(*asked);
                if (asked->state == State::Dropped) asked = &Ask(picture, w, h, !showing, true);
            }
            ++counts_.waits;
        } else if (!showing) {
            ++counts_.waits;
            if (workers_->WaitUntil(asked->job, frameStart_ + kFrameWaitBudget)) Complete(*asked);
        }
    }
    Entry& e = *asked;
    if (e.state == State::Ready || e.state == State::Failed) {
        if (need == Need::Now || !current) {
            slot.owner = this;
            slot.entry = &e;
            slot.serial = picture.Serial();
            slot.generation = generation_;
        }
        return e.state == State::Ready ? e.ref : Placeholder();
    }
    if (showing) {
        current->lastUsedFrame = frame_;  // the old size, stretched, until the new one is here
        return current->ref;
    }
    return {};
}

PictureTextures::Entry& PictureTextures::Ask(const Picture& picture, int w, int h, bool store, bool urgent) {
    const Key key{picture.Serial(), w, h};
    auto [it, added] = entries_.try_emplace(key);
    Entry& e = it->second;
    if (!added && e.state != State::Dropped) return e;
    if (failed_.count(key.serial)) {
        // It could not be drawn at another size either; do not try every size of a tween.
        e.state = State::Failed;
        return e;
    }
    e.state = State::Pending;
    auto job = std::make_shared<RasterJob>();
    job->picture = picture.weak_from_this().lock();
    if (!job->picture) job->picture = std::make_shared<const Picture>(picture);  // not shared: work on a copy
    job->width = w;
    job->height = h;
    job->store = store;
    job->premultiply = premultiplied_;
    e.picture = job->picture;
    e.job = job;
    pending_.push_back(key);
    ++counts_.asked;
    if (workers_) workers_->Submit(std::move(job), urgent);
    return e;
}

void PictureTextures::Complete(Entry& entry) {
    std::shared_ptr<RasterJob> job = std::move(entry.job);
    entry.job.reset();
    std::erase(pending_, Key{job->picture->Serial(), job->width, job->height});
    if (!job->image) {
        if (job->skipped) {
            entry.state = State::Dropped;
            return;
        }
        entry.state = State::Failed;
        if (failed_.insert(job->picture->Serial()).second)
            Log::Error("picture '" + job->picture->Path() + "': " + job->problem +
                       "; drawn as a placeholder");
        return;
    }
    Upload(entry, *job->image, job->footprint);
    if (entry.state == State::Ready) {
        ++counts_.made;
        if (job->fromDisk) ++counts_.fromDisk;
    }
}

void PictureTextures::Upload(Entry& entry, const PixelImage& image, const PictureFootprint& footprint) {
    const int w = image.width, h = image.height;
    entry.footprint = footprint;
    AtlasPacker::Allocation a = usePages_ ? packer_.Allocate(w, h) : AtlasPacker::Allocation{};
    if (a) {
        if (static_cast<size_t>(a.page) >= pages_.size())
            pages_.resize(static_cast<size_t>(a.page) + 1, nullptr);
        SDL_Texture*& page = pages_[static_cast<size_t>(a.page)];
        if (!page) page = sdl_ ? MakeTexture(sdl_, packer_.PageSide(), packer_.PageSide(), premultiplied_) : nullptr;
        if (!page) {
            packer_.Free(a);
            a = {};
        }
    }
    if (a) {
        SDL_Texture* page = pages_[static_cast<size_t>(a.page)];
        const SDL_Rect rect{a.x, a.y, w, h};
        SDL_UpdateTexture(page, &rect, image.pixels.data(), w * 4);
        // The gutter repeats the edge pixels with no alpha: a neighbour sampled by a scaled copy adds
        // nothing, and its colour does not darken the edge. Premultiplied, no alpha is no colour.
        const int side = w + 2;
        gutter_.resize(static_cast<size_t>(std::max(side, h)));
        const uint32_t keep = premultiplied_ ? 0u : 0x00FFFFFFu;
        auto clear = [keep](uint32_t p) { return p & keep; };
        for (int row : {0, h - 1}) {
            gutter_[0] = clear(image.At(0, row));
            for (int x = 0; x < w; ++x) gutter_[static_cast<size_t>(x) + 1] = clear(image.At(x, row));
            gutter_[static_cast<size_t>(w) + 1] = clear(image.At(w - 1, row));
            const SDL_Rect line{a.x - 1, row == 0 ? a.y - 1 : a.y + h, side, 1};
            SDL_UpdateTexture(page, &line, gutter_.data(), side * 4);
        }
        for (int column : {0, w - 1}) {
            for (int y = 0; y < h; ++y) gutter_[static_cast<size_t>(y)] = clear(image.At(column, y));
            const SDL_Rect line{column == 0 ? a.x - 1 : a.x + w, a.y, 1, h};
            SDL_UpdateTexture(page, &line, gutter_.data(), 4);
        }
        entry.alloc = a;
        entry.ref = {page, a.x, a.y, w, h, packer_.PageSide(), packer_.PageSide(), entry.picture.get(),
                     &entry.footprint};
        entry.state = State::Ready;
        return;
    }
    SDL_Texture* own = sdl_ ? MakeTexture(sdl_, w, h, premultiplied_) : nullptr;
    if (!own) {
        entry.state = State::Failed;
        Log::Error(std::string("could not make a ") + std::to_string(w) + "x" + std::to_string(h) +
                   " texture (" + SDL_GetError() + ")");
        return;
    }
    SDL_UpdateTexture(own, nullptr, image.pixels.data(), w * 4);
    ownBytes_ += image.ByteSize();
    entry.alloc = {};
    entry.ref = {own, 0, 0, w, h, w, h, entry.picture.get(), &entry.footprint};
    entry.state = State::Ready;
}

void PictureTextures::Release(Entry& entry) {
    if (entry.job) entry.job->cancelled = true;
    if (entry.state != State::Ready) return;
    if (entry.alloc)
        packer_.Free(entry.alloc);
    else if (entry.ref.texture)
        SDL_DestroyTexture(entry.ref.texture);
    entry.ref = {};
}

bool PictureTextures::Sweep(uint64_t unusedFrames) {
    bool dropped = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.state != State::Pending && e.lastUsedFrame + unusedFrames < frame_) {
            Release(e);
            it = entries_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (dropped) NewGeneration();  // slots may point at dropped entries
    return dropped;
}

void PictureTextures::Reload() {
    for (auto& [key, e] : entries_) Release(e);
    entries_.clear();
    pending_.clear();
    for (SDL_Texture* page : pages_)
        if (page) SDL_DestroyTexture(page);
    pages_.clear();
    packer_.Clear();
    ownBytes_ = 0;
    if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
    placeholder_ = {};
    NewGeneration();
    waitThroughFrame_ = frame_ + 2;
}

TextureRef PictureTextures::Placeholder() {
    if (!placeholder_.texture && sdl_) {
        // 4x4 magenta/black checker, drawn with nearest scaling so it stays a crisp checker.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        if (s) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    const Uint32 c = ((x + y) % 2 == 0) ? SDL_MapRGBA(s->format, 255, 0, 255, 255)
                                                        : SDL_MapRGBA(s->format, 0, 0, 0, 255);
                    static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
                }
            SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, s);
            SDL_FreeSurface(s);
            if (t) {
                SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
                placeholder_ = TextureRef::Whole(t);
            }
        }
    }
    return placeholder_;
}

}  // namespace rt
