#pragma once
// SceneWriter: writes the running scene back as scene JSON that the loader reads again: every scene
// root with its subtree (objects kept across loads are left out), every component with the fields
// that differ from a fresh component of its kind, through the same codecs the loader uses. References
// are written as absolute object paths, assets as paths from the asset folder, templates as the
// objects they made. Used for round-trip tests and to save generated scenes.
#include <string>
#include <vector>

#include "runtime/data/codecs.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class SceneWriter {
  public:
    /// The scene as JSON. `warnings` (optional) gets one line per value that could not be written
    /// (a reference to an object outside the scene, a field type without a codec).
    static Json Write(const World& world, const std::string& sceneName,
                      std::vector<std::string>* warnings = nullptr);
    /// One object and its subtree, as a scene object entry.
    static Json WriteObject(const Node& node, std::vector<std::string>* warnings = nullptr);
};

}  // namespace rt
