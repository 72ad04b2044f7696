// Bad scene files: each gives exactly one error line naming the file, the object path and the field,
// and the running scene stays. Then: no input crashes the loader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/core/log.hpp"
#include "runtime/core/random.hpp"
#include "test_kinds.hpp"

namespace rt::test {
namespace {

// Feeds faulty scene text and names to the loader while the small Menu scene is running, then
// checks both the report and the scene. SetUp loads Menu, a test tries a bad load, and
// ExpectRunningSceneStays confirms that nothing was replaced. RoomWith and HolderWith wrap a
// fragment of JSON in an otherwise good scene, so that the fragment is the only thing wrong. The
// last test drops the exact messages and damages a good file in hundreds of ways.
class BrokenSceneTest : public ::testing::Test, public SceneWorld {
  protected:
    void SetUp() override { ASSERT_TRUE(scenes->LoadSceneNow("Menu")); }
    // The active name could stay right while the objects were swapped or half of a new scene was
    // added, so the Title object and the count of two roots are checked as well.
    void ExpectRunningSceneStays() {
        EXPECT_EQ(scenes->ActiveSceneName(), "Menu");
        ASSERT_NE(At("Title"), nullptr);
        EXPECT_EQ(world.SceneRoots().size(), 2u);
    }
};

// A scene with one root "Room" holding `components` (JSON text), and a child "Table" with P1.
std::string RoomWith(const std::string& components) {
    // The fragment is pasted in as it stands, so it may hold several components separated by
    // commas, or a malformed one. The Table/P1 child gives references something to find.
    return R"({"objects": [{"name": "Room", "components": [)" + components +
           R"(], "children": [{"name": "Table", "children": [{"name": "P1"}]}]}]})";
}
// Errors from this helper all start at object Room, component Holder, which is why the table can
// share the prefix h.
std::string HolderWith(const std::string& fields) {
    return RoomWith(R"({"kind": "Holder", "fields": {)" + fields + "}}");
}

TEST_F(BrokenSceneTest, EachBadFileGivesOneLineAndTheSceneStays) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const std::string h = "bad.json: object 'Room', component Holder, field ";
    std::string deep = R"({"name": "n"})";
    std::string deepPath = "n";
    for (int i = 0; i < 65; ++i) {
        deep = R"({"name": "n", "children": [)" + deep + "]}";
        deepPath += "/n";
    }
    const Case cases[] = {
        {"not JSON", R"({"objects": [)",
         "bad.json: not JSON: parse error at line 1, column 14: syntax error while parsing value - "
         "unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"not an object", "[1, 2]", "bad.json: expected a JSON object at the top, got a list of 2"},
        {"unknown top key", R"({"objects": [], "lights": 3})",
         "bad.json: unknown key 'lights' at the top (a scene has \"name\", \"include\", \"templates\" and "
         "\"objects\")"},
        {"no objects", R"({"name": "X"})", "bad.json: a scene needs an \"objects\" list"},
        {"no name", R"({"objects": [{"tag": "Cup"}]})", "bad.json: object '#0': an object needs a \"name\""},
        {"slash in a name", R"({"objects": [{"name": "a/b"}]})",
         "bad.json: object name 'a/b' has a '/', which paths use"},
        {"unknown object key", R"({"objects": [{"name": "Room", "positon": [0, 0]}]})",
         "bad.json: object 'Room': unknown key 'positon'"},
        // Found by the scene fuzzer: a line break written into a key broke the one line in two.
        {"a key with a line break", R"({"objects": [{"name": "Room", "compo\nents": []}]})",
         "bad.json: object 'Room': unknown key 'compo\\x0aents'"},
        {"bad position", R"({"objects": [{"name": "Room", "position": "left"}]})",
         "bad.json: object 'Room': \"position\": expected [x, y, z], got the string 'left'"},
        {"keepAcrossLoads below the top",
         R"({"objects": [{"name": "Room", "children": [{"name": "M", "keepAcrossLoads": true}]}]})",
         "bad.json: object 'Room/M': \"keepAcrossLoads\" is for objects at the top of the scene"},
        {"too deep", R"({"objects": [)" + deep + "]}",
         "bad.json: object '" + deepPath + "': objects nest deeper than 64 levels"},
        {"unknown kind",
         R"({"objects": [{"name": "Room", "children": [{"name": "Table", "components": [{"kind": "Sprite"}]}]}]})",
         "bad.json: object 'Room/Table': unknown component kind 'Sprite'"},
        {"base kind", RoomWith(R"({"kind": "Drawable"})"),
         "bad.json: object 'Room': component kind 'Drawable' cannot be put on an object (it is only a base "
         "of others)"},
        {"unknown field", RoomWith(R"({"kind": "SpriteRenderer", "fields": {"colour": "#ffffff"}})"),
         "bad.json: object 'Room', component SpriteRenderer, field 'colour': SpriteRenderer has no such "
         "field"},
        {"wrong type", HolderWith(R"("speed": "fast")"),
         h + "'speed': expected a number, got the string 'fast'"},
        {"fraction for a whole number", HolderWith(R"("count": 1.5)"),
         h + "'count': expected a whole number, got 1.5"},
        {"number out of range", HolderWith(R"("count": 3000000000)"),
         h + "'count': number 3000000000 is out of range"},
        {"bad colour", HolderWith(R"("tint": "#12345")"),
         h + "'tint': expected a colour \"#rrggbb\" or \"#rrggbbaa\", got '#12345'"},
        {"unknown enum name", HolderWith(R"("mood": "Grumpy")"),
         h + "'mood': 'Grumpy' is not a mood (one of Calm, Happy, Sleepy)"},
        {"bad list item", HolderWith(R"("numbers": [1, "two"])"),
         h + "'numbers': item 1: expected a number, got the string 'two'"},
        {"dangling reference",
         R"({"objects": [{"name": "Room", "children": [{"name": "Table", "components": [{"kind": "Holder", "fields": {"points": ["./P1", "Room/Table/P9"]}}], "children": [{"name": "P1"}]}]}]})",
         "bad.json: object 'Room/Table', component Holder, field 'points': no object at path "
         "'Room/Table/P9'"},
        {"reference to an object without the kind", HolderWith(R"("sprite": "./Table")"),
         h + "'sprite': 'Room/Table' has no SpriteRenderer"},
        {"reference above the scene", HolderWith(R"("other": "../..")"),
         h + "'other': path '../..' goes above the scene"},
        {"reference of the wrong type", HolderWith(R"("other": 3)"),
         h + "'other': expected an object path, got the number 3"},
        {"missing picture",
         RoomWith(R"({"kind": "SpriteRenderer", "fields": {"picture": "art/no_such.svg"}})"),
         "bad.json: object 'Room', component SpriteRenderer, field 'picture': no picture file "
         "'art/no_such.svg'"},
        {"not a picture",
         RoomWith(R"({"kind": "SpriteRenderer", "fields": {"picture": "sound/button_click.wav"}})"),
         "bad.json: object 'Room', component SpriteRenderer, field 'picture': picture "
         "'sound/button_click.wav' is not an SVG or PNG file"},
        {"unknown template", R"({"objects": [{"template": "Chair", "name": "C"}]})",
         "bad.json: object 'C': no template named 'Chair'"},
        {"template cycle",
         R"({"templates": {"A": {"template": "B", "name": "A"}, "B": {"template": "A", "name": "B"}}, "objects": [{"template": "A"}]})",
         "bad.json: object 'B': template 'A' contains itself"},
        {"missing include", R"({"include": ["templates/none.json"], "objects": []})",
         "bad.json: no template file 'templates/none.json' to include"},
        {"call to an unknown method",
         RoomWith(
             R"({"kind": "Holder"}, {"kind": "UiButton", "fields": {"onClick": [{"target": "Room", "kind": "Holder", "method": "Jump"}]}})"),
         "bad.json: object 'Room', component UiButton, field 'onClick': Holder has no method 'Jump'"},
        {"call with the wrong argument",
         RoomWith(
             R"({"kind": "Holder"}, {"kind": "UiButton", "fields": {"onClick": [{"target": "Room", "kind": "Holder", "method": "Add", "arg": "two"}]}})"),
         "bad.json: object 'Room', component UiButton, field 'onClick': Holder.Add: takes a whole number"},
        {"call to a kind the target lacks",
         RoomWith(
             R"({"kind": "UiButton", "fields": {"onClick": [{"target": "Room/Table", "kind": "Holder", "method": "Add"}]}})"),
         "bad.json: object 'Room', component UiButton, field 'onClick': 'Room/Table' has no Holder"},
        {"clip with an unknown property",
         RoomWith(
             R"({"kind": "Animator", "fields": {"clips": [{"name": "x", "length": 1, "tracks": [{"property": "Wobble"}]}]}})"),
         "bad.json: object 'Room', component Animator, field 'clips': item 0: track 0: unknown property "
         "'Wobble'"},
        {"missing clip file", RoomWith(R"({"kind": "Animator", "fields": {"clips": ["anim/none.json"]}})"),
         "bad.json: object 'Room', component Animator, field 'clips': item 0: no clip file 'anim/none.json'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(scenes->LoadTextNow(c.text, "bad.json"));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.error});
        EXPECT_EQ(scenes->LastError(), c.error);
        ExpectRunningSceneStays();
    }
}

TEST_F(BrokenSceneTest, FilesThatAreNotThereOrNotListed) {
    struct Case {
        const char* what;
        // Wrapping the call lets one table mix the three ways to ask for a scene: at once by name,
        // by name through the build list, and by build index.
        std::function<bool()> load;
        std::string error;
    };
    const Case cases[] = {
        {"listed without a file", [&] { return scenes->LoadSceneNow("Garden"); },
         FixtureDir() + "/scenes/Garden.json: no such scene file"},
        {"a reference that dangles in a file", [&] { return scenes->LoadSceneNow("Broken"); },
         FixtureDir() + "/scenes/Broken.json: object 'Table', component Holder, field 'points': no object at "
                        "path 'Table/P9'"},
        {"not in the build list", [&] { return scenes->LoadScene("Attic"); },
         "no scene named 'Attic' in the build list"},
        {"index out of range", [&] { return scenes->LoadScene(7); },
         "no scene with build index 7 (the build list has 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(c.load());
        // A frame runs after the refusal, so a load that was refused but still left waiting would
        // show up in the log or in the scene.
        Frames(1);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.error});
        ExpectRunningSceneStays();
    }
}

std::string ReadFixture(const std::string& name) {
    // Binary mode keeps the bytes exactly as stored, without line-end conversion. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(FixtureDir() + "/scenes/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Cut short anywhere, or with bytes changed at random, the room either loads or gives one error line.
TEST_F(BrokenSceneTest, NoInputCrashesTheLoader) {
    const std::string room = ReadFixture("Room.json");
    // An empty or tiny text would make the loops below test next to nothing, so a missing fixture
    // has to fail here. The size also keeps the random edits within range.
    ASSERT_GT(room.size(), 1000u);
    // The fixed seed repeats the same edits on every run, so a failure can be reproduced.
    Random rng(20240611);
    const std::string folder = FixtureDir() + "/scenes";
    // Each attempt has to begin and end with Menu running. A refused text must leave it alone, and
    // an accepted one has replaced it, so Menu is loaded again; without that, the name check of
    // the next refusal would fail. An ASSERT in here leaves only the lambda, not the test.
    auto attempt = [&](const std::string& text) {
        LogCapture log;
        const bool ok = scenes->LoadTextNow(text, "fuzz.json", folder);
        if (!ok) {
            // Only lines at error level are counted, so a damaged file may also produce warnings.
            // The text is printed on failure because it exists nowhere else.
            ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u) << text;
            EXPECT_EQ(scenes->ActiveSceneName(), "Menu");
        } else {
            ASSERT_TRUE(scenes->LoadSceneNow("Menu"));
        }
    };
    // Starts with the empty text and grows by 37 bytes a time: 1000 bytes would give 28 prefixes,
    // the longest of 999.
    for (size_t cut = 0; cut < room.size(); cut += 37) attempt(room.substr(0, cut));
    // Mostly characters that carry meaning in JSON, numbers, paths or escapes, plus a zero byte
    // and 0xff, which never occurs in valid UTF-8. This is an array of single characters without a
    // terminator, so sizeof gives exactly the 16 entries.
    const char bytes[] = {'{', '}', '[', ']', '"',  ',', ':',  '0',
                          '-', 'e', '.', '/', '\\', 'x', '\0', '\xff'};
    for (int i = 0; i < 300; ++i) {
        std::string text = room;
        // One to five edits pile up on the same copy. The indexes below rely on Range leaving out
        // its upper bound, as bytes[16] or the position after the last character would be out of
        // reach. Five erasures remove under 200 bytes of more than 1000, so the text never runs
        // empty.
        const int changes = rng.Range(1, 6);
        for (int k = 0; k < changes; ++k) {
            const size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(text.size())));
            switch (rng.Range(0, 3)) {
                case 0:
                    text[at] = bytes[rng.Range(0, static_cast<int>(sizeof bytes))];
                    break;
                case 1:
                    // Near the end fewer bytes may be left than asked for; erase then removes just
                    // what is there.
                    text.erase(at, static_cast<size_t>(rng.Range(1, 40)));
                    break;
                default:
                    // Repeats a piece of up to 20 bytes from elsewhere in the text, which yields
                    // doubled keys and misplaced brackets made of real content. substr makes a
                    // copy first, so inserting into the same string is fine.
                    text.insert(
                        at,
                        text.substr(static_cast<size_t>(rng.Range(0, static_cast<int>(text.size()))), 20));
                    break;
            }
        }
        attempt(text);
    }
}

}  // namespace
}  // namespace rt::test
