#include "scene/room_frame.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "game/game_registration.hpp"
#include "runtime/audio/audio_service.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/picture_rasteriser.hpp"
#include "scene/allocation_counter.hpp"
#include "scene/ours_over_bare.hpp"

namespace bench {

std::string BenchFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("playhouse_" + name)).string();
}

RoomFrame::RoomFrame(const std::string& scene, int width, int height, const std::string& files)
    : width_(width), height_(height) {
    rt::AppOptions o;
    o.headless = true;
    o.scene = scene;
    o.width = width;
    o.height = height;
    o.fixedDt = 0;
    o.prefsFile = BenchFile(files + "_prefs.txt");
    o.pictureCache = BenchFile(files + "_pictures");
    std::remove(o.prefsFile.c_str());
    app_ = std::make_unique<rt::App>(o);
    if (app_->Start() != 0) std::abort();
    game::RegisterGameComponents();
    rt::World& w = app_->GetWorld();
    if (!rt::SceneManager::Find(w)->LoadSceneNow(scene)) std::abort();
    renderer_ = w.FindService<rt::Renderer>();
    if (auto* audio = w.FindService<rt::AudioService>()) recording_ = audio->Recording();
    drawn_.reserve(256);
    renderer_->RecordRectangles(&drawn_);
    for (int i = 0; i < 150; ++i) Frame();  // the entry curtain lifts at 1.5 s; every texture is made
    PrepareBare();
}

RoomFrame::~RoomFrame() {
    renderer_->RecordRectangles(nullptr);
    for (auto& [key, t] : bareTextures_) SDL_DestroyTexture(t);
}

void RoomFrame::Frame() {
    drawn_.clear();
    World().Frame(kDt);
    SDL_RenderFlush(renderer_->Sdl());
}

void RoomFrame::PrepareBare() {
    bare_.clear();
    for (const rt::DrawnRectangle& d : drawn_) {
        SDL_Texture* texture = d.texture;  // texts and other textures of their own are used as they are
        SDL_Rect source = d.source;
        if (d.picture) {
            SDL_Texture*& own = bareTextures_[{d.picture, d.pictureWidth, d.pictureHeight}];
            if (!own) {
                const rt::PixelImage image =
                    rt::PictureRasteriser::Rasterise(*d.picture, d.pictureWidth, d.pictureHeight).image;
                own = SDL_CreateTexture(renderer_->Sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                        image.width, image.height);
                SDL_UpdateTexture(own, nullptr, image.pixels.data(), image.width * 4);
                SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
                // Smoothed as ours are. A smooth turn costs SDL more than a nearest one (the living room's
                // carried toy: a sixth of the frame), and ours pays for the smooth one.
                SDL_SetTextureScaleMode(own, SDL_ScaleModeLinear);
            }
            texture = own;
            source = d.pictureSource;
        }
        bare_.push_back({texture, source, d});
    }
}

size_t RoomFrame::SoundEventsRecorded() const {
    return recording_ ? recording_->Events().size() : 0;
}

int RoomFrame::ResizedCopies() const {
    int n = 0;
    for (const Bare& b : bare_)
        if (std::lround(b.drawn.dest.w) != b.source.w || std::lround(b.drawn.dest.h) != b.source.h) ++n;
    return n;
}

void RoomFrame::BareFrame() {
    SDL_Renderer* r = renderer_->Sdl();
    SDL_SetRenderDrawColor(r, 199, 233, 251, 255);
    SDL_RenderClear(r);
    for (const Bare& b : bare_) {
        SDL_SetTextureColorMod(b.texture, b.drawn.color.r, b.drawn.color.g, b.drawn.color.b);
        SDL_SetTextureAlphaMod(b.texture, b.drawn.color.a);
        if (b.drawn.angle == 0 && b.drawn.flip == SDL_FLIP_NONE) {
            const SDL_Rect dest{static_cast<int>(b.drawn.dest.x), static_cast<int>(b.drawn.dest.y),
                                static_cast<int>(b.drawn.dest.w), static_cast<int>(b.drawn.dest.h)};
            SDL_RenderCopy(r, b.texture, &b.source, &dest);
        } else {
            SDL_RenderCopyExF(r, b.texture, &b.source, &b.drawn.dest, b.drawn.angle, nullptr, b.drawn.flip);
        }
    }
    SDL_RenderFlush(r);
}

void RoomFrame::Touch(Uint32 type, float x, float y, float cameraX) const {
    const float half = 5.0f * static_cast<float>(width_) / static_cast<float>(height_);
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 0;
    e.tfinger.x = 0.5f + (x - cameraX) / (2 * half);
    e.tfinger.y = 0.5f - y / 10.0f;
    rt::InputService::Of(app_->GetWorld()).HandleEvent(e);
}

void TimeRoomFrame(benchmark::State& state, RoomFrame& room, const std::function<void()>& step) {
    // Frames that ask for a picture at a size not on hand, or whose sounds the headless run writes down
    // (started, stopped, turned up or down), are counted apart: the new size's bookkeeping and the log
    // of sounds allocate by their nature, and only as often as such frames come. Every other frame is
    // the steady case and must allocate nothing. Other threads' allocations (the raster workers drawing
    // the new sizes) are counted apart too.
    uint64_t steadyAllocations = 0, eventfulAllocations = 0, otherThreads = 0;
    uint64_t steadyFrames = 0, eventfulFrames = 0, made = 0, resized = 0;
    TimeOursOverBare(
        state,
        [&] {
            const uint64_t before = AllocationCount(), ownBefore = ThreadAllocationCount();
            const size_t soundsBefore = room.SoundEventsRecorded();
            if (step) step();
            room.Frame();
            const uint64_t own = ThreadAllocationCount() - ownBefore;
            otherThreads += AllocationCount() - before - own;
            if (room.Stats().picturesAsked > 0 || room.SoundEventsRecorded() != soundsBefore) {
                eventfulAllocations += own;
                ++eventfulFrames;
            } else {
                steadyAllocations += own;
                ++steadyFrames;
            }
            made += room.Stats().texturesMade;
        },
        [&] {
            room.PrepareBare();
            resized += room.ResizedCopies();
        },
        [&] { room.BareFrame(); });
    const double frames = static_cast<double>(state.iterations());
    auto per = [](uint64_t n, uint64_t of) {
        return of ? static_cast<double>(n) / static_cast<double>(of) : 0.0;
    };
    // No steady frame at all says nothing about the steady case: shown as nan rather than as 0.
    state.counters["allocs_per_frame"] =
        steadyFrames ? per(steadyAllocations, steadyFrames) : std::numeric_limits<double>::quiet_NaN();
    // How often a frame asked for a new size or sounded, and what each such frame allocated.
    state.counters["eventful_frames_share"] = per(eventfulFrames, steadyFrames + eventfulFrames);
    state.counters["allocs_per_eventful_frame"] = per(eventfulAllocations, eventfulFrames);
    state.counters["worker_allocs_per_frame"] = static_cast<double>(otherThreads) / frames;
    // Pictures made at a new size, and copies SDL stretches (turned ones too). A frame that only moves
    // and turns what is on show keeps both at 0; particles that grow or shrink are stretched copies.
    state.counters["textures_made_per_frame"] = static_cast<double>(made) / frames;
    state.counters["resized_copies_per_frame"] = static_cast<double>(resized) / frames;
    state.counters["copies"] = static_cast<double>(room.CopyCount());
    state.counters["exact_copies"] = room.Stats().exactCopies;
    // Triangles the bare loop does not draw.
    state.counters["geometry_calls"] = room.Stats().geometryCalls;
}

}  // namespace bench
