#include "game/props/dacing_lights.hpp"

#include "runtime/core/log.hpp"
#include "runtime/core/random.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void DacingLights::OnEnable() {
    BeginSequence();
}

void DacingLights::Start() {
    BeginSequence();
}

void DacingLights::OnDisable() {
    waits_.clear();
}

void DacingLights::BeginSequence() {
    if (ColorToChange.empty()) {
        if (!warnedNoColours_) {
            warnedNoColours_ = true;
            rt::Log::Warning(Component::Describe() + ": no colours to change to");
        }
        return;
    }
    TakeRandomColour();
    if (waits_.capacity() < 4) waits_.reserve(4);
    waits_.push_back(rt::Random::Game().Range(kShortestWait, kLongestWait));
}

void DacingLights::TakeRandomColour() {
    const int i = rt::Random::Game().Range(0, static_cast<int>(ColorToChange.size()));
    if (auto* sprite = GetNode().GetComponent<rt::SpriteRenderer>())
        sprite->color = ColorToChange[static_cast<size_t>(i)];
    ++changes_;
}

void DacingLights::Update() {
    const float dt = DeltaTime();
    for (float& wait : waits_) {
        wait -= dt;
        if (wait > 0) continue;
        TakeRandomColour();
        wait = rt::Random::Game().Range(kShortestWait, kLongestWait);
    }
}

nlohmann::json DacingLights::DumpState() const {
    const auto* sprite = GetNode().GetComponent<rt::SpriteRenderer>();
    rt::Json colour;
    if (sprite)
        colour = rt::Json::array({sprite->color.r, sprite->color.g, sprite->color.b, sprite->color.a});
    return rt::Json{{"path", GetNode().Path()},
                    {"on", IsActiveAndEnabled()},
                    {"color", colour},
                    {"sequences", waits_.size()},
                    {"changes", changes_}};
}

void DacingLights::Describe(rt::KindBuilder<DacingLights>& k) {
    k.Field("ColorToChange", &DacingLights::ColorToChange);
}

}  // namespace game
