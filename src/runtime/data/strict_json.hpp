#pragma once
// StrictJson: reads JSON text the way scene data needs it read. nlohmann-json keeps the last of two
// equal keys without a word, so a scene with two "objects" lists would quietly lose the first; here a
// key that appears twice in one object is an error naming the key and where it is. Lists and objects
// nested deeper than SceneLimits::kMaxJsonDepth are an error too, so no later walk over the value can
// run out of stack.
//
// Used for scene files, template files, clip files and the build list.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

class StrictJson {
  public:
    /// Parses `text` into `out`. On a problem returns false with `error` saying what and where:
    ///   parse error at line 3, column 7: syntax error while parsing value - ...
    ///   key "objects" appears twice at the top
    ///   key "name" appears twice in objects[2].children[0]
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
};

}  // namespace rt
