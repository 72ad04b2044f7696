#include "game/props/flip_image.hpp"

#include "runtime/data/codecs.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void FlipImage::Start() {
    rend = GetNode().GetComponent<rt::SpriteRenderer>();
    if (rt::SpriteRenderer* s = rend.Get()) s->picture = backSprite;
    facedUp = false;
    angle_ = 0;
    turns_ = 0;
    turning_ = true;
    ShowAngle();  // the first step, a = 0, is taken at once
    sinceStep_ = 0;
}

void FlipImage::ShowAngle() {
    GetNode().SetEuler(rt::Vec3{0, static_cast<float>(angle_), 0});
    if (angle_ == 90)
        if (rt::SpriteRenderer* s = rend.Get()) s->picture = facedUp ? backSprite : faceSprite;
}

void FlipImage::Step() {
    // Back to face runs 0..180, face to back 180..0; the last angle of a turn is the first of the next.
    const int to = facedUp ? 0 : 180;
    if (angle_ == to) {
        facedUp = !facedUp;
        ++turns_;
        ShowAngle();  // the new turn's first step repeats the angle it starts from
        return;
    }
    angle_ += facedUp ? -kStepDegrees : kStepDegrees;
    ShowAngle();
}

void FlipImage::Update() {
    if (!turning_) return;
    sinceStep_ += DeltaTime();
    if (sinceStep_ < kStepSeconds) return;
    sinceStep_ = 0;
    Step();
}

bool FlipImage::ShowsFace() const {
    const rt::SpriteRenderer* s = rend.Get();
    return s && faceSprite && s->picture == faceSprite;
}

nlohmann::json FlipImage::DumpState() const {
    return rt::Json{{"path", GetNode().Path()},
                    {"facedUp", facedUp},
                    {"angle", angle_},
                    {"showsFace", ShowsFace()},
                    {"turns", turns_}};
}

void FlipImage::Describe(rt::KindBuilder<FlipImage>& k) {
    k.Field("rend", &FlipImage::rend)
        .Field("faceSprite", &FlipImage::faceSprite)
        .Field("backSprite", &FlipImage::backSprite)
        .Field("facedUp", &FlipImage::facedUp);
}

}  // namespace game
