#pragma once
// RasterWorkers: a few threads that turn pictures into pixels in the background, so that a frame
// never waits for a picture it does not show and a scene's pictures are ready before the camera gets
// to them. Each job first looks in the disk cache and otherwise rasterises (PictureRasteriser), then
// hands the pixels back; keeping new pixels on disk is done afterwards, at a lower priority, so it
// never delays a picture someone waits for.
//
// The Renderer submits jobs and, once a frame, takes the finished ones to upload them (SDL textures
// are made on the main thread only). A frame that must show a picture now calls Finish: a job still
// queued is then done at once on the calling thread, a job already running is waited for.
//
// With zero threads nothing runs in the background: Finish does the work, and queued jobs wait for it.
// Thread-safe: one mutex guards the queues; the jobs' inputs are immutable and their outputs are
// written by one thread and read after a hand-over under that mutex.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/render/picture_disk_cache.hpp"
#include "runtime/render/raster_job.hpp"

namespace rt {

class RasterWorkers {
  public:
    /// `threads` workers (0: none) reading and writing `disk` (null: no disk cache). With `trimBytes`,
    /// the first worker trims the disk cache to that size before it takes any job.
    RasterWorkers(int threads, std::shared_ptr<const PictureDiskCache> disk, uint64_t trimBytes = 0);
    /// Stops the workers: jobs not started are dropped, pixels waiting to be stored are stored.
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    /// Queues a job; `urgent` ones go before the others (a frame waits for them).
    void Submit(std::shared_ptr<RasterJob> job, bool urgent = false);
    /// Returns when `job` is done: it is done here if no worker has started it yet. The job is not
    /// handed out again by TakeFinished.
    void Finish(const std::shared_ptr<RasterJob>& job);
    /// Waits until `job` is done or `deadline` passes, moving it to the front if it is still queued.
    /// True when done (it is then not handed out by TakeFinished). With zero threads: as Finish.
    bool WaitUntil(const std::shared_ptr<RasterJob>& job, std::chrono::steady_clock::time_point deadline);
    /// Moves the jobs finished since the last call into `out` (cleared first). Main thread.
    void TakeFinished(std::vector<std::shared_ptr<RasterJob>>& out);
    /// Jobs queued or running, not yet taken.
    size_t Pending() const;
    /// Blocks until every queued job and every disk write is done (tests and benchmarks).
    void WaitIdle();

    int ThreadCount() const { return static_cast<int>(threads_.size()); }
    const PictureDiskCache* Disk() const { return disk_.get(); }

    /// The work of one job, on the calling thread: the disk cache, else the rasteriser. Returns the
    /// pixels to store afterwards (null when there is nothing new to keep).
    static std::shared_ptr<const PixelImage> Produce(RasterJob& job, const PictureDiskCache* disk);

  private:
    struct StoreTask {
        PictureDiskCache::Key key;
        std::shared_ptr<const PixelImage> image;
    };
    void Run(uint64_t trimBytes);
    /// Does `job` on this thread; called and returns with `lock` held.
    void RunHere(std::unique_lock<std::mutex>& lock, const std::shared_ptr<RasterJob>& job, bool handOut);
    void Done(const std::shared_ptr<RasterJob>& job, std::shared_ptr<const PixelImage> toStore, bool handOut);

    std::shared_ptr<const PictureDiskCache> disk_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // workers: a job or a store arrived, or stop
    std::condition_variable done_;  // Finish and WaitIdle: something finished
    std::deque<std::shared_ptr<RasterJob>> queue_;
    std::deque<StoreTask> stores_;
    std::vector<std::shared_ptr<RasterJob>> running_;
    std::vector<std::shared_ptr<RasterJob>> finished_;
    int busy_ = 0;  // workers inside a job or a store
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace rt
