#include "runtime/data/build_list.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/core/asset_path.hpp"
#include "runtime/data/scene_limits.hpp"
#include "runtime/data/strict_json.hpp"

namespace rt {

bool BuildList::Load(const std::string& path) {
    names_.clear();
    error_.clear();
    std::string text;
    const auto read = AssetPath::Read(path, SceneLimits::kMaxFileBytes, text);
    if (read == AssetPath::ReadResult::CannotOpen) {
        error_ = path + ": no build list (the game's scenes by index) there";
        return false;
    }
    if (read == AssetPath::ReadResult::TooBig) {
        error_ = path + ": larger than " + SceneLimits::Size(SceneLimits::kMaxFileBytes);
        return false;
    }
    nlohmann::json j;
    std::string problem;
    if (!StrictJson::Parse(text, j, problem)) {
        error_ = path + ": not JSON: " + problem;
        return false;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error_ = path + ": expected {\"scenes\": [names in build order]}";
        return false;
    }
    std::vector<std::string> names;
    for (const auto& n : j["scenes"]) {
        if (!n.is_string() || n.get_ref<const std::string&>().empty()) {
            error_ = path + ": scene " + std::to_string(names.size()) + " is not a name";
            return false;
        }
        if (std::string why = NameProblem(n.get_ref<const std::string&>()); !why.empty()) {
            error_ = path + ": scene " + std::to_string(names.size()) + " '" +
                     AssetPath::Printable(n.get_ref<const std::string&>()) + "' " + why;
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

std::string BuildList::NameProblem(std::string_view name) {
    // A name is the stem of a file in the scenes folder, so a slash or a leading dot (".." among them)
    // would let the list reach files elsewhere.
    if (name.empty()) return "is not a name";
    if (name.front() == '.') return "starts with a dot (a name is a file in the scenes folder)";
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\') return "has a slash in it (a name is a file in the scenes folder)";
        if (c < 0x20 || c == 0x7f) return "has a control character in it";
    }
    return {};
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
