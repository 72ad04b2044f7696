#pragma once
// SceneParser: reads a scene file into a SceneDescription. It parses the JSON, pulls in included
// template files, expands templates with their overrides, checks the shape of every object (known
// keys, value types of the object's own keys, known component kinds and fields, a codec for every
// field type) and preloads the assets the fields name. It touches no World and no Object, so it runs
// on the loader thread; SceneBuilder then decodes the field values on the main thread.
//
// The first problem stops it, as one message naming the file, the object path and, where it applies,
// the component and field:
//   assets/scenes/Room.json: object 'Room/Table': unknown component kind 'Sprite'
// Parsing never throws and never crashes on any input.
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "runtime/data/scene_description.hpp"

namespace rt {

class SceneParser {
  public:
    /// `assetRoot`: the asset folder clip files are read from. `progress`, when given, is raised from
    /// 0 to 1 as the work goes; `cancel`, when given and set, stops the parse early (as a failure).
    explicit SceneParser(std::string assetRoot, std::atomic<float>* progress = nullptr,
                         const std::atomic<bool>* cancel = nullptr);

    /// Reads and parses the file at `path` (which messages name as given).
    bool ParseFile(const std::string& path);
    /// Parses scene text; `displayName` names it in messages, `folder` is where its includes are found.
    bool ParseText(const std::string& text, const std::string& displayName, const std::string& folder);

    const std::string& Error() const { return error_; }
    /// The result after a successful parse (moved out by the caller).
    SceneDescription& Result() { return desc_; }

  private:
    struct TreeField {
        std::string name;
        const Json* value;
        int file;
    };
    struct TreeComponent {
        std::string kind;
        bool enabled = true;
        int file = 0;
        std::vector<TreeField> fields;
    };
    struct TreeObject {
        ObjectDesc desc;  // without components, children and path
        std::vector<TreeComponent> components;
        std::vector<TreeObject> children;
    };
    struct Template {
        const Json* json;
        int file;
    };

    bool Parse(const std::string& text, const std::string& displayName, const std::string& folder);
    const std::string& FileName(int file) const;
    bool Fail(int file, const std::string& where, const std::string& message);
    bool FailAt(int file, const std::string& where, const std::string& kind, const std::string& field,
                const std::string& message);
    bool ParseDocument(const std::string& text, int file, Json*& out);
    bool LoadIncludes(const Json& doc, int file, const std::string& folder, int depth);
    bool Expand(const Json& j, int file, const std::string& parentPath, const std::string& label, int depth,
                std::vector<std::string>& templateStack, TreeObject& out);
    bool Apply(const Json& j, int file, const std::string& parentPath, const std::string& label, int depth,
               std::vector<std::string>& templateStack, bool fromTemplate, TreeObject& out);
    bool Flatten(TreeObject& t, int parent, const std::string& parentPath);
    bool CheckComponents();
    /// Refuses a world scale or position beyond SceneLimits (a scale of 3.4e38, or scales that
    /// multiply to infinity down the tree).
    bool CheckWorldSizes();
    bool TooManyObjects();
    bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }
    void SetProgress(float p) {
        if (progress_) progress_->store(p, std::memory_order_relaxed);
    }

    std::string assetRoot_;
    std::atomic<float>* progress_;
    const std::atomic<bool>* cancel_;
    SceneDescription desc_;
    std::map<std::string, Template, std::less<>> templates_;
    std::string error_;
    size_t expandedObjects_ = 0;
    size_t expandedComponents_ = 0;
};

/// "file: object 'path', component Kind, field 'name': message", with the parts that are known.
std::string SceneProblem(const std::string& file, const std::string& objectPath, const std::string& kind,
                         const std::string& field, const std::string& message);

}  // namespace rt
