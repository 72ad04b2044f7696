// Load, write back, load again: the second load makes the same scene, and writing it gives the same
// JSON (numbers within float noise).
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/data/scene_dumper.hpp"
#include "runtime/data/scene_writer.hpp"
#include "test_kinds.hpp"

namespace rt::test {
namespace {

// Same shape and values; numbers may differ by float noise (Euler angles through quaternions).
::testing::AssertionResult NearlySame(const Json& a, const Json& b, const std::string& at = "$") {
    // Compares scenes as JSON, both as written for loading and as dumped from the live world.
    // NearlySame walks two trees together and returns the first difference with its path, such as
    // $.objects[1].name. The round-trip tests load a fixture, write it, load that text and write
    // again. The dump test instead checks single entries of a snapshot against known values.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // The allowance grows with the first value but never falls below 0.0001: 90 may be off by
        // 0.009, and 0.5 by 0.0001.
        if (std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(x))) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
    }
    // Comes after the number check because the JSON library stores 1 and 1.0 as different types,
    // and those should count as equal.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    if (a.is_array()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << at << ": " << a.size() << " items vs " << b.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = NearlySame(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Tested before the lookup, since [] on a const JSON object must not be given a key
            // that is missing.
            if (!b.contains(it.key()))
                return ::testing::AssertionFailure() << at << "." << it.key() << " is missing";
            if (auto r = NearlySame(it.value(), b[it.key()], at + "." + it.key()); !r) return r;
        }
        // All keys of a were found in b by now, so a different size can only mean that b has more.
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << at << ": extra keys in " << b.dump();
        return ::testing::AssertionSuccess();
    }
    // Strings, booleans and null are left, and these must match exactly.
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
}

class RoundTripTest : public ::testing::Test, public SceneWorld {};

TEST_F(RoundTripTest, WrittenSceneLoadsIntoTheSameScene) {
    ASSERT_TRUE(scenes->LoadSceneNow("Room"));
    std::vector<std::string> warnings;
    const Json first = SceneWriter::Write(world, "Room", &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // Taken before the second load replaces the scene. It is a check apart from the writer:
    // something the writer dropped both times would look equal in the two written texts, but the
    // dumps would differ.
    const Json dumpFirst = SceneDumper::Dump(world)["objects"];

    ASSERT_TRUE(scenes->LoadTextNow(first.dump(2), "written.json", FixtureDir() + "/scenes"))
        << scenes->LastError();
    const Json second = SceneWriter::Write(world, "Room");
    EXPECT_TRUE(NearlySame(first, second));
    EXPECT_TRUE(NearlySame(dumpFirst, SceneDumper::Dump(world)["objects"]))
        << "paths, parents, positions, kinds";

    // What came back is the scene, not just the same text: spot-check a few values.
    Holder* h = Get<Holder>("Room/Table");
    ASSERT_NE(h, nullptr);
    // The reference has to lead to the object in the newly loaded scene, so it is compared with a
    // fresh lookup by path.
    EXPECT_EQ(h->points[2].Get(), At("Room/Table/P3"));
    EXPECT_EQ(h->sprite.Get(), Get<SpriteRenderer>("Room/Rug"));
    EXPECT_EQ(h->mood, Mood::Happy);
    EXPECT_EQ(h->tint, (Color{0.25f, 0.5f, 0.75f, 0.5f}));
    EXPECT_EQ(Get<Holder>("Room/CupB")->other.Get(), At("Room/CupB/Handle"));
    EXPECT_FALSE(Get<SpriteRenderer>("Room/Rug")->Enabled());
}

TEST_F(RoundTripTest, WriterLeavesOutDefaultsAndWritesAssetsFromTheAssetFolder) {
    ASSERT_TRUE(scenes->LoadSceneNow("Room"));
    const Json scene = SceneWriter::Write(world, "Room");
    const Json& room = scene["objects"][1];
    // The tests here pick objects by position, so the name is confirmed first; a reordered fixture
    // then fails with a clear message.
    ASSERT_EQ(room["name"], "Room");
    // Comparing the whole component shows that these two fields are the only ones written, and
    // that the picture path starts at the asset folder.
    EXPECT_EQ(room["components"][0],
              (Json{{"kind", "SpriteRenderer"},
                    {"fields", {{"picture", "art/lr_background.svg"}, {"color", "#ffeedd"}}}}));
    const Json& lamp = room["children"][4];
    ASSERT_EQ(lamp["name"], "Lamp");
    EXPECT_EQ(lamp["components"][1]["fields"]["clips"][0], "anim/lamp_glow.json")
        << "a clip file stays a file";
    // Passes when the components list is left out or when its first entry has no fields. The order
    // matters, as the list may be looked into only once it is known to exist.
    EXPECT_FALSE(room["children"][5].contains("components") &&
                 room["children"][5]["components"][0].contains("fields"))
        << "a component with default fields writes none";
}

TEST_F(RoundTripTest, ReferencesOutsideTheSceneAreWrittenAsUnsetWithAWarning) {
    ASSERT_TRUE(scenes->LoadSceneNow("Room"));
    // Set after the load, because this points outside the scene and a scene file could not express
    // it.
    Get<Holder>("Room/Table")->other = At("Music");  // kept across loads: not part of the scene file
    std::vector<std::string> warnings;
    const Json scene = SceneWriter::Write(world, "Room", &warnings);
    const Json& fields = scene["objects"][1]["children"][0]["components"][0]["fields"];
    EXPECT_FALSE(fields.contains("other")) << "written as unset, the default";
    // Only the reference that leaves the scene is dropped; the other fields of the same component
    // are still written.
    EXPECT_TRUE(fields.contains("points"));
    EXPECT_EQ(warnings, std::vector<std::string>{"object 'Room/Table', component Holder: a reference to an "
                                                 "object outside the scene is written as unset"});
}

class DumpTest : public ::testing::Test, public SceneWorld {};

TEST_F(DumpTest, DumpShowsObjectsCameraSceneAndSections) {
    SceneDumper::AddSection("GameFlags", [](const World&) { return Json{{"ForUI", true}}; });
    ASSERT_TRUE(scenes->LoadSceneNow("Room"));
    world.SetTimeScale(0.5f);
    Frames(2);
    const Json d = SceneDumper::Dump(world);
    SceneDumper::RemoveSection("GameFlags");
    EXPECT_EQ(d["scene"], (Json{{"name", "Room"}, {"index", 2}}));
    EXPECT_EQ(d["timeScale"], 0.5);
    EXPECT_EQ(d["camera"],
              (Json{{"path", "Main Camera"}, {"position", {0, 0, -10}}, {"orthographicSize", 5}}));
    EXPECT_EQ(d["screen"], (Json{1280, 720}));
    EXPECT_EQ(d["GameFlags"], (Json{{"ForUI", true}}));
    auto find = [&](const std::string& path) {
        for (const Json& o : d["objects"])
            if (o["path"] == path) return o;
        return Json();
    };
    EXPECT_EQ(find("Room/Rug"), (Json{{"path", "Room/Rug"},
                                      {"parent", "Room"},
                                      {"active", true},
                                      {"activeInHierarchy", true},
                                      {"persistent", false},
                                      {"position", {0, 0, 0}},
                                      {"scale", {1, 1, 1}},
                                      {"components", {"SpriteRenderer"}},
                                      {"sortingLayer", "Default"},
                                      {"sortingOrder", -1},
                                      {"drawn", nullptr}}));
    EXPECT_EQ(find("Room/Lamp")["animationState"], "glow");
    EXPECT_EQ(find("Room/Lamp")["position"], (Json{-3, 1, 0}));
    EXPECT_EQ(find("Room/Table")["scale"], (Json{1.5, 1.5, 1}));
    EXPECT_EQ(find("Room/Asleep")["activeInHierarchy"], false);
    EXPECT_EQ(find("Music")["persistent"], true);
    EXPECT_TRUE(find("Room")["parent"].is_null());
    EXPECT_EQ(d["objects"][0]["path"], "Main Camera") << "scene order";
    EXPECT_EQ(d["objects"].back()["path"], "Music") << "persistent roots come last";
}

}  // namespace
}  // namespace rt::test
