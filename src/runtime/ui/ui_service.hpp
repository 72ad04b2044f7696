#pragma once
// UiService: the world's UI. Canvases, graphics and buttons enlist with it while enabled. It
//   - lays out every canvas top-down (UiRect anchors into node positions) and lists the graphics in
//     drawing order: canvases by sortingOrder, then each canvas depth-first in hierarchy order, so a
//     later sibling is drawn over an earlier one;
//   - in the input stage (pointer handler order 0 of the InputService), hit-tests each touch front to
//     back against raycast-target graphics, presses and releases buttons, and tells the InputService
//     whether the primary pointer is over the UI and whether a button holds the selection;
//   - draws every canvas after the world as the Renderer's overlay pass.
// Hit tests are made once per touch per frame in the input stage, like the phone event systems; the
// InputService's answers stay as they were found there for the rest of the frame.
//
// "A UI element holds the selection" means here: a finger is holding a UI button down (from its press
// until it lifts or is cancelled). Once released, the button no longer holds it.
//
// Add it after the Renderer (it draws through the Renderer that exists when it is made; without one
// it lays out and handles the pointer only, which is what the tests use).
#include <cstdint>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/ui/font_cache.hpp"

namespace rt {

class Canvas;
class Component;
class InputService;
class Renderer;
class SafeAreaFitter;
class UiButton;
class UiGraphic;

class UiService : public Service {
public:
    explicit UiService(World& world);
    ~UiService() override;
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;
    /// The world's UI service, added on first use (with the InputService if the world has none).
    static UiService& Of(World& world);

    /// Screen size in pixels: the Renderer's when drawing, else the InputService's.
    Vec2 ScreenSize() const;
    /// Lays every canvas out now (the service does it before the pointer work and before drawing).
    void Layout();
    /// Counts layouts; a graphic reached by the latest one carries its number.
    uint64_t LayoutPass() const { return layoutPass_; }

    /// The front-most graphic that catches the pointer at a screen point, or null.
    UiGraphic* HitTest(Vec2 screen) const;
    /// The button that a press at this screen point would go to (it may be not interactable), or null.
    UiButton* ButtonAt(Vec2 screen) const;
    /// The graphics in drawing order, as of the latest layout.
    const std::vector<UiGraphic*>& DrawList() const { return drawList_; }
    /// A finger holds a button down.
    bool HoldsSelection() const;
    /// The graphic `c` is (a UiImage or a UiText), or null.
    static UiGraphic* AsGraphic(Component* c);

    FontCache& Fonts() { return fonts_; }
    /// Screen pixels (origin bottom-left) to SDL's (origin top-left).
    Vec2 ToSdl(Vec2 screen) const { return {screen.x, ScreenSize().y - screen.y}; }

    /// Draws every canvas; the Renderer's overlay pass calls it.
    void Draw(Renderer& renderer);
    /// Presses and releases buttons from this frame's touches; the InputService pointer handler.
    void HandlePointer();

    // Enlisting (the components call these from OnEnable / OnDisable).
    void Add(Canvas* c);
    void Remove(Canvas* c);
    /// A graphic going away leaves the draw list at once.
    void Remove(UiGraphic* g);
    void Add(UiButton* b);
    void Remove(UiButton* b);
    void Add(SafeAreaFitter* f);
    void Remove(SafeAreaFitter* f);

private:
    struct Press {
        int fingerId;
        UiButton* button;
    };
    /// `root`: the canvas node being laid out; nested canvases that sort on their own are skipped.
    void LayoutNode(Node& node, const Rect& parentRect, const Node& root);
    void ForgetPressesOf(const UiButton* b);

    World& world_;
    InputService& input_;
    Renderer* renderer_ = nullptr;
    int inputHandler_ = 0;
    int overlayPass_ = 0;
    uint64_t layoutPass_ = 0;
    uint64_t lastEnableSequence_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<UiButton*> buttons_;
    std::vector<SafeAreaFitter*> fitters_;
    std::vector<UiGraphic*> drawList_;
    std::vector<Press> presses_;
    FontCache fonts_;
};

}  // namespace rt
