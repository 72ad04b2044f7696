#include "runtime/data/strict_json.hpp"

#include <set>
#include <vector>

#include "runtime/data/scene_limits.hpp"

namespace rt {
namespace {

// Where the parser is: one frame per open list or object.
struct Frame {
    bool object = false;
    std::set<std::string, std::less<>> keys;  // objects: the keys seen so far
    std::string key;                          // objects: the key of the value being read
    size_t index = 0;                         // lists: the index of the value being read
};

// Thrown out of the parser's callback to stop at the first problem; caught in Parse.
struct Refused {
    std::string why;
};

std::string Where(const std::vector<Frame>& stack) {
    std::string path;
    // The innermost frame is the object holding the repeated key: its own key is not part of it.
    for (size_t i = 0; i + 1 < stack.size(); ++i) {
        const Frame& f = stack[i];
        if (f.object)
            path += (path.empty() ? "" : ".") + f.key;
        else
            path += "[" + std::to_string(f.index) + "]";
    }
    return path.empty() ? "at the top" : "in " + path;
}

std::string Shown(const std::string& key) {
    std::string out = key.substr(0, 60);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return key.size() > 60 ? out + "..." : out;
}

}  // namespace

bool StrictJson::Parse(std::string_view text, nlohmann::json& out, std::string& error) {
    using Event = nlohmann::json::parse_event_t;
    std::vector<Frame> stack;
    // A value has ended: the list holding it moves on to its next index.
    auto ended = [&stack] {
        if (!stack.empty() && !stack.back().object) ++stack.back().index;
    };
    auto callback = [&](int depth, Event event, nlohmann::json& parsed) {
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (depth >= SceneLimits::kMaxJsonDepth)
                    throw Refused{"lists and objects nest deeper than " +
                                  std::to_string(SceneLimits::kMaxJsonDepth) + " levels"};
                stack.push_back(Frame{event == Event::object_start, {}, {}, 0});
                break;
            case Event::key: {
                Frame& f = stack.back();
                std::string key = parsed.get<std::string>();
                if (!f.keys.insert(key).second)
                    throw Refused{"key \"" + Shown(key) + "\" appears twice " + Where(stack)};
                f.key = std::move(key);
                break;
            }
            case Event::object_end:
            case Event::array_end:
                if (!stack.empty()) stack.pop_back();
                ended();
                break;
            case Event::value:
                ended();
                break;
        }
        return true;
    };
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), callback);
    } catch (const Refused& r) {
        error = r.why;
        return false;
    } catch (const nlohmann::json::exception& e) {
        std::string m = e.what();
        // "[json.exception.parse_error.101] parse error at ...": the bracketed id helps nobody.
        if (m.rfind("[json.exception.", 0) == 0 && m.find("] ") != std::string::npos)
            m = m.substr(m.find("] ") + 2);
        error = m;
        return false;
    }
    return true;
}

}  // namespace rt
