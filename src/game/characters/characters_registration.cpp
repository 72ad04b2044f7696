#include "game/characters/characters_registration.hpp"

#include "game/characters/carried_pose.hpp"
#include "game/characters/character_bar_controller.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/characters_dump.hpp"
#include "game/characters/cloth_attacher_objects.hpp"
#include "game/characters/fit_collider_to_pose.hpp"
#include "game/characters/for_hand_item_tapped.hpp"
#include "game/characters/for_setting_clothes_in_center.hpp"
#include "game/characters/garment_part.hpp"
#include "game/characters/handling_bed_issue.hpp"
#include "game/characters/handling_two_items.hpp"
#include "runtime/scene/registry.hpp"

namespace game {

void RegisterCharacterComponents() {
    CharactersDump::Install();
    auto& r = rt::ComponentRegistry::Instance();
    r.Add<CharacterManager>();
    r.Add<ClothAttacherObjects>();
    r.Add<CharacterBarController>();
    r.Add<ForHandItemTapped>();
    r.Add<HandlingTwoItems>();
    r.Add<ForSettingClothesInCenter>();
    r.Add<HandlingBedIssue>();
    r.Add<GarmentPart>();
    r.Add<CarriedPose>();
    r.Add<FitColliderToPose>();
}

}  // namespace game
