#pragma once
// SceneDumper: the `--dump FILE.json` snapshot of a running world, for end-to-end tests:
//   {"scene": {"name", "index"}, "timeScale", "frame", "time", "screen": [w, h],
//    "camera": {"path", "position", "orthographicSize"} (the main camera; null without one),
//    "objects": [{"path", "parent", "active", "activeInHierarchy", "persistent", "position" (world),
//                 "scale" (world),
//                 "components": [kinds], "sortingLayer", "sortingOrder", "drawn" [minX, minY, maxX,
//                 maxY] (with a sprite: its world box; null while it draws nothing),
//                 "animationState" (with an animator), "bounds" [minX, minY, maxX, maxY] (world box
//                 of a collider; null while disabled), "screenRect" [x, y, w, h] (a shown UI
//                 rectangle, screen pixels from the bottom-left)}, ...],
//    "sounds": {clip path: times started} (with audio),
//    plus one key per added section}
// Objects come in scene order: scene roots with their subtrees, then the persistent roots.
// Game code adds its own sections (the GameManager flags) once at start-up:
//   rt::SceneDumper::AddSection("GameManager", [](const rt::World&) { return nlohmann::json{...}; });
#include <functional>
#include <string>

#include "runtime/data/codecs.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class SceneDumper {
  public:
    using Section = std::function<Json(const World&)>;
    /// Adds (or replaces) a top-level section of every dump. Sections are written in name order.
    static void AddSection(const std::string& name, Section section);
    static void RemoveSection(const std::string& name);

    static Json Dump(const World& world);
    /// Writes Dump(world) to `path`; false (with one logged error naming the file) when it cannot.
    static bool WriteFile(const World& world, const std::string& path);
};

}  // namespace rt
