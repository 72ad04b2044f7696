#include "runtime/store/background_writer.hpp"

#include <cstdio>
#include <filesystem>

#include "runtime/core/log.hpp"
#include "runtime/store/atomic_file.hpp"

namespace rt {

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        hold_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::Push(Job job) {
    {
        std::lock_guard lock(mutex_);
        bool merged = false;
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (it->path != job.path) continue;
            if (!job.remove && !it->remove) {
                // The newer text takes the waiting write's place: one write instead of two.
                it->text = std::move(job.text);
                merged = true;
            } else if (job.remove && !it->remove) {
                // A file about to be removed need not be written first.
                queue_.erase(it);
                ++finished_;
            }
            break;
        }
        if (!merged) {
            queue_.push_back(std::move(job));
            ++queued_;
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

void BackgroundWriter::Write(std::string path, std::string text) {
    Push(Job{std::move(path), std::move(text), false});
}

void BackgroundWriter::Remove(std::string path) {
    Push(Job{std::move(path), {}, true});
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    const uint64_t target = queued_;
    done_.wait(lock, [&] { return finished_ >= target; });
}

BackgroundWriter::Pending BackgroundWriter::Waiting(const std::string& path, std::string& text) const {
    std::lock_guard lock(mutex_);
    // The newest job for the file wins: the queue's last one, else the one being done.
    const Job* newest = nullptr;
    for (auto it = queue_.rbegin(); it != queue_.rend() && !newest; ++it)
        if (it->path == path) newest = &*it;
    if (!newest && current_ && current_->path == path) newest = &*current_;
    if (!newest) return Pending::Nothing;
    if (newest->remove) return Pending::Removal;
    text = newest->text;
    return Pending::Text;
}

int BackgroundWriter::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

int BackgroundWriter::Failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void BackgroundWriter::HoldForTest(bool hold) {
    {
        std::lock_guard lock(mutex_);
        hold_ = hold;
    }
    wake_.notify_all();
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return (!queue_.empty() && !hold_) || (stopping_ && queue_.empty()); });
        if (queue_.empty()) return;  // stopping, and everything is done
        current_ = std::move(queue_.front());
        queue_.pop_front();
        const Job& job = *current_;
        lock.unlock();
        std::string error;
        bool ok = true;
        if (job.remove) {
            std::error_code ec;
            std::filesystem::remove(job.path, ec);
            if (ec) {
                ok = false;
                error = "'" + job.path + "' cannot be removed (" + ec.message() + ")";
            }
        } else {
            ok = AtomicFile::Write(job.path, job.text, error);
        }
        // Said once while the disk keeps refusing: a folder that cannot be written stays so.
        bool report = false;
        lock.lock();
        if (ok) {
            written_ += job.remove ? 0 : 1;
            failing_ = false;
        } else {
            ++failed_;
            report = !failing_;
            failing_ = true;
        }
        current_.reset();
        ++finished_;
        lock.unlock();
        if (report) Log::Error("cannot save: " + error);
        done_.notify_all();
        lock.lock();
    }
}

}  // namespace rt
