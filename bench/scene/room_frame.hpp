#pragma once
// RoomFrame: a play scene in a headless app, for the rooms' frame benchmarks. Each of our frames
// records the rectangles it sent to SDL; the bare loop draws those with textures of its own: it clears
// the screen and copies each picture our frame drew, from a texture of its own at its own size
// (smoothed like ours when it is turned), to the same whole-pixel rectangle, in the same order. Ours
// over that bare loop is what the game and the runtime add on top of SDL drawing the same pictures.
//
// Frames run in real time, as on a phone: a new size of a picture on show is made by the raster
// workers while the frame draws the one it has (with a fixed frame time the frame would wait for it).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/app/app.hpp"
#include "runtime/render/renderer.hpp"

namespace rt {
class RecordingBackend;
}

namespace bench {

class RoomFrame {
  public:
    static constexpr double kDt = 1.0 / 60.0;

    /// Starts the app on `scene` at width x height and runs it past its entry curtain. `files` names the
    /// benchmark's own preferences and picture cache (in the temporary folder).
    RoomFrame(const std::string& scene, int width, int height, const std::string& files);
    ~RoomFrame();

    rt::World& World() { return app_->GetWorld(); }
    /// One frame of ours, flushed to SDL.
    void Frame();
    /// The bare loop's textures for what the last frame drew (a new picture or size is rare once the
    /// room is running, and made here, outside the timing).
    void PrepareBare();
    void BareFrame();
    /// Copies of the last frame whose destination is not their source's size: SDL stretches them.
    int ResizedCopies() const;
    /// A finger event at a world point, the camera being at `cameraX` (it shows 10 units of height).
    void Touch(Uint32 type, float x, float y, float cameraX = 0) const;

    size_t CopyCount() const { return bare_.size(); }
    /// Sounds started, stopped or changed so far, as the headless run writes them down.
    size_t SoundEventsRecorded() const;
    const rt::RenderStats& Stats() const { return renderer_->Stats(); }

  private:
    struct Bare {
        SDL_Texture* texture;
        SDL_Rect source;
        rt::DrawnRectangle drawn;
    };

    int width_, height_;
    std::unique_ptr<rt::App> app_;
    rt::Renderer* renderer_ = nullptr;
    const rt::RecordingBackend* recording_ = nullptr;
    std::vector<rt::DrawnRectangle> drawn_;
    std::vector<Bare> bare_;
    std::map<std::tuple<const rt::Picture*, int, int>, SDL_Texture*> bareTextures_;
};

/// Ours and the bare loop of the same frame, interleaved so that clock and cache drift hit them alike;
/// `ratio` is ours / bare. `step` runs before each of our frames (a finger's move), inside its time.
/// Allocations are C++ heap allocations of our frames (SDL's own mallocs are not counted), read before
/// the counters allocate: allocs_per_frame is the frame thread's in frames that asked for no picture at
/// a new size and touched no sound; those that did are counted apart, as are other threads'.
void TimeRoomFrame(benchmark::State& state, RoomFrame& room, const std::function<void()>& step = {});

/// A file of the benchmark's own in the temporary folder.
std::string BenchFile(const std::string& name);

}  // namespace bench
