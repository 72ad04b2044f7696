#pragma once
// SceneDescription: a scene file as plain data, after parsing and template expansion and before any
// node or component exists. The loader thread makes it (SceneParser); the main thread builds the
// scene from it (SceneBuilder). Field values stay JSON, pointing into the parsed documents it keeps.
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/data/scene_assets.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

struct FieldDesc {
    const FieldInfo* info = nullptr;
    const Json* value = nullptr;
    int file = 0;  // index into SceneDescription::files: where the value is written
};

struct ComponentDesc {
    const KindInfo* kind = nullptr;
    bool enabled = true;
    int file = 0;
    std::vector<FieldDesc> fields;  // in the order the file gives them
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    std::string layer = "Default";
    bool active = true;
    bool keepAcrossLoads = false;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::string path;  // "Room/Table"
    int parent = -1;   // index into SceneDescription::objects; -1 for a root
    std::vector<int> children;
    int file = 0;
};

struct SceneDescription {
    std::string name;
    std::vector<std::string> files;  // files[0] is the scene itself, then included template files
    std::vector<std::unique_ptr<Json>> documents;
    std::vector<ObjectDesc> objects;  // scene order: depth first, children in order
    std::vector<int> roots;
    size_t componentCount = 0;
    std::unique_ptr<SceneAssets> assets;
};

}  // namespace rt
