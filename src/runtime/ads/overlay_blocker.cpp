#include "runtime/ads/overlay_blocker.hpp"

#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {

Node* OverlayBlocker::Panel() {
    if (Node* p = panel_.Get()) return p;
    if (!world_.FindService<UiService>()) return nullptr;
    Node* root = world_.CreateNode(name_);
    root->SetActive(false);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder_;
    Node* cover = world_.CreateNode("Cover", root);
    cover->AddComponent<UiRect>()->Stretch();
    UiImage* image = cover->AddComponent<UiImage>();
    image->color = Color{0, 0, 0, 0};
    image->raycastTarget = true;
    world_.KeepAcrossLoads(root);
    panel_ = root;
    cover_ = cover;
    return root;
}

void OverlayBlocker::Cover(const SDL_FRect& area, Vec2 screen) {
    if (!Panel() || !(screen.x > 0 && screen.y > 0)) return;
    // As fractions of the screen, so the cover keeps to the area whatever the canvas scale.
    auto* rect = cover_.Get() ? cover_->GetComponent<UiRect>() : nullptr;
    if (!rect) return;
    rect->SetAnchors({area.x / screen.x, 1.0f - (area.y + area.h) / screen.y},
                     {(area.x + area.w) / screen.x, 1.0f - area.y / screen.y});
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
}

void OverlayBlocker::SetBlocking(bool block) {
    // Unblocking only reads the handle, so no panel is built just to be switched off.
    Node* p = block ? Panel() : panel_.Get();
    if (p && p->ActiveSelf() != block) p->SetActive(block);
}

bool OverlayBlocker::Blocking() const {
    Node* p = panel_.Get();
    return p && p->ActiveSelf();
}

}  // namespace rt
