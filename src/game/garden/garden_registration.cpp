#include "game/garden/garden_registration.hpp"

#include "game/garden/collision_for_water.hpp"
#include "game/garden/flower_stages.hpp"
#include "game/garden/garden_dump.hpp"
#include "game/garden/mud_digging.hpp"
#include "game/garden/seed_bag.hpp"
#include "game/garden/shoval_collision.hpp"
#include "game/garden/water_can.hpp"
#include "game/garden/water_can_fill.hpp"
#include "runtime/scene/registry.hpp"

namespace game {

void RegisterGardenComponents() {
    GardenDump::Install();
    auto& r = rt::ComponentRegistry::Instance();
    r.Add<MudDigging>();
    r.Add<ShovalCollision>();
    r.Add<SeedBag>();
    r.Add<WaterCan>();
    r.Add<WaterCanFill>();
    r.Add<CollisionForWater>();
    r.Add<FlowerStages>();
}

}  // namespace game
