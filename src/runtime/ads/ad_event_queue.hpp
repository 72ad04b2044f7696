#pragma once
// AdEventQueue: brings an ad network's reports onto the main thread. A network calls back on threads of
// its own; whatever it reports is posted here (from any thread) and runs on the main thread when the
// provider drains the queue in its frame stage, in the order posted. Reports posted while draining
// wait for the next frame, so a handler that loads again never sees its answer in the same frame. A
// report that throws is logged and the others still run; no report ever runs twice.
#include <functional>
#include <mutex>
#include <vector>

namespace rt {

class AdEventQueue {
  public:
    /// Thread-safe.
    void Post(std::function<void()> report);
    /// Main thread: runs every report posted before this call. Returns how many ran.
    int Drain();
    /// Thread-safe.
    size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace rt
