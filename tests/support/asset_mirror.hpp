#pragma once
// MirrorAsset: puts a copy of a file or folder of the game's assets into a test's own asset folder.
// The game refuses files reached through links that lead out of its assets folder, so test folders
// are made of hard links (cheap, same file system) or, failing that, plain copies.
#include <filesystem>
#include <system_error>

namespace playhouse_test {

inline void MirrorAsset(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
    if (ec) fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace playhouse_test
