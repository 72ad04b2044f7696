#include "game/interaction/haptics.hpp"

#include "runtime/device/device.hpp"
#include "runtime/store/key_value_store.hpp"

namespace game {

void Haptics::Snap(rt::World& world) {
    if (rt::KeyValueStore::Game().Get("vibration") != 0) rt::Device::Of(world).Vibrate(kSnapMilliseconds);
}

}  // namespace game
