#pragma once
// The UI library's registration list: Canvas, UiRect, UiImage, UiText, UiButton and SafeAreaFitter
// with their fields, so scene data can make and set them by name. A button's "onClick" field is a
// list of UiCall (ui_call.hpp); the enums ImageType, FillMethod, TextAnchor and ButtonTransition go
// by the names their *Name functions give.
namespace rt {
void RegisterUiComponents();
}  // namespace rt
