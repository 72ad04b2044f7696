/*
 * Pins down which of two sprites is drawn in front: the sorting layer decides first, then the
 * order number, then the depth, and last the order of creation. The layer tests check how names
 * become ranks and what happens to unknown names. The table test then sorts pairs of sprites and
 * checks that the sorted list and the pairwise comparison agree. The last tests cover copies, and
 * the draw list as drawables are switched off and destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render_fixture.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/sorting_layers.hpp"

namespace rt::test {
namespace {

TEST(SortingLayers, RanksBackToFront) {
    EXPECT_EQ(SortingLayers::Rank("Default"), 0);
    EXPECT_EQ(SortingLayers::Rank("Character_Layer"), 1);
    EXPECT_EQ(SortingLayers::Rank("Minigame"), 2);
    EXPECT_EQ(SortingLayers::Rank("Drag_Layer"), 3);
    // Find reports an unknown name as -1, whereas Rank falls back to 0, the rank of Default.
    EXPECT_EQ(SortingLayers::Find("drag_layer"), -1) << "names are exact";
}

TEST(SortingLayers, UnknownNameDrawsAsDefaultAndWarnsOnce) {
    // Forgets names already warned about, so that an earlier use of the same name cannot swallow
    // the warning expected here.
    StaticsRegistry::ResetAll();
    LogCapture log;
    EXPECT_EQ(SortingLayers::Rank("Foreground"), 0);
    EXPECT_EQ(SortingLayers::Rank("Foreground"), 0);
    // A second unknown name gets a warning of its own, so the once-only rule holds per name.
    EXPECT_EQ(SortingLayers::Rank("Backgroud"), 0);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"unknown sorting layer 'Foreground': drawn as Default",
                                        "unknown sorting layer 'Backgroud': drawn as Default"}));
}

// Each case makes two sprites, "a" first, and names the one drawn in front.
struct OrderCase {
    const char* what;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    // Either 'a' or 'b'.
    char front;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class DrawingOrder : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawingOrder, FrontSpriteDrawsLast) {
    const OrderCase c = GetParam();
    // Both sprites share one picture and the same x and y, so only the sorting keys can set them
    // apart.
    auto pic = FlatPicture("p", "#ffffff");
    auto* a = Sprite("a", pic, {0, 0, c.zA}, c.layerA, c.orderA);
    auto* b = Sprite("b", pic, {0, 0, c.zB}, c.layerB, c.orderB);
    // Listed against creation order on purpose: in the tie case a sort that left equal items alone
    // would keep a last, but b is expected.
    std::vector<Drawable*> items{b, a};
    DrawList::SortForDrawing(items);
    EXPECT_EQ(items.back(), c.front == 'a' ? static_cast<Drawable*>(a) : b) << c.what;
    // The comparison has to give the same answer as the sorted list, where the later item is in
    // front.
    EXPECT_EQ(DrawsBefore(*a, *b), c.front == 'b') << c.what;
}

// Several rows set a lower key against the deciding one, such as order 100 losing to a later
// layer. In the last row the unknown layer ranks as Default, so order 1 against 0 decides.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawingOrder,
    ::testing::Values(
        OrderCase{"a later layer wins over a higher order", "Character_Layer", 0, 0, "Default", 100, 0, 'a'},
        OrderCase{"Drag_Layer is above Minigame", "Drag_Layer", -5, 0, "Minigame", 5, 0, 'a'},
        OrderCase{"Minigame is above Character_Layer", "Character_Layer", 9, -9, "Minigame", 0, 0, 'b'},
        OrderCase{"a higher order wins over a nearer z", "Default", 2, 5, "Default", 1, -5, 'a'},
        OrderCase{"a nearer (smaller) z is in front", "Default", 0, -1, "Default", 0, 0, 'a'},
        OrderCase{"a farther z is behind", "Default", 0, 3, "Default", 0, 1, 'b'},
        OrderCase{"all equal: the later made is in front", "Default", 0, 0, "Default", 0, 0, 'b'},
        OrderCase{"an unknown layer sorts as Default", "Nowhere", 1, 0, "Default", 0, 0, 'a'}));

TEST_F(RenderTest, CopiesDrawAfterTheirOriginalWhenAllElseTies) {
    auto* a = Sprite("a", FlatPicture("p", "#ffffff"), {0, 0, 0});
    // The copy counts as made later than its original, so it does not take over the original's
    // place in creation order.
    Node* copy = world->Instantiate(a->GetNode());
    auto* b = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(DrawsBefore(*a, *b));
    EXPECT_EQ(b->sortingLayerName, a->sortingLayerName);
}

TEST_F(RenderTest, DrawListHoldsOnlyEnabledActiveDrawables) {
    auto* a = Sprite("a", FlatPicture("p", "#ffffff"), {0, 0, 0});
    auto* b = Sprite("b", FlatPicture("p", "#ffffff"), {0, 0, 0});
    auto& list = DrawList::Of(*world);
    EXPECT_EQ(list.Drawables().size(), 2u);
    // A drawable leaves the list either through its own enabled flag, as here, or through its node
    // going inactive, as below.
    a->SetEnabled(false);
    EXPECT_EQ(list.Drawables(), (std::vector<Drawable*>{b}));
    b->GetNode().SetActive(false);
    EXPECT_TRUE(list.Drawables().empty());
    // Switched back on first, so that Destroy acts on a sprite that is in the list.
    a->SetEnabled(true);
    world->Destroy(&a->GetNode());
    // The list is checked only after a frame has run, by which time the destroyed sprite must be
    // gone from it.
    world->Frame(0.016);
    EXPECT_TRUE(list.Drawables().empty());
}

}  // namespace
}  // namespace rt::test
