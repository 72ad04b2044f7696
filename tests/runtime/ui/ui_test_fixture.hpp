#pragma once
// A world with input and UI (no renderer), a 1280x720 screen and one canvas of the same reference
// size, so canvas units are screen pixels and the canvas centre is (640, 360).
#include <gtest/gtest.h>

#include <string>

#include "runtime/input/input_service.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {

class UiFixture : public ::testing::Test {
protected:
    using Action = InputService::PointerAction;
    static constexpr double kDt = 1.0 / 60;

    UiFixture() : input(world.AddService<InputService>(world, Vec2{1280, 720})), ui(world.AddService<UiService>(world)) {
        canvasNode = world.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
    }

    /// A node with a UiRect pinned at the canvas centre, offset by `centre` (canvas units), `size` big.
    Node* Rectangle(std::string name, Vec2 centre, Vec2 size, Node* parent = nullptr) {
        Node* n = world.CreateNode(std::move(name), parent ? parent : canvasNode);
        auto* r = n->AddComponent<UiRect>();
        r->anchoredPosition = centre;
        r->sizeDelta = size;
        return n;
    }
    UiImage* Image(std::string name, Vec2 centre, Vec2 size, Node* parent = nullptr) {
        return Rectangle(std::move(name), centre, size, parent)->AddComponent<UiImage>();
    }
    UiButton* Button(std::string name, Vec2 centre, Vec2 size, Node* parent = nullptr) {
        UiImage* img = Image(std::move(name), centre, size, parent);
        return img->GetNode().AddComponent<UiButton>();
    }
    /// Screen point of a canvas-centre offset (the canvas is screen-sized here).
    static Vec2 At(Vec2 offset) { return {640 + offset.x, 360 + offset.y}; }

    void Frame() { world.Frame(kDt); }
    void Press(Vec2 screen) {
        input.InjectPointer(Action::Down, screen);
        Frame();
    }
    void MoveTo(Vec2 screen) {
        input.InjectPointer(Action::Move, screen);
        Frame();
    }
    void Lift(Vec2 screen) {
        input.InjectPointer(Action::Up, screen);
        Frame();
    }
    void Tap(Vec2 screen) {
        Press(screen);
        Lift(screen);
    }

    World world;
    InputService& input;
    UiService& ui;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace rt
