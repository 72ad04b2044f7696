/*
 * Blocks the pointer by activating a full-screen raycast target, with the panel node's active flag
 * as the only record of blocking. Panel builds the nodes on first need, and later calls reach them
 * through the handle.
 */
#include "runtime/ads/overlay_blocker.hpp"

#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {

Node* OverlayBlocker::Panel() {
    if (Node* p = panel_.Get()) return p;
    if (!world_.FindService<UiService>()) return nullptr;
    Node* root = world_.CreateNode("OverlayBlocker");
    root->SetActive(false);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    Node* cover = world_.CreateNode("Cover", root);
    cover->AddComponent<UiRect>()->Stretch();
    UiImage* image = cover->AddComponent<UiImage>();
    image->color = Color{0, 0, 0, 0};
    image->raycastTarget = true;
    world_.KeepAcrossLoads(root);
    panel_ = root;
    return root;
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
