#include "game/props/line_draw.hpp"

#include "runtime/core/log.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/render/line_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

bool LineDraw::Ready() {
    if (line.Get() && StartingPoint.Get() && EndingPoint.Get()) return true;
    if (!warned_) {
        warned_ = true;
        rt::Log::Warning(Component::Describe() + ": needs its line and both points; it draws nothing");
    }
    return false;
}

void LineDraw::Start() {
    if (!Ready()) return;
    rt::LineRenderer* l = line.Get();
    l->useWorldSpace = true;
    if (l->PositionCount() < 2) l->SetPositionCount(2);
    l->SetPosition(0, StartingPoint.Get()->Position());
    l->SetPosition(1, EndingPoint.Get()->Position());
}

void LineDraw::LateUpdate() {
    if (!line.Get() || !EndingPoint.Get()) return;
    rt::LineRenderer* l = line.Get();
    if (l->PositionCount() < 2) return;
    l->SetPosition(1, EndingPoint.Get()->Position());
}

nlohmann::json LineDraw::DumpState() const {
    rt::Json points = rt::Json::array();
    if (const rt::LineRenderer* l = line.Get())
        for (size_t i = 0; i < l->PositionCount(); ++i) {
            const rt::Vec3 p = l->WorldPoint(i);
            points.push_back({p.x, p.y});
        }
    return rt::Json{{"path", GetNode().Path()}, {"points", std::move(points)}};
}

void LineDraw::Describe(rt::KindBuilder<LineDraw>& k) {
    k.Field("line", &LineDraw::line)
        .Field("StartingPoint", &LineDraw::StartingPoint)
        .Field("EndingPoint", &LineDraw::EndingPoint);
}

}  // namespace game
