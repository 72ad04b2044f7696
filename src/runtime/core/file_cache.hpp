#pragma once
// FileCache: assets read from files under one root folder, loaded on first use and shared after.
// Pictures and sound clips both come through one of these. Load may be called from a loader thread:
// the file is read outside the lock (threads do not wait on each other's disks), and the asset is
// made under it, so two threads asking for the same new path share one asset and its problem (a
// missing or broken file) is reported once.
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>

namespace rt {

template <class T>
class FileCache {
public:
    /// Makes the asset for `fullPath` from the file's bytes; `problem` is empty when the file was
    /// read, else why it was not ("file not found"). Never returns null.
    using Make = std::shared_ptr<T> (*)(const std::string& fullPath, std::string bytes, std::string problem);

    explicit FileCache(Make make) : make_(make) {}

    std::shared_ptr<T> Load(std::string_view path) {
        const std::string full = Resolve(path);
        {
            std::lock_guard lock(mutex_);
            if (auto it = items_.find(full); it != items_.end()) return it->second;
        }
        std::string bytes, problem;
        std::ifstream in(full, std::ios::binary);
        if (!in) {
            problem = "file not found";
        } else {
            std::ostringstream data;
            data << in.rdbuf();
            bytes = data.str();
        }
        std::lock_guard lock(mutex_);
        if (auto it = items_.find(full); it != items_.end()) return it->second;
        std::shared_ptr<T> item = make_(full, std::move(bytes), std::move(problem));
        items_.emplace(full, item);
        return item;
    }
    /// The asset for `path` made from `bytes` someone already read from its file; the cached one when
    /// the path is loaded already.
    std::shared_ptr<T> Adopt(std::string_view path, std::string bytes) {
        const std::string full = Resolve(path);
        std::lock_guard lock(mutex_);
        if (auto it = items_.find(full); it != items_.end()) return it->second;
        std::shared_ptr<T> item = make_(full, std::move(bytes), {});
        items_.emplace(full, item);
        return item;
    }
    /// The folder relative paths are read from (default: the current folder).
    void SetRoot(std::string root) {
        std::lock_guard lock(mutex_);
        root_ = std::move(root);
    }
    std::string Root() const {
        std::lock_guard lock(mutex_);
        return root_;
    }
    /// The full path Load reads for `path`: absolute paths as they are, others under the root.
    std::string Resolve(std::string_view path) const {
        std::string p(path);
        std::string root = Root();
        if (p.empty() || p.front() == '/' || root.empty()) return p;
        return root.back() == '/' ? root + p : root + "/" + p;
    }
    /// Forgets every cached asset (assets in use stay alive through their owners).
    void Clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    Make make_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<T>, std::less<>> items_;
    std::string root_;
};

}  // namespace rt
