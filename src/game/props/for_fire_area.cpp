#include "game/props/for_fire_area.hpp"

#include "runtime/core/log.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void ForFireArea::Start() {
    HasWood = false;
    CanBurn = false;
}

void ForFireArea::Update() {
    if (HasWood && !CanBurn) {
        CanBurn = true;
        rt::Log::Debug("left Here");
    }
    if (!HasWood && WoodInPlace()) {
        rt::Log::Debug("right Here");
        HasWood = true;
    }
}

bool ForFireArea::WoodInPlace() const {
    for (const auto& h : checkForChild)
        if (const rt::Node* place = h.Get(); place && place->ChildCount() > 0) return true;
    return false;
}

void ForFireArea::OnTriggerEnter(rt::Collider& other) {
    if (!other.GetNode().CompareTag("Lighter") || !CanBurn) return;
    rt::Log::Debug("Here");
    if (rt::ParticleEmitter* fire = Fire.Get()) fire->Play();
    HasWood = false;
    CanBurn = false;
}

bool ForFireArea::IsLit() const {
    const rt::ParticleEmitter* fire = Fire.Get();
    return fire && fire->IsEmitting();
}

nlohmann::json ForFireArea::DumpState() const {
    const char* state = IsLit() ? "lit" : CanBurn ? "ready" : HasWood ? "wood found" : "without wood";
    return rt::Json{{"path", GetNode().Path()}, {"state", state}, {"HasWood", HasWood},
                    {"CanBurn", CanBurn},       {"lit", IsLit()}, {"woodInPlace", WoodInPlace()}};
}

void ForFireArea::Describe(rt::KindBuilder<ForFireArea>& k) {
    k.Field("checkForChild", &ForFireArea::checkForChild)
        .Field("HasWood", &ForFireArea::HasWood)
        .Field("CanBurn", &ForFireArea::CanBurn)
        .Field("Fire", &ForFireArea::Fire);
}

}  // namespace game
