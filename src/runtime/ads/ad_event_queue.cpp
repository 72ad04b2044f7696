#include "runtime/ads/ad_event_queue.hpp"

#include <exception>

#include "runtime/core/log.hpp"

namespace rt {

void AdEventQueue::Post(std::function<void()> report) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(report));
}

int AdEventQueue::Drain() {
    // The batch is this call's own: a report that throws, or one that drains again, can never leave
    // reports behind to run a second time.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(queue_);
    }
    for (auto& report : batch) {
        try {
            report();
        } catch (const std::exception& e) {
            Log::Error(std::string("ads: a report of the ad network threw: ") + e.what());
        } catch (...) {
            Log::Error("ads: a report of the ad network threw: unknown exception");
        }
    }
    return static_cast<int>(batch.size());
}

size_t AdEventQueue::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace rt
