// Loading a good scene: every kind of value lands in its field, references bind by path, templates
// expand with their overrides, included templates work, and the scene wakes in scene order.
#include <gtest/gtest.h>

#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/ui/ui_button.hpp"
#include "test_kinds.hpp"

namespace rt::test {
namespace {

// Every test starts from the live "Room" scene that SetUp loads, and most only read the result: At
// finds a node by path and Get picks a component on it. The SceneWorld base is built before SetUp
// runs, so the component kinds, asset roots and scene manager are ready by the time the load is
// asked for. Tests that depend on time step the world with Frames at 1/60 s. The last two load a
// scene from inline text over the room and check wake order and warnings.
class SceneLoadTest : public ::testing::Test, public SceneWorld {
  protected:
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can follow paths
    // into the room without checking the load again.
    void SetUp() override { ASSERT_TRUE(scenes->LoadSceneNow("Room")) << scenes->LastError(); }
};

TEST_F(SceneLoadTest, ObjectsKeepTheirHierarchyTransformsAndFlags) {
    Node* table = At("Room/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Parent(), At("Room"));
    EXPECT_EQ(table->ChildCount(), 3u);
    EXPECT_TRUE(NearlyEqual(table->LocalPosition(), Vec3{1, -2, 0}));
    EXPECT_TRUE(NearlyEqual(table->LocalEuler(), Vec3{0, 0, 15}, 1e-3f));
    EXPECT_TRUE(NearlyEqual(table->LocalScale(), Vec3{1.5f, 1.5f, 1}));
    // The child's world position must be its local point carried through the table's whole
    // transform: scaling by 1.5 turns (-0.5, 0.5) into (-0.75, 0.75) before the 15 degree turn and
    // the move apply.
    EXPECT_TRUE(NearlyEqual(At("Room/Table/P1")->Position(), table->TransformPoint({-0.5f, 0.5f, 0})));
    EXPECT_EQ(At("Main Camera")->Tag(), "MainCamera");
    EXPECT_EQ(At("Room/CupA")->Layer(), Layers::Find("InteractableObject"));
    EXPECT_FALSE(At("Room/Asleep")->ActiveSelf());
    // Dereferencing the result also relies on path lookup reaching inactive objects; only waking
    // is held back, not creation.
    EXPECT_FALSE(Get<Holder>("Room/Asleep")->IsAwake()) << "an inactive object does not wake";
    EXPECT_FALSE(Get<SpriteRenderer>("Room/Rug")->Enabled());
    EXPECT_EQ(scenes->ActiveSceneName(), "Room");
    EXPECT_EQ(scenes->ActiveSceneIndex(), 2);
}

TEST_F(SceneLoadTest, EveryValueTypeDecodesIntoItsField) {
    Holder* h = Get<Holder>("Room/Table");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->speed, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "table");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(h->offset, (Vec2{1, 2}));
    EXPECT_EQ(h->target, (Vec3{3, 4, 5}));
    EXPECT_EQ(h->tint, (Color{0.25f, 0.5f, 0.75f, 0.5f}));
    EXPECT_TRUE(NearlyEqual(h->turn, Quat::Euler(0, 0, 90)));
    // The expected mask is built from layer names at run time, so the test doesn't depend on which
    // numbers the layers have.
    EXPECT_EQ(h->mask, (1u << Layers::Find("Default")) | (1u << Layers::Find("InteractableObject")));
    EXPECT_EQ(h->mood, Mood::Happy);
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_NE(h->sound, nullptr);
    EXPECT_EQ(h->sound->Name(), "button_click.wav");
    // Fatal, because the next line indexes the second element.
    ASSERT_EQ(h->sounds.size(), 2u);
    EXPECT_EQ(h->sounds[1]->Name(), "cheer_2.wav");
    SpriteRenderer* room = Get<SpriteRenderer>("Room");
    ASSERT_NE(room->picture, nullptr);
    // Loading the same path again must give an equal pointer, which shows that the scene didn't
    // make a picture of its own.
    EXPECT_EQ(room->picture, PictureCache::Load("art/lr_background.svg"))
        << "pictures come through the shared cache";
    EXPECT_EQ(room->color, Color::FromHex(0xffeedd));
    auto* music = Get<AudioSource>("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->volume, 0.3f);
}

TEST_F(SceneLoadTest, ReferencesBindAbsoluteAndRelativePaths) {
    Holder* h = Get<Holder>("Room/Table");
    EXPECT_EQ(h->other.Get(), At("Room")) << "'..' is the parent";
    ASSERT_EQ(h->points.size(), 3u);
    EXPECT_EQ(h->points[0].Get(), At("Room/Table/P1"));
    EXPECT_EQ(h->points[1].Get(), At("Room/Table/P2"));
    EXPECT_EQ(h->points[2].Get(), At("Room/Table/P3")) << "absolute from the scene root";
    EXPECT_EQ(h->sprite.Get(), Get<SpriteRenderer>("Room/Rug"))
        << "a component reference binds the kind on that object";
    EXPECT_TRUE(Get<Holder>("Room/Asleep")->other.IsUnset())
        << "a field the file leaves out keeps its default";
}

TEST_F(SceneLoadTest, TemplatesExpandWithOverridesAndTheirOwnReferences) {
    Holder* a = Get<Holder>("Room/CupA");
    Holder* b = Get<Holder>("Room/CupB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(At("Room/CupA")->Tag(), "Cup");
    EXPECT_EQ(a->other.Get(), At("Room/CupA/Handle")) << "relative references point into each instance";
    EXPECT_EQ(b->other.Get(), At("Room/CupB/Handle"));
    // Both sides are resolved paths, so the comparison holds wherever the asset root lies.
    EXPECT_EQ(Get<SpriteRenderer>("Room/CupA")->picture->Path(), PictureCache::Resolve("art/lr_cup_red.svg"));
    EXPECT_EQ(Get<SpriteRenderer>("Room/CupB")->picture->Path(),
              PictureCache::Resolve("art/lr_cup_blue.svg"));
    EXPECT_EQ(Get<SpriteRenderer>("Room/CupB")->sortingOrder, 3) << "fields the override leaves alone stay";
    EXPECT_TRUE(NearlyEqual(At("Room/CupB/Handle")->LocalPosition(), Vec3{0.4f, 0, 0})) << "a child override";
    EXPECT_NE(At("Room/CupB/Steam"), nullptr) << "an added child";
    // CupA has only its handle, so the Steam child added to CupB didn't leak into the template or
    // its other instance.
    EXPECT_EQ(At("Room/CupA")->ChildCount(), 1u);
    // The two are the Holder and the SpriteRenderer; an override that appended instead of merging
    // would give three.
    EXPECT_EQ(At("Room/CupB")->ComponentCount(), 2u) << "overriding a component does not add one";
}

TEST_F(SceneLoadTest, IncludedTemplatesBringAnimatorsWithFileAndInlineClips) {
    auto* anim = Get<Animator>("Room/Lamp");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->ClipNames(), (std::vector<std::string>{"glow", "off"}));
    EXPECT_TRUE(anim->clips[0]->loop);
    EXPECT_EQ(anim->clips[0]->events.size(), 1u);
    // The state is read only after one frame has run.
    Frames(1);
    EXPECT_EQ(anim->CurrentState(), "glow");
    // With the frame above this makes 41 frames, about 0.68 s: beyond the event at 0.5 s, but too
    // early for the looping clip to reach it a second time, hence exactly one ping.
    Frames(40);  // past the event at 0.5 s
    EXPECT_EQ(Get<Holder>("Room/Lamp")->pings, 1);
}

TEST_F(SceneLoadTest, UiCallsBindToTheirTargets) {
    auto* button = Get<UiButton>("Canvas");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClickCalls.size(), 1u);
    EXPECT_EQ(button->onClickCalls[0].target.Get(), At("Room/Table"));
    ASSERT_TRUE(button->Click());
    // The scene file sets count to 7 and the bound call adds 2. Holder::Add is the one method that
    // changes count, so this also proves that the argument arrived.
    EXPECT_EQ(Get<Holder>("Room/Table")->count, 9);
}

TEST_F(SceneLoadTest, TheSceneWakesInSceneOrderAndStartsAfterEveryWake) {
    // The journal is static and shared by every Waker, so it is emptied to leave only entries from
    // the scene loaded below.
    Waker::journal->clear();
    const char* text = R"({"objects": [
        {"name": "A", "components": [{"kind": "Waker"}], "children": [{"name": "B", "components": [{"kind": "Waker"}]}]},
        {"name": "C", "components": [{"kind": "Waker"}, {"kind": "Waker"}]}]})";
    ASSERT_TRUE(scenes->LoadTextNow(text, "order.json"));
    Frames(1);
    // The order is depth first: A, then its child B, then A's sibling C. C carries two Wakers and
    // so appears twice in each half, and no Start comes before the last Awake.
    EXPECT_EQ(*Waker::journal, (std::vector<std::string>{"Awake A", "Awake A/B", "Awake C", "Awake C",
                                                         "Start A", "Start A/B", "Start C", "Start C"}));
}

TEST_F(SceneLoadTest, WarningsLetTheSceneLoad) {
    // The capture must exist before the load, since the warnings are logged while the text is
    // being read.
    LogCapture log;
    const char* text = R"({"objects": [
        {"name": "Speaker", "components": [{"kind": "AudioSource", "fields": {"clip": "sound/no_such.wav"}}]},
        {"name": "Lamp", "components": [{"kind": "Animator", "fields": {"clips": [
            {"name": "blink", "length": 1, "events": [{"time": 0.5, "method": "Blink"}]}]}}]}]})";
    ASSERT_TRUE(scenes->LoadTextNow(text, "warn.json"));
    // The exact list fixes both the wording and the order, which follows the objects in the text.
    // The name passed to LoadTextNow becomes the prefix of each message.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"warn.json: object 'Speaker', component AudioSource, field 'clip': "
                                        "no sound file 'sound/no_such.wav'; it plays as silence",
                                        "warn.json: object 'Lamp', component Animator, field 'clips': clip "
                                        "'blink' has an event calling 'Blink', "
                                        "which no component of 'Lamp' has"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    ASSERT_NE(Get<AudioSource>("Speaker"), nullptr);
    // A missing sound file still leaves a clip object in the field, so code that uses the clip
    // needs no null check for this case.
    EXPECT_TRUE(Get<AudioSource>("Speaker")->clip->IsSilent());
}

}  // namespace
}  // namespace rt::test
