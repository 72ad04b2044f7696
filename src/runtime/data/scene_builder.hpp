#pragma once
// SceneBuilder: turns a SceneDescription into a scene, on the main thread, in three steps so that a
// background load never holds a frame for long and a bad scene never touches the running one:
//   1. Step(budget): make the components (not yet on any object) and decode their fields, a few at a
//      time; a wrong value stops it with one message naming file, object, component and field.
//   2. Resolve(): check every object path a field names, now that every component exists (a path that
//      names nothing, or an object without the component kind the field wants, is an error; soft
//      checks such as animation event methods give warnings).
//   3. Commit(world): only now is the old scene destroyed (persistent roots stay). The nodes are made
//      with waking suspended, the components put on them, references bound, then everything wakes in
//      scene order.
// Until Commit, references hold placeholder ids that read as null; Commit rebinds them through the
// registry's copy remapping, the same path template copies take.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/data/codecs.hpp"
#include "runtime/data/scene_description.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class SceneBuilder : private DecodeContext {
  public:
    explicit SceneBuilder(SceneDescription desc);
    ~SceneBuilder() override;
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Makes and decodes up to `budget` more components. True once all are made or an error stopped it.
    bool Step(size_t budget);
    /// Step until done.
    bool BuildAll() { return Step(static_cast<size_t>(-1)); }
    /// Fraction of the components made, 0..1.
    float Progress() const;
    /// Checks every reference; call after Step returned true. False on the first bad one.
    bool Resolve();
    /// Replaces the world's scene with this one. Only after Resolve succeeded; the builder is spent after.
    void Commit(World& world);

    bool Failed() const { return !error_.empty(); }
    /// The one line that says what is wrong, or "".
    const std::string& Error() const { return error_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    const SceneDescription& Description() const { return desc_; }
    /// The roots Commit made, in scene order.
    const std::vector<Node*>& Roots() const { return roots_; }

  private:
    struct RefRecord {
        int holder;
        int file;
        std::string kind, field, path;
        RefCheck check;
        int target = -1;
        Component* bindTo = nullptr;
    };
    struct CheckRecord {
        int holder;
        int file;
        std::string kind, field, path;
        std::function<std::string(const RefTarget&)> check;
    };

    // DecodeContext
    void Warn(std::string message) override;
    ObjectId Reference(std::string_view path, RefCheck check) override;
    void CheckObject(std::string_view path, std::function<std::string(const RefTarget&)> check) override;
    const std::string& KindName() const override { return currentKind_; }
    std::shared_ptr<Picture> LoadPicture(std::string_view path) override;
    std::shared_ptr<AudioClip> LoadClip(std::string_view path) override;
    std::shared_ptr<AnimationClip> LoadAnimation(std::string_view path) override;

    bool DecodeField(Component& c, const FieldDesc& f);
    bool DecodeHandles(Component& c, const FieldDesc& f);
    /// The object `path` names from `holder`, or -1 (with `why` saying so).
    int FindObject(int holder, std::string_view path, std::string& why) const;
    std::string Location(int file, int object, const std::string& kind, const std::string& field,
                         const std::string& message) const;

    SceneDescription desc_;
    std::vector<std::vector<std::unique_ptr<Component>>> made_;  // per object, in component order
    std::vector<std::vector<Component*>> madeRaw_;
    std::vector<int> layers_;
    size_t nextObject_ = 0;
    size_t madeCount_ = 0;
    bool resolved_ = false;
    std::vector<RefRecord> refs_;
    std::vector<CheckRecord> checks_;
    std::map<std::string, int, std::less<>> rootByName_;  // the first root of each name
    std::vector<Node*> roots_;
    // What is being decoded, for messages and for references made by codecs.
    int currentObject_ = -1;
    int currentFile_ = 0;
    std::string currentKind_;
    std::string currentField_;
    std::string error_;
    std::vector<std::string> warnings_;
};

}  // namespace rt
