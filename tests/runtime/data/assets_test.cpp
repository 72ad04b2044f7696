// The build list file and the SVG feature check, each a table of inputs and what they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "runtime/data/build_list.hpp"
#include "runtime/data/svg_features.hpp"

namespace rt {
namespace {

TEST(BuildListTest, ReadsNamesInOrderAndRejectsBadLists) {
    const std::string path = testing::TempDir() + "build_list_test.json";
    struct Case {
        const char* text;
        std::vector<std::string> names;
        std::string error;
    };
    const Case cases[] = {
        {R"({"scenes": ["MainMenu", "Loading", "LevelSelection", "LivingRoom"]})",
         {"MainMenu", "Loading", "LevelSelection", "LivingRoom"},
         ""},
        {"{\"scenes\": [", {},
         path + ": not JSON: parse error at line 1, column 13: syntax error while parsing value - unexpected end of "
                "input; expected '[', '{', or a literal"},
        {R"({"scenes": ["A"], "scenes": ["B"]})", {}, path + ": not JSON: key \"scenes\" appears twice at the top"},
        // A name is a file in the scenes folder: nothing that could reach a file elsewhere.
        {R"({"scenes": ["A", "../../outside/Evil"]})", {},
         path + ": scene 1 '../../outside/Evil' starts with a dot (a name is a file in the scenes folder)"},
        {R"({"scenes": ["sub/../../Evil"]})", {},
         path + ": scene 0 'sub/../../Evil' has a slash in it (a name is a file in the scenes folder)"},
        {R"({"scenes": ["Evil\u0000x"]})", {}, path + ": scene 0 'Evil\\x00x' has a control character in it"},
        {R"({"levels": []})", {}, path + ": expected {\"scenes\": [names in build order]}"},
        {R"({"scenes": ["A", 3]})", {}, path + ": scene 1 is not a name"},
        {R"({"scenes": ["A", "B", "A"]})", {}, path + ": scene 'A' is listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(path) << c.text;
        BuildList list;
        EXPECT_EQ(list.Load(path), c.error.empty());
        EXPECT_EQ(list.Error(), c.error);
        EXPECT_EQ(list.Names(), c.names);
    }
    std::remove(path.c_str());
    BuildList missing;
    EXPECT_FALSE(missing.Load(path));
    EXPECT_EQ(missing.Error(), path + ": no build list (the game's scenes by index) there");
    BuildList list({"Menu", "Loading", "Room"});
    EXPECT_EQ(list.IndexOf("Room"), 2);
    EXPECT_EQ(list.IndexOf("Attic"), -1);
    EXPECT_EQ(list.NameOf(1), "Loading");
    EXPECT_EQ(list.NameOf(3), "");
    EXPECT_EQ(list.NameOf(-1), "");
}

TEST(SvgFeaturesTest, NamesWhatTheRasteriserDoesNotDraw) {
    struct Case {
        const char* what;
        const char* svg;
        std::vector<std::string> found;
    };
    // Messages are compared as an ordered list, so a case with several features also fixes their
    // order. For gradients the units decide: x2="1" is reported, while x2="100%" or userSpaceOnUse
    // is not. The filter case needs the svg( delimiter because its text contains the )" that would
    // end an ordinary raw string.
    const Case cases[] = {
        {"plain shapes",
         R"(<svg viewBox="0 0 10 10"><rect width="5" height="5" rx="1"/><circle r="2"/></svg>)",
         {}},
        {"text, once however often",
         R"(<svg><text>hi</text><text>again</text></svg>)",
         {"<text> (text is not drawn)"}},
        {"filter element and attribute",
         R"svg(<svg><filter id="f"/><g filter="url(#f)"/></svg>)svg",
         {"<filter> (filters are not drawn)", "filter=\"...\" (ignored)"}},
        {"mask, clip path, pattern, image, use, style",
         R"(<svg><mask/><clipPath/><pattern/><image/><use/><style>.a{}</style></svg>)",
         {"<mask> (masks are not drawn)", "<clipPath> (clip paths are ignored)",
          "<pattern> (patterns are not drawn)", "<image> (embedded images are not drawn)",
          "<use> (copies are not drawn)", "<style> (style sheets are ignored; the style attribute works)"}},
        {"gradient in bare fractions",
         R"(<svg><linearGradient id="g" x1="0" x2="1"/></svg>)",
         {"<linearGradient> with bare-fraction coordinates (drawn as one flat colour; use % or "
          "userSpaceOnUse)"}},
        {"gradient in percent", R"(<svg><linearGradient id="g" x1="0%" x2="100%"/></svg>)", {}},
        {"gradient in user space",
         R"(<svg><radialGradient gradientUnits="userSpaceOnUse" cx="50" cy="50" r="40"/></svg>)",
         {}},
        {"the style attribute is fine", R"(<svg><rect style="fill:#fff"/></svg>)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SvgFeatures::Undrawn(c.svg), c.found);
    }
}

}  // namespace
}  // namespace rt
