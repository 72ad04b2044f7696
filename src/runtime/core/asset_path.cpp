#include "runtime/core/asset_path.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "runtime/core/log.hpp"

namespace fs = std::filesystem;

namespace rt {
namespace {

// True when `inner` is `outer` or lies below it; both are canonical, so a plain comparison of their
// parts is enough ("/a/bc" is not inside "/a/b").
bool Inside(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // the empty last part of a path written with a trailing slash
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

AssetPath::ReadResult AssetPath::Read(const std::string& full, size_t limit, std::string& out) {
    out.clear();
    std::ifstream in(full, std::ios::binary);
    if (!in) return ReadResult::CannotOpen;
    // Chunks rather than one buffer of `limit` bytes: most files are far smaller than their limit.
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<size_t>(in.gcount());
        if (out.size() + got > limit) {
            out.clear();
            return ReadResult::TooBig;
        }
        out.append(chunk, got);
    }
    return in.bad() ? ReadResult::CannotOpen : ReadResult::Ok;
}

std::string AssetPath::Printable(std::string_view path) {
    constexpr size_t kMax = 200;
    return Log::OneLine(path.substr(0, kMax)) + (path.size() > kMax ? "..." : "");
}

std::string AssetPath::SpellingProblem(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "the path has a NUL byte in it";
    if (path.front() == '/') return "absolute paths are not allowed: name the file from the assets folder";
    return {};
}

AssetPath::Resolved AssetPath::Resolve(std::string_view root, std::string_view folder,
                                       std::string_view path) {
    Resolved r;
    r.problem = SpellingProblem(path);
    if (!r.problem.empty()) return r;
    std::error_code ec;
    const fs::path rootPath = root.empty() ? fs::path(".") : fs::path(root);
    const fs::path from = folder.empty() ? rootPath : fs::path(folder);
    const fs::path joined = from / fs::path(path);
    // weakly_canonical follows every link of the part that exists and folds "." and ".." in the rest,
    // so a link inside the folder that points out is caught like a "../" that climbs out.
    const fs::path realRoot = fs::weakly_canonical(rootPath, ec);
    if (ec) {
        r.problem =
            "the assets folder '" + rootPath.string() + "' cannot be looked at (" + ec.message() + ")";
        return r;
    }
    const fs::path real = fs::weakly_canonical(joined, ec);
    if (ec) {
        r.problem = "the path cannot be looked at (" + ec.message() + ")";
        return r;
    }
    if (!Inside(real, realRoot)) {
        r.problem = "it leads out of the assets folder";
        return r;
    }
    r.full = joined.string();
    return r;
}

}  // namespace rt
