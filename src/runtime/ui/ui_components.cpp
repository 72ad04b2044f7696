#include "runtime/ui/ui_components.hpp"

#include "runtime/scene/registry.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/safe_area_fitter.hpp"
#include "runtime/ui/start_calls.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_text.hpp"

namespace rt {

void RegisterUiComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Add<Canvas>();
    reg.Add<UiRect>();
    reg.Add<UiImage>();
    reg.Add<UiText>();
    reg.Add<UiButton>();
    reg.Add<SafeAreaFitter>();
    reg.Add<StartCalls>();
}

}  // namespace rt
