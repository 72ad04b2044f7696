#pragma once
// The playroom: a small play scene built in code for the game tests, with every runtime service the
// drag needs (input, UI, physics, tweens, timed sequences, animation, drawing list, and audio on the
// recording backend), played at a fixed frame time with pointer input through the InputService.
//
// Screen 1280x720, camera orthographic size 5 at (0, 0, -10): 72 pixels per world unit, the view
// spans x -8.89..8.89 and y -5..5. The background is 36 x 10 units, centred, so the camera pans
// between x -9.11 and 9.11 and a drag reaches y -5..5.
//
//   Room (root) -- Floor     (0, -3.5)  36 x 0.2 box, tag "Ground"
//               -- Table     (-4, -2)   sprite order 2; TableArea at (-4, -1.25), trigger 3 x 0.5, points
//                                       P0 (-5, -1.25), P1 (-4, -1.25), P2 (-3, -1.25) (its children)
//               -- Plate     (2, -1.25) area without points, trigger 1.4 x 0.4
//               -- Shelf     (5, 1)     area with isTouchedObjectReset, points (4.5, 1) and (5.5, 1)
//               -- Cup       (-1, -3.1) 0.6 x 0.8, sprite order 5, on the floor; areas: table, plate, shelf
//               -- Ball      (1.5, -3.1) 0.7 x 0.7, sprite order 5, on the floor; areas: shelf, table
//   Main (MainScript, ItemMover), Camera (Camera, CameraController), Sounds (SoundManager with an
//   effect source and a loop source), Canvas with a SettingsButton in the top-right corner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/ui/ui_button.hpp"

namespace game::test {

class Playroom {
  public:
    using Action = rt::InputService::PointerAction;
    static constexpr double kDt = 1.0 / 60;

    /// Builds the scene and runs its first frame (everything awake and started). `tweak` runs after the
    /// objects are made and before they wake, to change configuration. `assets` is the folder the scene
    /// loader reads its build list and scenes from (empty: the game's own).
    explicit Playroom(const std::function<void(Playroom&)>& tweak = {}, const std::string& assets = {});
    /// The services only, for a scene that comes from scene data: `build` makes it, then one frame runs.
    struct FromData {
        std::function<void(Playroom&)> build;
    };
    explicit Playroom(const FromData& data);
    ~Playroom();

    // ---- Objects a test makes. Made with waking held back, so configuration can be set first; call
    // Wake() when done (the constructor's scene is awake already).
    /// A sprite of w x h world units at `order`.
    rt::SpriteRenderer* AddSprite(rt::Node* n, float w, float h, int order);
    /// A free-standing interactable on a box collider of its sprite's size.
    Interactable* MakeItem(const std::string& name, rt::Vec3 pos, float w, float h, int order,
                           rt::Node* parent);
    /// A placing area with a trigger box and `points` snap points at the given local x offsets.
    PlacingObjectData* MakeArea(const std::string& name, rt::Vec3 pos, rt::Vec2 size,
                                const std::vector<float>& points, rt::Node* parent);
    rt::Node* MakeGround(const std::string& name, rt::Vec3 pos, float width, rt::Node* parent);
    void Hold() { world.SuspendWaking(); }
    void Wake() { world.ResumeWaking(); }

    // ---- Playing.
    void Frame() { world.Frame(kDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Runs frames for `seconds` of scene time (rounded up to whole frames).
    void Seconds(double seconds);
    /// Screen pixel of a world point, through the camera where it is now.
    rt::Vec2 Screen(rt::Vec3 world) const;
    /// Pointer down at a world point (one frame).
    void Press(rt::Vec3 at);
    /// Pointer moves to a world point in `steps` frames.
    void MoveTo(rt::Vec3 to, int steps = 1);
    /// Pointer up where it is (one frame).
    void Release();
    /// Press at `from`, move to `to`, release, then play until the drop has settled.
    void Drag(rt::Vec3 from, rt::Vec3 to, int steps = 4);
    /// Plays until no tween runs and the drag lock is free (at most `maxSeconds`).
    void Settle(double maxSeconds = 3);
    /// Pointer down and up at a screen pixel (two frames each way).
    void TapScreen(rt::Vec2 pixel);

    /// Picks up the scene's main camera after a scene from data is built.
    void FindCamera();

    rt::RecordingBackend& Audio() const { return *recording; }
    int Plays(const std::string& clip) const { return recording->PlayCount(clip); }
    static std::shared_ptr<rt::AudioClip> Clip(const std::string& name, float seconds = 0.3f) {
        return rt::AudioClip::Placeholder(name, seconds);
    }
    /// A looping one-second animation clip named `name` (an animator state of that name).
    static std::shared_ptr<rt::AnimationClip> Animation(const std::string& name) {
        auto c = std::make_shared<rt::AnimationClip>();
        c->name = name;
        c->length = 1;
        c->loop = true;
        return c;
    }

    rt::World world;
    rt::InputService* input = nullptr;
    rt::RecordingBackend* recording = nullptr;
    rt::Vec2 pointer{640, 360};

    rt::Node* room = nullptr;
    rt::Node* floor = nullptr;
    rt::Node* background = nullptr;
    rt::Node* table = nullptr;
    PlacingObjectData* tableArea = nullptr;
    PlacingObjectData* plateArea = nullptr;
    PlacingObjectData* shelfArea = nullptr;
    Interactable* cup = nullptr;
    Interactable* ball = nullptr;
    MainScript* mainScript = nullptr;
    ItemMover* mover = nullptr;
    rt::Camera* camera = nullptr;
    CameraController* cameraController = nullptr;
    SoundManager* sounds = nullptr;
    rt::UiButton* settingsButton = nullptr;
    rt::Vec2 settingsButtonPixel{1220, 660};

  private:
    void InstallServices(const std::string& assets = {});
};

/// Puts every class-wide static back (each test starts clean) and quiets the log to captures.
class PlayroomTest : public ::testing::Test {
  protected:
    PlayroomTest();
    ~PlayroomTest() override;
    rt::LogCapture log;
};

inline bool Near(rt::Vec2 a, rt::Vec2 b, float eps = 1e-3f) {
    return rt::NearlyEqual(a.x, b.x, eps) && rt::NearlyEqual(a.y, b.y, eps);
}

/// The snap point a node hangs on (its parent), by name; "" for a root.
std::string ParentName(const rt::Node& n);

}  // namespace game::test
