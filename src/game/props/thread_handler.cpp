#include "game/props/thread_handler.hpp"

#include "runtime/render/line_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace game {

void ThreadHandler::OnPointerDown() {
    for (rt::Node* thread : GetWorld().FindAllWithTag("Thread"))
        if (auto* line = thread->GetComponent<rt::LineRenderer>()) line->sortingLayerName = "Drag_Layer";
}

}  // namespace game
