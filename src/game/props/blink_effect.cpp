#include "game/props/blink_effect.hpp"

#include "runtime/core/random.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void BlinkEffect::OnEnable() {
    BeginSequence();
}

void BlinkEffect::Start() {
    BeginSequence();
}

void BlinkEffect::OnDisable() {
    blinks_.clear();
}

void BlinkEffect::Show(bool opaque) {
    if (auto* sprite = GetNode().GetComponent<rt::SpriteRenderer>())
        sprite->color = rt::Color{1, 1, 1, opaque ? 1.0f : 0.0f};
}

void BlinkEffect::BeginSequence() {
    if (blinks_.capacity() < 4) blinks_.reserve(4);
    Show(false);
    blinks_.push_back(Blink{rt::Random::Game().Range(0.0f, kLongestWait), false});
}

void BlinkEffect::Update() {
    const float dt = DeltaTime();
    for (Blink& b : blinks_) {
        b.wait -= dt;
        if (b.wait > 0) continue;
        // The end of a wait: opaque after the dark one, dark again (the sequence's new start) after it.
        b.shown = !b.shown;
        Show(b.shown);
        b.wait = rt::Random::Game().Range(0.0f, kLongestWait);
    }
}

nlohmann::json BlinkEffect::DumpState() const {
    const auto* sprite = GetNode().GetComponent<rt::SpriteRenderer>();
    return rt::Json{{"path", GetNode().Path()},
                    {"alpha", sprite ? sprite->color.a : 0.0f},
                    {"sequences", blinks_.size()}};
}

}  // namespace game
