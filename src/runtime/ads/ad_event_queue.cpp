/*
 * Keeps two lists, one filled by posting threads and one being run.
 */
#include "runtime/ads/ad_event_queue.hpp"

namespace rt {

void AdEventQueue::Post(std::function<void()> report) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(report));
}

int AdEventQueue::Drain() {
    {
        // The lock covers only the swap, so a running report can call Post without deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        running_.swap(queue_);
    }
    int n = 0;
    for (auto& report : running_) {
        report();
        ++n;
    }
    running_.clear();
    return n;
}

size_t AdEventQueue::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace rt
