#pragma once
// Component kinds for the scene-data tests: one field of every value type the codecs know, references
// of each shape, and methods that UI calls and animation events can reach.
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/audio_service.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/data/data_registration.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/layers.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt::test {

enum class Mood { Calm, Happy, Sleepy };

class Holder : public Behaviour {
    RT_COMPONENT(Holder)
  public:
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    Vec2 offset{};
    Vec3 target{};
    Color tint = Color::White();
    Quat turn{};
    LayerMask mask = 0;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    Handle<Node> other;
    std::vector<Handle<Node>> points;
    Handle<SpriteRenderer> sprite;
    std::shared_ptr<AudioClip> sound;
    std::vector<std::shared_ptr<AudioClip>> sounds;

    int pings = 0;
    void Ping() { ++pings; }
    void Add(int n) { count += n; }

    static void Describe(KindBuilder<Holder>& k) {
        k.Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("flag", &Holder::flag)
            .Field("label", &Holder::label)
            .Field("offset", &Holder::offset)
            .Field("target", &Holder::target)
            .Field("tint", &Holder::tint)
            .Field("turn", &Holder::turn)
            .Field("mask", &Holder::mask)
            .Field("mood", &Holder::mood)
            .Field("numbers", &Holder::numbers)
            .Field("other", &Holder::other)
            .Field("points", &Holder::points)
            .Field("sprite", &Holder::sprite)
            .Field("sound", &Holder::sound)
            .Field("sounds", &Holder::sounds)
            .Method("Ping", &Holder::Ping)
            .Method("Add", &Holder::Add);
    }
};

/// Writes its wake and start into a journal, to show the order a scene wakes in.
class Waker : public Component {
    RT_COMPONENT(Waker)
  public:
    static inline ClassStatic<std::vector<std::string>> journal{};
    void Awake() override { journal->push_back("Awake " + GetNode().Path()); }
    void Start() override { journal->push_back("Start " + GetNode().Path()); }
};

inline void RegisterTestKinds() {
    RegisterRuntimeComponents();
    ComponentRegistry::Instance().Add<Holder>();
    ComponentRegistry::Instance().Add<Waker>();
    Codecs::RegisterEnum<Mood>("mood",
                               {{"Calm", Mood::Calm}, {"Happy", Mood::Happy}, {"Sleepy", Mood::Sleepy}});
}

inline std::string FixtureDir() {
    return PLAYHOUSE_TEST_DIR "/fixtures";
}

/// A world with audio on the recording backend and a scene manager on the fixture assets; pictures
/// and sounds come from the game's own asset folder.
class SceneWorld {
  public:
    SceneWorld() {
        RegisterTestKinds();
        StaticsRegistry::ResetAll();
        PictureCache::SetRoot(PLAYHOUSE_ASSET_DIR);
        AudioClipCache::SetRoot(PLAYHOUSE_ASSET_DIR);
        world.AddService<AudioService>(world, std::make_unique<RecordingBackend>());
        scenes = &world.AddService<SceneManager>(world, FixtureDir());
    }
    /// The first node at `path`, scene roots first.
    Node* At(std::string_view path) const { return world.FindByPath(path); }
    template <class T>
    T* Get(std::string_view path) const {
        Node* n = At(path);
        return n ? n->GetComponent<T>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60);
    }

    World world;
    SceneManager* scenes = nullptr;
};

}  // namespace rt::test
