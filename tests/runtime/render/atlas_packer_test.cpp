#include "runtime/render/atlas_packer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/random.hpp"

namespace rt::test {
namespace {

// Two allocations' rectangles, each grown by the gutter, do not meet.
bool Apart(const AtlasPacker::Allocation& a, const AtlasPacker::Allocation& b, int g) {
    if (a.page != b.page) return true;
    return a.x + a.w + g <= b.x - g || b.x + b.w + g <= a.x - g || a.y + a.h + g <= b.y - g ||
           b.y + b.h + g <= a.y - g;
}

TEST(AtlasPacker, PlacesPicturesInsideTheirPagesWithTheirGuttersApart) {
    AtlasPacker packer(512, 4, 1);
    Random random(7);
    std::vector<AtlasPacker::Allocation> placed;
    for (int i = 0; i < 5000; ++i) {
        const AtlasPacker::Allocation a = packer.Allocate(random.Range(1, 120), random.Range(1, 120));
        if (!a) continue;  // a smaller one may still fit
        EXPECT_GE(a.x - 1, 0);
        EXPECT_GE(a.y - 1, 0);
        EXPECT_LE(a.x + a.w + 1, 512);
        EXPECT_LE(a.y + a.h + 1, 512);
        for (const auto& b : placed) ASSERT_TRUE(Apart(a, b, 1)) << i;
        placed.push_back(a);
    }
    EXPECT_GT(placed.size(), 60u) << "four pages of 512 hold far more than a few dozen";
    EXPECT_EQ(packer.PageCount(), 4);
    EXPECT_FALSE(packer.Allocate(120, 120)) << "every page is full";
}

TEST(AtlasPacker, RefusesPicturesLargerThanHalfAPage) {
    AtlasPacker packer(1024, 2, 1);
    EXPECT_TRUE(packer.Allocate(packer.LargestSide(), packer.LargestSide()));
    EXPECT_FALSE(packer.Allocate(packer.LargestSide() + 1, 10));
    EXPECT_FALSE(packer.Allocate(0, 10));
}

TEST(AtlasPacker, FreedRoomIsUsedAgainAndAnEmptyPageTakesTheLargestPicture) {
    AtlasPacker packer(256, 1, 1);
    std::vector<AtlasPacker::Allocation> placed;
    while (AtlasPacker::Allocation a = packer.Allocate(40, 40)) placed.push_back(a);
    ASSERT_FALSE(placed.empty());
    const AtlasPacker::Allocation middle = placed[placed.size() / 2];
    packer.Free(middle);
    const AtlasPacker::Allocation again = packer.Allocate(38, 40);
    EXPECT_EQ(again.x, middle.x);
    EXPECT_EQ(again.y, middle.y);
    packer.Free(again);
    for (const auto& a : placed)
        if (a.x != middle.x || a.y != middle.y) packer.Free(a);
    EXPECT_EQ(packer.LiveCount(), 0);
    EXPECT_TRUE(packer.Allocate(packer.LargestSide(), packer.LargestSide()))
        << "the shelves gave their height back";
}

}  // namespace
}  // namespace rt::test
