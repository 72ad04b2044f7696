// Physics layers by name.
#include "runtime/scene/layers.hpp"

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/log.hpp"

namespace rt {
namespace {

// There are 32 layers. A name that finds none left gets -1 and one error line naming it (once, however
// often it is asked for); the names already given keep their layers. (This fills the process-wide
// table, so it stays the only test of its program that adds names.)
TEST(Layers, ANameThatFindsNoLayerLeftIsLoggedOnce) {
    LogCapture log;
    for (int i = 0; Layers::Name(31).empty() && i < 40; ++i) Layers::Index("Filler" + std::to_string(i));
    EXPECT_FALSE(Layers::Name(31).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(Layers::Index("Overflow"), -1);
    EXPECT_EQ(Layers::Index("Overflow"), -1);
    EXPECT_EQ(Layers::Mask({"Overflow"}), 0u);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"layers: all 32 physics layers are taken; 'Overflow' gets none"}));
    EXPECT_EQ(Layers::Index("Default"), 0);
}

}  // namespace
}  // namespace rt
