#include "game/props/for_bublle_machine.hpp"

#include "runtime/core/log.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void ForBublleMachine::OnTriggerEnter(rt::Collider& other) {
    const rt::Node& n = other.GetNode();
    const rt::Color* colour = n.CompareTag("Blue")     ? &BlueColor
                              : n.CompareTag("Red")    ? &RedColor
                              : n.CompareTag("Purple") ? &PurpleColor
                              : n.CompareTag("Green")  ? &GreenColor
                                                       : nullptr;
    if (!colour) return;
    rt::ParticleEmitter* bubbles = myBubbles.Get();
    if (!bubbles) {
        if (!warnedNoBubbles_) {
            warnedNoBubbles_ = true;
            rt::Log::Warning(Component::Describe() + ": no bubbles to colour");
        }
        return;
    }
    bubbles->startColor = *colour;
    colourTag_ = n.Tag();
}

nlohmann::json ForBublleMachine::DumpState() const {
    const rt::ParticleEmitter* bubbles = myBubbles.Get();
    rt::Json colour;
    if (bubbles) {
        const rt::Color c = bubbles->startColor;
        colour = rt::Json::array({c.r, c.g, c.b, c.a});
    }
    return rt::Json{{"path", GetNode().Path()},
                    {"colourTag", colourTag_},
                    {"startColor", colour},
                    {"blowing", bubbles && bubbles->IsEmitting()},
                    {"bubbles", bubbles ? bubbles->ParticleCount() : 0}};
}

void ForBublleMachine::Describe(rt::KindBuilder<ForBublleMachine>& k) {
    k.Field("myBubbles", &ForBublleMachine::myBubbles)
        .Field("BlueColor", &ForBublleMachine::BlueColor)
        .Field("RedColor", &ForBublleMachine::RedColor)
        .Field("PurpleColor", &ForBublleMachine::PurpleColor)
        .Field("GreenColor", &ForBublleMachine::GreenColor);
}

}  // namespace game
