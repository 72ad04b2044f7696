// The components as scene data makes them: every field can be written from a scene file, and a small
// kitchen read from JSON plays the drag's road like the scene built in code.
#include <gtest/gtest.h>

#include "../core/playroom.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/registry.hpp"

namespace game::test {
namespace {

// There is no shared room here, because each test passes its own setup callback to the data-driven
// constructor.
class SceneDataTest : public PlayroomTest {};

TEST_F(SceneDataTest, EveryFieldOfTheGameKindsCanBeWrittenByScenes) {
    Playroom room(Playroom::FromData{[](Playroom&) {}});
    const auto& reg = rt::ComponentRegistry::Instance();
    for (const char* kind :
         {"MainScript", "ItemMover", "TouchController", "ActionHandler", "CameraController", "Interactable",
          "PlacingObjectData", "PlacingObjectDataEventHandler", "InteractableEventHandler", "SoundManager"}) {
        const rt::KindInfo* info = reg.Find(kind);
        // A fatal check, because the pointer is dereferenced in the loop right after it.
        ASSERT_NE(info, nullptr) << kind;
        // A field passes if it is a reference or if its type has a codec. A new field of an
        // unsupported type therefore fails here with its kind and name in the message.
        for (const rt::FieldInfo* f : reg.AllFields(*info))
            EXPECT_TRUE(f->ref || rt::Codecs::Find(f->type)) << kind << "." << f->name << " has no codec";
    }
}

TEST_F(SceneDataTest, AKitchenFromSceneDataPlaysTheDrag) {
    Playroom room(Playroom::FromData{[](Playroom& r) {
        rt::SceneManager* scenes = rt::SceneManager::Find(r.world);
        ASSERT_NE(scenes, nullptr);
        ASSERT_TRUE(scenes->LoadFileNow(PLAYHOUSE_TEST_DIR "/scenes/Kitchen.json")) << scenes->LastError();
    }});
    ASSERT_NE(room.camera, nullptr);
    rt::Node* cup = room.world.FindByPath("Room/Cup");
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->GetComponent<rt::SpriteRenderer>()->sortingOrder, 1)
        << "world-sorted from the scene's minimum";

    room.Drag(cup->Position(), {-2.9f, -1.2f, 0});
    EXPECT_EQ(ParentName(*cup), "Spot3");
    EXPECT_TRUE(
        rt::NearlyEqual(cup->Position(), room.world.FindByPath("Room/Table/TableTop/Spot3")->Position()));
    EXPECT_EQ(cup->GetComponent<rt::SpriteRenderer>()->sortingOrder, 3);
    EXPECT_EQ(room.Plays("tap_plastic.wav"), 1);
    EXPECT_EQ(room.Plays("place_chime.wav"), 1);
    EXPECT_EQ(room.Plays("whoosh.wav"), 1);
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_TRUE(log.Texts(rt::LogLevel::Warning).empty()) << log.Texts(rt::LogLevel::Warning).front();
}

}  // namespace
}  // namespace game::test
