#include "game/props/for_paper_collision.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/core/log.hpp"
#include "runtime/core/random.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void ForPaperCollision::Start() {
    myRenderer = GetNode().GetComponent<rt::SpriteRenderer>();
    rt::SpriteRenderer* paper = myRenderer.Get();
    if (!paper) {
        rt::Log::Warning(Component::Describe() + ": no sprite of its own; nothing can be drawn on it");
        return;
    }
    if (myChangingImages.empty()) rt::Log::Warning(Component::Describe() + ": no pictures to draw");
    ShowRandomPicture();
    const float a = paper->color.a;
    if (!(a >= 0 && a <= 1)) {
        rt::Log::Warning(Component::Describe() + ": a drawing alpha of " + std::to_string(a) +
                         " is outside 0..1; it starts at " + (a > 1 ? "1" : "0"));
        SetAlpha(a > 1 ? 1.0f : 0.0f);  // a number that is not one starts undrawn too
    }
}

void ForPaperCollision::ShowRandomPicture() {
    rt::SpriteRenderer* paper = myRenderer.Get();
    if (!paper || myChangingImages.empty()) return;
    const int i = rt::Random::Game().Range(0, static_cast<int>(myChangingImages.size()));
    paper->picture = myChangingImages[static_cast<size_t>(i)];
}

void ForPaperCollision::SetAlpha(float a) {
    if (rt::SpriteRenderer* paper = myRenderer.Get())
        paper->color = rt::Color{1, 1, 1, std::clamp(a, 0.0f, 1.0f)};
}

float ForPaperCollision::Alpha() const {
    const rt::SpriteRenderer* paper = myRenderer.Get();
    return paper ? paper->color.a : 0.0f;
}

int ForPaperCollision::PictureIndex() const {
    const rt::SpriteRenderer* paper = myRenderer.Get();
    if (!paper) return -1;
    for (size_t i = 0; i < myChangingImages.size(); ++i)
        if (myChangingImages[i] == paper->picture) return static_cast<int>(i);
    return -1;
}

void ForPaperCollision::OnTriggerStay(rt::Collider& other) {
    if (!myRenderer.Get() || myChangingImages.empty()) return;
    const rt::Node& n = other.GetNode();
    const float dt = DeltaTime();  // inside the fixed step: the step's length
    const float a = Alpha();
    if (n.CompareTag("Pencile")) {
        if (a < 1) SetAlpha(a + kDrawRate * dt);
    } else if (n.CompareTag("Eraser")) {
        if (a > 0)
            SetAlpha(a - kWipeRate * dt);
        else
            ShowRandomPicture();
    }
}

nlohmann::json ForPaperCollision::DumpState() const {
    const rt::SpriteRenderer* paper = myRenderer.Get();
    return rt::Json{{"path", GetNode().Path()},
                    {"alpha", Alpha()},
                    {"picture", paper && paper->picture ? rt::Json(paper->picture->Path()) : rt::Json()},
                    {"pictureIndex", PictureIndex()}};
}

void ForPaperCollision::Describe(rt::KindBuilder<ForPaperCollision>& k) {
    k.Field("myChangingImages", &ForPaperCollision::myChangingImages)
        .Field("myRenderer", &ForPaperCollision::myRenderer);
}

}  // namespace game
