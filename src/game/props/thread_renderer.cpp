#include "game/props/thread_renderer.hpp"

#include "runtime/core/log.hpp"
#include "runtime/render/line_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

bool ThreadRenderer::HasPoints() {
    if (!arrayOfThreadPoints.empty()) return true;
    if (!warnedNoPoints_) {
        warnedNoPoints_ = true;
        rt::Log::Warning(Component::Describe() + ": a thread without points draws nothing");
    }
    return false;
}

void ThreadRenderer::Start() {
    myThreadRenderer = GetNode().GetComponent<rt::LineRenderer>();
    length = static_cast<int>(arrayOfThreadPoints.size());
    HasPoints();
    if (rt::LineRenderer* line = myThreadRenderer.Get()) {
        line->useWorldSpace = true;
        line->SetPositionCount(static_cast<size_t>(length));
    }
}

void ThreadRenderer::LateUpdate() {
    rt::LineRenderer* line = myThreadRenderer.Get();
    if (!line) return;
    for (int i = 0; i < length && i < static_cast<int>(arrayOfThreadPoints.size()); ++i)
        if (const rt::Node* p = arrayOfThreadPoints[static_cast<size_t>(i)].Get())
            line->SetPosition(static_cast<size_t>(i), p->Position());
}

rt::Node* ThreadRenderer::FirstPoint() const {
    return arrayOfThreadPoints.empty() ? nullptr : arrayOfThreadPoints.front().Get();
}

rt::Node* ThreadRenderer::LastPoint() const {
    return arrayOfThreadPoints.empty() ? nullptr : arrayOfThreadPoints.back().Get();
}

void ThreadRenderer::Describe(rt::KindBuilder<ThreadRenderer>& k) {
    k.Field("arrayOfThreadPoints", &ThreadRenderer::arrayOfThreadPoints)
        .Field("myThreadRenderer", &ThreadRenderer::myThreadRenderer)
        .Field("length", &ThreadRenderer::length);
}

}  // namespace game
