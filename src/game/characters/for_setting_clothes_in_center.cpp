#include "game/characters/for_setting_clothes_in_center.hpp"

#include "runtime/scene/node.hpp"

namespace game {

void ForSettingClothesInCenter::Update() {
    if (rt::Node* first = GetNode().Child(0)) first->SetLocalPosition(rt::Vec3{});
}

}  // namespace game
