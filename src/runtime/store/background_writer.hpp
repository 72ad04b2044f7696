#pragma once
// BackgroundWriter: writes files atomically (AtomicFile) on a thread of its own, so a frame never waits
// for a disk. The game hands it a file's whole new text; the thread replaces the file with it.
//
// One thread does every write, one after the other, so two writes of one file never overlap. A write
// still waiting when a newer text for the same file arrives is replaced by it in its place in the
// queue: only the newest text is written, and a burst of changes costs one write. A removal waits for
// the writes queued before it and drops a waiting write of the same file. A write that fails (a
// read-only folder, a full disk) is logged once as an error, and no more until a write works again.
//
// All members may be called from any thread; the game calls them from the main thread.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <cstdint>
#include <string>
#include <thread>

namespace rt {

class BackgroundWriter {
  public:
    BackgroundWriter() = default;
    /// Finishes what is queued, then stops the thread.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Queues `text` to replace the file at `path` (see the class comment).
    void Write(std::string path, std::string text);
    /// Queues the removal of the file at `path` (a missing file is not an error).
    void Remove(std::string path);
    /// Waits until everything queued before the call is done.
    void Flush();
    /// What is queued for `path` and not on disk yet, which a read of the file must see instead of it.
    enum class Pending { Nothing, Text, Removal };
    /// The newest job queued for `path`; with Pending::Text, `text` gets the text to be written.
    Pending Waiting(const std::string& path, std::string& text) const;

    /// Writes that reached the disk, and writes that failed, since the writer was made.
    int Written() const;
    int Failed() const;

    /// Test seam: while held, the thread waits before each write it takes up (so a test can queue
    /// behind it); releasing lets it go on.
    void HoldForTest(bool hold);

  private:
    struct Job {
        std::string path;
        std::string text;
        bool remove = false;
    };
    void Run();
    void Push(Job job);

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the thread: a job, a release of the hold, or the end
    std::condition_variable done_;  // Flush: a job finished
    std::deque<Job> queue_;
    std::optional<Job> current_;  // the job being done, outside the lock
    uint64_t queued_ = 0;         // jobs ever queued
    uint64_t finished_ = 0;       // jobs ever done (a replaced one counts as done)
    int written_ = 0;
    int failed_ = 0;
    bool failing_ = false;
    bool hold_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace rt
