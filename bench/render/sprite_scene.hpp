#pragma once
// The standard sprite scene of the drawing benchmarks: N sprites of 96 px from 10 pictures, every one
// moving each frame and depth-sorted by its height on the screen (lower is nearer), on a 1280 x 720
// output. Our frame moves the nodes and lets the World draw them; the bare loop is the limit SDL sets
// for the same frame: the same motion on a plain array, a plain sort, and one SDL_RenderCopy per sprite
// from a texture of that picture at its own 96 px size onto whole pixels.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/random.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/picture_rasteriser.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace bench {

inline constexpr int kSceneWidth = 1280, kSceneHeight = 720;

// A picture in the game's style: a rounded body with an outline, a highlight and an eye.
inline std::string GameStyleSvg(int i, int w, int h) {
    static const char* fills[] = {"#e85d5d", "#f2a93b", "#f7d84a", "#6cc46c",
                                  "#4fa3e0", "#8f6ad8", "#e57ab8", "#8b5a3c"};
    const char* fill = fills[i % 8];
    auto n = [](int v) { return std::to_string(v); };
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(w) + "\" height=\"" + n(h) +
                    "\" viewBox=\"0 0 " + n(w) + " " + n(h) + "\">";
    s += "<rect x=\"4\" y=\"4\" width=\"" + n(w - 8) + "\" height=\"" + n(h - 8) + "\" rx=\"18\" fill=\"" +
         fill + "\" stroke=\"#00000055\" stroke-width=\"4\"/>";
    s += "<ellipse cx=\"" + n(w / 3) + "\" cy=\"" + n(h / 4) + "\" rx=\"" + n(w / 6) + "\" ry=\"" +
         n(h / 10) + "\" fill=\"#ffffff\" opacity=\"0.3\"/>";
    s += "<circle cx=\"" + n(w / 2) + "\" cy=\"" + n(h / 2) + "\" r=\"" + n(h / 8) + "\" fill=\"#222\"/>";
    s += "<path d=\"M 10 " + n(h - 20) + " Q " + n(w / 2) + " " + n(h - 4 - i % 10) + " " + n(w - 10) + " " +
         n(h - 20) + "\" stroke=\"#333\" stroke-width=\"5\" fill=\"none\" stroke-linecap=\"round\"/>";
    return s + "</svg>";
}

class SpriteScene {
  public:
    static constexpr int kPictures = 10;
    static constexpr float kPixelsPerUnit = kSceneHeight / 10.0f;  // the camera shows 10 units of height
    static constexpr float kSpritePixels = 96.0f;

    /// The scene drawn through `sdl` (a software canvas's renderer or a window's).
    SpriteScene(SDL_Renderer* sdl, int count) : sdl_(sdl) {
        for (int i = 0; i < kPictures; ++i)
            pictures_.push_back(
                rt::Picture::FromMemory("sprite_" + std::to_string(i) + ".svg", GameStyleSvg(i, 100, 100)));
        rt::Node* cam = world_.CreateNode("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<rt::Camera>();
        renderer_ = &world_.AddService<rt::Renderer>(world_, sdl);
        rt::Random random(2024);
        const float scale = kSpritePixels / kPixelsPerUnit;  // pictures are one unit at 100 per unit
        for (int i = 0; i < count; ++i) {
            Mover m;
            m.centre = {random.Range(-6.5f, 6.5f), random.Range(-3.0f, 3.0f)};
            m.reach = {random.Range(0.5f, 1.6f), random.Range(0.3f, 1.2f)};
            m.speed = random.Range(0.4f, 1.7f);
            m.phase = random.Range(0.0f, 6.28f);
            m.picture = random.Range(0, kPictures);
            movers_.push_back(m);
            rt::Node* n = world_.CreateNode("sprite");
            n->SetLocalScale({scale, scale, 1});
            auto* sprite = n->AddComponent<rt::SpriteRenderer>();
            sprite->picture = pictures_[static_cast<size_t>(m.picture)];
            sprites_.push_back(sprite);
        }
        // The bare loop's own textures: each picture once, at its 96 px, from the same rasteriser.
        for (const auto& p : pictures_) {
            const rt::PixelImage image = rt::PictureRasteriser::Rasterise(*p, 96, 96).image;
            SDL_Texture* t =
                SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 96, 96);
            SDL_UpdateTexture(t, nullptr, image.pixels.data(), 96 * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            bareTextures_.push_back(t);
        }
        bare_.resize(movers_.size());
        for (int i = 0; i < 3; ++i) OurFrame();  // every texture made, outside the timing
    }
    ~SpriteScene() {
        for (SDL_Texture* t : bareTextures_) SDL_DestroyTexture(t);
    }
    SpriteScene(const SpriteScene&) = delete;
    SpriteScene& operator=(const SpriteScene&) = delete;

    void OurFrame() {
        oursTime_ += kDt;
        for (size_t i = 0; i < sprites_.size(); ++i) {
            const rt::Vec2 p = movers_[i].At(oursTime_);
            sprites_[i]->GetNode().SetLocalPosition({p.x, p.y, 0});
            sprites_[i]->sortingOrder = DepthOrder(p.y);
        }
        world_.Frame(kDt);
        SDL_RenderFlush(sdl_);
    }

    void BareFrame() {
        bareTime_ += kDt;
        for (size_t i = 0; i < movers_.size(); ++i) {
            const rt::Vec2 p = movers_[i].At(bareTime_);
            // World to pixels (y down), the sprite's top-left corner on a whole pixel.
            const float x = p.x * kPixelsPerUnit + kSceneWidth * 0.5f - kSpritePixels * 0.5f;
            const float y = kSceneHeight * 0.5f - p.y * kPixelsPerUnit - kSpritePixels * 0.5f;
            bare_[i] = {DepthOrder(p.y),
                        static_cast<int>(i),
                        {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 96, 96}};
        }
        std::sort(bare_.begin(), bare_.end(), [](const Bare& a, const Bare& b) {
            return a.order != b.order ? a.order < b.order : a.index < b.index;
        });
        SDL_SetRenderDrawColor(sdl_, 43, 43, 58, 255);
        SDL_RenderClear(sdl_);
        for (const Bare& b : bare_)
            SDL_RenderCopy(sdl_,
                           bareTextures_[static_cast<size_t>(movers_[static_cast<size_t>(b.index)].picture)],
                           nullptr, &b.dest);
        SDL_RenderFlush(sdl_);
    }

    /// Draws our frame and the bare loop's at the same moment and counts the pixels that differ: the
    /// bare loop is the picture we must draw, so anything but 0 is a fault, not a speed.
    int PixelsUnlikeBare() {
        bareTime_ = oursTime_;
        OurFrame();
        const std::vector<Uint32> ours = ReadFrame();
        BareFrame();
        const std::vector<Uint32> bare = ReadFrame();
        int differ = 0;
        for (size_t i = 0; i < ours.size(); ++i) differ += ours[i] != bare[i];
        return ours.empty() ? -1 : differ;
    }

    rt::Renderer& Renderer() { return *renderer_; }
    rt::World& World() { return world_; }

  private:
    static constexpr double kDt = 1.0 / 60.0;
    struct Mover {
        rt::Vec2 centre, reach;
        float speed = 1, phase = 0;
        int picture = 0;
        rt::Vec2 At(double t) const {
            const float a = static_cast<float>(t) * speed + phase;
            return {centre.x + reach.x * std::sin(a), centre.y + reach.y * std::sin(a * 1.3f + 0.5f)};
        }
    };
    struct Bare {
        int order;
        int index;
        SDL_Rect dest;
    };
    std::vector<Uint32> ReadFrame() const {
        std::vector<Uint32> pixels(static_cast<size_t>(kSceneWidth) * kSceneHeight);
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kSceneWidth * 4) != 0)
            pixels.clear();
        return pixels;
    }
    // Lower on the screen is nearer, in steps of a hundredth of a unit.
    static int DepthOrder(float y) { return -static_cast<int>(std::lround(y * 100.0f)); }

    SDL_Renderer* sdl_;
    rt::World world_;
    rt::Renderer* renderer_ = nullptr;
    std::vector<std::shared_ptr<rt::Picture>> pictures_;
    std::vector<Mover> movers_;
    std::vector<rt::SpriteRenderer*> sprites_;
    std::vector<SDL_Texture*> bareTextures_;
    std::vector<Bare> bare_;
    double oursTime_ = 0, bareTime_ = 0;
};

}  // namespace bench
