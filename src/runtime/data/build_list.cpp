/*
 * Reads the scene list from a JSON file and answers look-ups both ways between index and name. A
 * scene's index is simply its position in the JSON array.
 */
#include "runtime/data/build_list.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rt {

bool BuildList::Load(const std::string& path) {
    names_.clear();
    error_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = path + ": no build list (the game's scenes by index) there";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        error_ = path + ": not JSON";
        return false;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error_ = path + ": expected {\"scenes\": [names in build order]}";
        return false;
    }
    // Names gather in a local list and reach names_ only once every entry has passed, so a failure
    // part-way leaves the list empty.
    std::vector<std::string> names;
    for (const auto& n : j["scenes"]) {
        if (!n.is_string() || n.get_ref<const std::string&>().empty()) {
            // Each earlier entry was pushed, so names.size() is the zero-based position of the bad
            // one.
            error_ = path + ": scene " + std::to_string(names.size()) + " is not a name";
            return false;
        }
        for (const std::string& seen : names)
            if (seen == n.get_ref<const std::string&>()) {
                error_ = path + ": scene '" + seen + "' is listed twice";
                return false;
            }
        names.push_back(n.get<std::string>());
    }
    names_ = std::move(names);
    return true;
}

const std::string& BuildList::NameOf(int index) const {
    // The result is a reference, so the out-of-range case needs a string that outlives the call.
    static const std::string kNone;
    return index >= 0 && index < Count() ? names_[static_cast<size_t>(index)] : kNone;
}

int BuildList::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace rt
