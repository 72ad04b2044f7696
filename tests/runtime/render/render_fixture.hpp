#pragma once
// Shared set-up for render tests: a fresh World with a main camera, helpers to make flat-colour
// pictures and sprites, and (for pixel tests) a software canvas with a Renderer on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/core/statics.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/software_canvas.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace rt::test {

/// A w x h SVG filled with one colour (no rounded corners, so every pixel of it is that colour).
inline std::shared_ptr<Picture> FlatPicture(const std::string& name, const char* fill, int w = 100, int h = 100) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                      std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                      "\" fill=\"" + fill + "\"/></svg>";
    return Picture::FromMemory(name, svg);
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticsRegistry::ResetAll();
        world = std::make_unique<World>();
        Node* cam = world->CreateNode("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color{0, 0, 0, 1};
    }
    void TearDown() override {
        world.reset();
        canvas.reset();
    }
    /// Puts a software canvas and a Renderer on the world; the camera then sees w x h pixels.
    Renderer& UseCanvas(int w, int h) {
        canvas = std::make_unique<SoftwareCanvas>(w, h);
        EXPECT_TRUE(canvas->IsValid());
        return world->AddService<Renderer>(*world, canvas->Sdl());
    }
    SpriteRenderer* Sprite(const char* name, std::shared_ptr<Picture> picture, Vec3 position, const char* layer = "Default",
                           int order = 0) {
        Node* n = world->CreateNode(name);
        n->SetLocalPosition(position);
        auto* s = n->AddComponent<SpriteRenderer>();
        s->picture = std::move(picture);
        s->sortingLayerName = layer;
        s->sortingOrder = order;
        return s;
    }
    /// The canvas pixel under a world point.
    SDL_Color PixelAt(Vec3 worldPoint) const {
        Vec3 s = camera->WorldToScreen(worldPoint);
        return canvas->Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    std::unique_ptr<SoftwareCanvas> canvas;  // declared first: destroyed after the world
    std::unique_ptr<World> world;
    Camera* camera = nullptr;
};

/// "r,g,b" for readable failures.
inline std::string Rgb(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

}  // namespace rt::test
