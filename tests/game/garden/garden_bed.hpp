#pragma once
// The garden bed: a small garden built in code for the garden tests, on the playroom's services
// (screen 1280x720, camera size 5 at the origin: 72 pixels per unit, the view spans x -8.89..8.89).
//
//   Grass    floor line at y -3.5, 36 wide (tag "Ground")
//   PatchA   (-4, -2)  tag "MudArea", collider 2.4 x 3 over the patch and the air above it; children
//            0 Base, 1 Covered, 2 Undug, 3 Dug (looks), 4 DigArea, 5 SeedArea, 6 AfterDigArea (trigger
//            boxes 3.6 x 1.2 round the patch, each with `points` snap points 1 apart, the seed area's a
//            unit right of the others), 7 FlowerSpot holding the Flower (scale 0) with its steps Sprout,
//            Bud and Bloom (which shows the picture the bag gives the flower's own, hidden, sprite)
//   PatchB   (1.5, -2) the same
//   Shovel   (-8.2, -3.5) on the grass, 0.7 x 1.8; first child Soil; may land in both patches' dig and
//            after-dig areas (a second shovel, when asked for, at (0.8, -3.5))
//   Bag0..2  (-7.2, -3.5), (-6.3, -3.5), (-5.4, -3.5), 0.8 x 1.0, numberOfBag 0, 1, 2; first child Seeds
//   Can      (4.5, -3.5) on the grass: Body (CanToRotate) with Lower and Upper water and the Spout
//            stream; Stream, a trigger 0.8 x 2 below the spout, to the left (CollisionForWater)
//   Tap      (6.8, 1): box 1.6 x 1.2, an animator (TapOn shows the falling water, TapOff hides it),
//            first child FallingWater; TapSpot, the area under it (point at (6.8, -1)); Puddle on the
//            grass below; TapControl holds the WaterCanFill
// Sounds are placeholders named dig.wav, seeds.wav, pour.wav, tap_click.wav, water_running.wav and
// grow.wav, so tests count them on the recording backend. The flower pictures are daisy.svg,
// tulip.svg and sunflower.svg.
#include <string>
#include <vector>

#include "../core/playroom.hpp"
#include "game/garden/collision_for_water.hpp"
#include "game/garden/flower_stages.hpp"
#include "game/garden/mud_digging.hpp"
#include "game/garden/seed_bag.hpp"
#include "game/garden/shoval_collision.hpp"
#include "game/garden/water_can.hpp"
#include "game/garden/water_can_fill.hpp"
#include "runtime/render/particle_emitter.hpp"

namespace game {
inline void PrintTo(MudDigging::Stage s, std::ostream* os) {
    *os << StageName(s);
}
}  // namespace game

namespace game::test {

struct Patch {
    MudDigging* mud = nullptr;
    PlacingObjectData* dig = nullptr;
    PlacingObjectData* seed = nullptr;
    PlacingObjectData* afterDig = nullptr;
    rt::Node* flower = nullptr;
    FlowerStages* steps = nullptr;
    rt::Node& Node() const { return mud->GetNode(); }
    /// Where a tool let go of over the patch lands in its areas (the first point).
    rt::Vec3 DropPoint() const;
    float Growth() const { return mud->Growth(); }
    MudDigging::Stage Stage() const { return mud->CurrentStage(); }
    bool Shows(size_t look) const;
};

struct Tool {
    Interactable* item = nullptr;
    rt::Node& Node() const { return item->GetNode(); }
    rt::Vec3 Grip() const;  // a point near its top where a finger takes it
};

class GardenBed {
  public:
    struct Options {
        int points = 1;  // snap points per patch area
        int shovels = 1;
    };
    static constexpr float kGrassY = -3.5f;

    GardenBed() : GardenBed(Options{}) {}
    explicit GardenBed(Options o);

    // ---- Playing.
    /// Presses a tool near its top (one frame).
    void Take(const Tool& tool);
    /// Moves the finger so that the tool taken last has its own point at `to`.
    void CarryTo(rt::Vec3 to, int steps = 6);
    /// Drags a tool from where it stands to `to` and lets go there.
    void DragTo(const Tool& tool, rt::Vec3 to);
    /// Drags a tool onto a patch's areas.
    void DropOn(const Tool& tool, const Patch& patch) { DragTo(tool, patch.DropPoint()); }
    /// Plays until every tool rests on the ground again and no tween runs (at most `maxSeconds`).
    void Rest(double maxSeconds = 6);
    /// The whole dig, sow, cover road on a patch with one bag.
    void PlantOn(const Patch& patch, const Tool& bag);
    /// Taps the tap (a press and a lift on it).
    void TapTheTap();
    /// Carries the can so its stream is over `at` and holds it there (the finger stays down).
    void HoldCanOver(rt::Vec3 at);
    /// Puts the can under the tap.
    void CanUnderTap() { DragTo(can, tapSpotPoint->Position()); }
    bool ToolsAtRest() const;

    Patch a, b;
    std::vector<Tool> shovels;
    Tool shovel, bags[3], can;
    WaterCan* water = nullptr;
    CollisionForWater* stream = nullptr;
    rt::ParticleEmitter* spout = nullptr;
    WaterCanFill* tap = nullptr;
    rt::Node* tapNode = nullptr;
    rt::Node* fallingWater = nullptr;
    rt::Node* tapSpotPoint = nullptr;
    rt::Node* puddle = nullptr;
    std::vector<std::shared_ptr<rt::Picture>> flowers;
    rt::Vec3 held_{};  // the finger's offset from the tool it holds
    // Last, so the parts above are there when the room's build fills them in.
    Playroom room;

  private:
    void Build(Playroom& r, Options o);
    Patch MakePatch(const std::string& name, rt::Vec3 at, int points);
    Tool MakeShovel(const std::string& name, rt::Vec3 at);
    Tool MakeBag(int number, rt::Vec3 at);
    void MakeCanAndTap();
    Playroom& R() { return room; }
};

inline void PrintTo(MudDigging::Stage s, std::ostream* os) {
    *os << StageName(s);
}

/// A test with class-wide statics reset and the log captured.
class GardenTest : public PlayroomTest {};

}  // namespace game::test
