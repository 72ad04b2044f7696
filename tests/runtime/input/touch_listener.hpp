#pragma once
// A test component that reads the first touch every frame the way the game's touch-event source does
// and writes down what it would broadcast: the press with its position (none when the press lands on
// the UI), moves, and the release; plus the back key. Shared by the input and UI tests.
#include <string>
#include <vector>

#include "runtime/input/input_service.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class TouchListener : public Component {
    RT_COMPONENT(TouchListener)
public:
    std::vector<std::string> heard;
    void Update() override {
        auto* input = GetWorld().FindService<InputService>();
        if (input->BackKeyDown()) heard.push_back(Stamp() + "back");
        if (input->TouchCount() == 0) return;
        const Touch& t = input->GetTouch(0);
        switch (t.phase) {
            case TouchPhase::Began:
                if (input->IsPointerOverUi() || input->UiHoldsSelection()) return;
                heard.push_back(Stamp() + "press " + std::to_string(static_cast<int>(t.position.x)) + "," +
                                std::to_string(static_cast<int>(t.position.y)));
                break;
            case TouchPhase::Moved: heard.push_back(Stamp() + "move"); break;
            case TouchPhase::Ended: heard.push_back(Stamp() + "release"); break;
            default: break;
        }
    }

private:
    std::string Stamp() const { return std::to_string(GetWorld().GetTime().frameCount) + " "; }
};

}  // namespace rt
