#include "runtime/render/raster_workers.hpp"

#include <SDL.h>

#include <algorithm>

#include "runtime/render/picture_rasteriser.hpp"
#include "runtime/render/premultiplied_alpha.hpp"

namespace rt {
namespace {
template <class C>
bool EraseOne(C& c, const std::shared_ptr<RasterJob>& job) {
    auto it = std::find(c.begin(), c.end(), job);
    if (it == c.end()) return false;
    c.erase(it);
    return true;
}
// SDL keeps one shared, counted record per pixel format and frees it when the last surface using it
// goes, so workers making and freeing surfaces of the same formats would make and free that record
// again and again, from several threads. Holding one of each format the rasteriser meets, made here
// on the main thread before any worker starts, keeps them for the life of the program.
void HoldPixelFormats() {
    static const bool held = [] {
        for (Uint32 f : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB24,
                         SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGRA32})
            SDL_AllocFormat(f);
        return true;
    }();
    (void)held;
}

}  // namespace

RasterWorkers::RasterWorkers(int threads, std::shared_ptr<const PictureDiskCache> disk, uint64_t trimBytes)
    : disk_(std::move(disk)) {
    if (threads > 0) HoldPixelFormats();
    for (int i = 0; i < threads; ++i) {
        const uint64_t trim = i == 0 && disk_ ? trimBytes : 0;
        threads_.emplace_back([this, trim] { Run(trim); });
    }
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::shared_ptr<const PixelImage> RasterWorkers::Produce(RasterJob& job, const PictureDiskCache* disk) {
    if (job.cancelled.load()) {
        job.skipped = true;
        return nullptr;
    }
    const PictureDiskCache::Key key{job.picture->ContentHash(), job.width, job.height};
    if (disk) {
        if (std::optional<PixelImage> found = disk->Find(key, job.picture->Path())) {
            job.footprint = PictureFootprint::Of(*found);
            if (job.premultiply) PremultiplyAlpha(*found);
            job.image = std::make_shared<const PixelImage>(std::move(*found));
            job.fromDisk = true;
            return nullptr;
        }
    }
    PictureRasteriser::Result r = PictureRasteriser::Rasterise(*job.picture, job.width, job.height);
    if (!r.problem.empty()) {
        job.problem = std::move(r.problem);
        return nullptr;
    }
    job.footprint = PictureFootprint::Of(r.image);
    const bool toDisk = disk && job.store;
    if (!job.premultiply) {
        auto image = std::make_shared<const PixelImage>(std::move(r.image));
        job.image = image;
        return toDisk ? image : nullptr;
    }
    // The disk keeps the plain pixels, so a cache entry does not depend on the renderer it was made for.
    std::shared_ptr<const PixelImage> plain;
    if (toDisk) plain = std::make_shared<const PixelImage>(r.image);
    PremultiplyAlpha(r.image);
    job.image = std::make_shared<const PixelImage>(std::move(r.image));
    return plain;
}

void RasterWorkers::Submit(std::shared_ptr<RasterJob> job, bool urgent) {
    {
        std::lock_guard lock(mutex_);
        if (urgent)
            queue_.push_front(std::move(job));
        else
            queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RasterWorkers::Done(const std::shared_ptr<RasterJob>& job, std::shared_ptr<const PixelImage> toStore,
                         bool handOut) {
    // Called with the mutex held.
    EraseOne(running_, job);
    if (handOut) finished_.push_back(job);
    if (toStore) {
        const PictureDiskCache::Key key{job->picture->ContentHash(), job->width, job->height};
        if (threads_.empty())
            disk_->Store(key, *toStore);  // nobody to hand it to
        else
            stores_.push_back({key, std::move(toStore)});
    }
    done_.notify_all();
    if (!stores_.empty()) wake_.notify_one();
}

void RasterWorkers::RunHere(std::unique_lock<std::mutex>& lock, const std::shared_ptr<RasterJob>& job,
                            bool handOut) {
    running_.push_back(job);
    lock.unlock();
    std::shared_ptr<const PixelImage> toStore = Produce(*job, disk_.get());
    lock.lock();
    Done(job, std::move(toStore), handOut);
}

void RasterWorkers::Finish(const std::shared_ptr<RasterJob>& job) {
    std::unique_lock lock(mutex_);
    if (EraseOne(finished_, job)) return;
    const bool queued = EraseOne(queue_, job);
    if (queued || std::find(running_.begin(), running_.end(), job) == running_.end()) {
        // Not started (or never submitted): do it here rather than wait for a worker to get to it.
        RunHere(lock, job, /*handOut=*/false);
        return;
    }
    done_.wait(lock, [&] { return std::find(running_.begin(), running_.end(), job) == running_.end(); });
    EraseOne(finished_, job);
}

bool RasterWorkers::WaitUntil(const std::shared_ptr<RasterJob>& job,
                              std::chrono::steady_clock::time_point deadline) {
    if (threads_.empty()) {
        Finish(job);
        return true;
    }
    std::unique_lock lock(mutex_);
    if (EraseOne(finished_, job)) return true;
    auto queued = std::find(queue_.begin(), queue_.end(), job);
    const bool running = std::find(running_.begin(), running_.end(), job) != running_.end();
    if (queued == queue_.end() && !running) return false;  // not ours to wait for
    if (queued != queue_.end() && queued != queue_.begin()) {
        queue_.erase(queued);
        queue_.push_front(job);  // someone is waiting for it: next in line
    }
    const bool done = done_.wait_until(lock, deadline, [&] {
        return std::find(finished_.begin(), finished_.end(), job) != finished_.end();
    });
    if (done) EraseOne(finished_, job);
    return done;
}

void RasterWorkers::TakeFinished(std::vector<std::shared_ptr<RasterJob>>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    out.swap(finished_);
}

size_t RasterWorkers::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_.size();
}

void RasterWorkers::WaitIdle() {
    std::unique_lock lock(mutex_);
    if (threads_.empty()) {
        while (!queue_.empty()) {
            std::shared_ptr<RasterJob> job = queue_.front();
            queue_.pop_front();
            RunHere(lock, job, /*handOut=*/true);
        }
        return;
    }
    done_.wait(lock, [&] { return queue_.empty() && stores_.empty() && running_.empty() && busy_ == 0; });
}

void RasterWorkers::Run(uint64_t trimBytes) {
    if (trimBytes > 0) disk_->Trim(trimBytes);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty() || !stores_.empty(); });
        if (!stop_ && !queue_.empty()) {
            std::shared_ptr<RasterJob> job = queue_.front();
            queue_.pop_front();
            running_.push_back(job);
            ++busy_;
            lock.unlock();
            std::shared_ptr<const PixelImage> toStore = Produce(*job, disk_.get());
            lock.lock();
            --busy_;
            Done(job, std::move(toStore), /*handOut=*/true);
            continue;
        }
        if (!stores_.empty()) {
            // Pixels are kept even when stopping: the next start-up is what they are for.
            StoreTask task = std::move(stores_.front());
            stores_.pop_front();
            ++busy_;
            lock.unlock();
            disk_->Store(task.key, *task.image);
            task.image.reset();
            lock.lock();
            --busy_;
            done_.notify_all();
            continue;
        }
        if (stop_) return;
    }
}

}  // namespace rt
