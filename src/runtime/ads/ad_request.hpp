#pragma once
// AdRequest: what the game asks an ad network for when it loads an ad: targeting keywords, string
// extras the network reads (the consent extra "npa" = "1" asks for non-personalised ads) and the
// child-directed mark. This game is for small children, so every request it makes is child-directed;
// providers treat a request without the mark as child-directed anyway and say so in the log.
#include <map>
#include <string>
#include <vector>

namespace rt {

/// Banner sizes: the usual fixed one and the full-width one that adapts to the screen.
enum class AdSize { Banner, SmartBanner };
/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

struct AdRequest {
    std::vector<std::string> keywords;
    /// Sorted by key, so a request reads the same in every log and test.
    std::map<std::string, std::string> extras;
    bool childDirected = true;

    bool operator==(const AdRequest&) const = default;
    /// The extra's value, or "" when the request has none.
    std::string Extra(const std::string& key) const {
        auto it = extras.find(key);
        return it == extras.end() ? std::string() : it->second;
    }
};

}  // namespace rt
