#include "runtime/ui/ui_service.hpp"

#include <algorithm>
#include <typeinfo>

#include "runtime/input/input_service.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/safe_area_fitter.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_graphic.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_text.hpp"

namespace rt {

UiService::UiService(World& world) : world_(world), input_(InputService::Of(world)) {
    drawList_.reserve(256);
    presses_.reserve(8);
    inputHandler_ = input_.AddPointerHandler(0, [this] { HandlePointer(); });
    renderer_ = world_.FindService<Renderer>();
    if (renderer_) overlayPass_ = renderer_->AddOverlayPass(0, [this](Renderer& r) { Draw(r); });
}

UiService::~UiService() {
    // Both callbacks capture this, so they are unregistered before the members they use go away.
    if (renderer_) renderer_->RemoveOverlayPass(overlayPass_);
    input_.RemoveHandler(inputHandler_);
}

UiService& UiService::Of(World& world) {
    if (UiService* s = world.FindService<UiService>()) return *s;
    return world.AddService<UiService>(world);
}

Vec2 UiService::ScreenSize() const { return renderer_ ? renderer_->ScreenSize() : input_.ScreenSize(); }

void UiService::Layout() {
    ++layoutPass_;
    drawList_.clear();
    const Vec2 screen = ScreenSize();
    for (SafeAreaFitter* f : fitters_)
        if (f->IsActiveAndEnabled()) f->Apply(screen);

    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->enableSequence_ < b->enableSequence_;
    });
    for (Canvas* c : canvases_) {
        Node& node = c->GetNode();
        // A canvas inside another is laid out and drawn as part of the outer one, unless it keeps a
        // sorting order of its own.
        if (!c->overrideSorting && node.Parent() && node.Parent()->GetComponentInParent<Canvas>()) continue;
        const float s = c->ScaleFor(screen);
        c->scale_ = s;
        c->size_ = {screen.x / s, screen.y / s};
        const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, node.Position().z};
        if (!NearlyEqual(node.Position(), centre, 1e-5f)) node.SetPosition(centre);
        if (!NearlyEqual(node.LossyScale(), Vec3{s, s, 1}, 1e-6f)) {
            if (node.Parent()) node.SetLossyScale({s, s, 1});
            else node.SetLocalScale({s, s, 1});
        }
        const Rect root{-c->size_.x * 0.5f, -c->size_.y * 0.5f, c->size_.x, c->size_.y};
        LayoutNode(node, root, node);
    }
}

// The UI kinds are told apart by their exact type (a type_info compare) rather than dynamic_cast:
// the layout looks at every component under every canvas each frame.
void UiService::LayoutNode(Node& node, const Rect& parentRect, const Node& root) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return;
    UiRect* r = nullptr;
    bool isCanvas = false;
    const size_t count = node.ComponentCount();
    for (size_t i = 0; i < count; ++i) {
        Component* c = node.ComponentAt(i);
        const std::type_info& type = typeid(*c);
        if (type == typeid(UiRect) && !r) {
            r = static_cast<UiRect*>(c);
        } else if (type == typeid(Canvas)) {
            isCanvas = true;
            // A nested canvas with its own sorting is laid out, and drawn, as a root of its own.
            if (&node != &root && static_cast<Canvas*>(c)->overrideSorting && c->Enabled()) return;
        }
    }
    Rect own = parentRect;
    if (r && r->Enabled() && !r->IsBeingDestroyed() && !isCanvas) {
        const Vec2 pmin{parentRect.x, parentRect.y};
        const Vec2 amin{pmin.x + r->anchorMin.x * parentRect.w, pmin.y + r->anchorMin.y * parentRect.h};
        const Vec2 amax{pmin.x + r->anchorMax.x * parentRect.w, pmin.y + r->anchorMax.y * parentRect.h};
        const Vec2 size = amax - amin + r->sizeDelta;
        const Vec2 pos{amin.x + (amax.x - amin.x) * r->pivot.x + r->anchoredPosition.x,
                       amin.y + (amax.y - amin.y) * r->pivot.y + r->anchoredPosition.y};
        r->rect_ = {-r->pivot.x * size.x, -r->pivot.y * size.y, size.x, size.y};
        const Vec3 lp = node.LocalPosition();
        if (lp.x != pos.x || lp.y != pos.y) node.SetLocalPosition({pos.x, pos.y, lp.z});
        own = r->rect_;
    } else if (r && isCanvas) {
        r->rect_ = parentRect;  // a canvas's own rectangle is the screen
    }
    for (size_t i = 0; i < count; ++i) {
        UiGraphic* g = AsGraphic(node.ComponentAt(i));
        if (!g || !g->IsActiveAndEnabled()) continue;
        g->drawRect_ = own;
        g->layoutPass_ = layoutPass_;
        drawList_.push_back(g);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) LayoutNode(*node.Child(i), own, root);
}

UiGraphic* UiService::AsGraphic(Component* c) {
    const std::type_info& type = typeid(*c);
    if (type == typeid(UiImage)) return static_cast<UiImage*>(c);
    if (type == typeid(UiText)) return static_cast<UiText*>(c);
    return nullptr;
}

UiGraphic* UiService::HitTest(Vec2 screen) const {
    for (size_t i = drawList_.size(); i-- > 0;) {
        UiGraphic* g = drawList_[i];
        if (g->raycastTarget && g->IsActiveAndEnabled() && UiContains(g->GetNode(), g->drawRect_, screen)) return g;
    }
    return nullptr;
}

UiButton* UiService::ButtonAt(Vec2 screen) const {
    // Only the front-most hit counts. If no button is found from there upwards, the result is
    // null, and a button lying behind that graphic does not get the press.
    UiGraphic* g = HitTest(screen);
    if (!g) return nullptr;
    // The press goes to the nearest button at or above the graphic that was hit, within its canvas.
    for (Node* n = &g->GetNode(); n; n = n->Parent()) {
        if (UiButton* b = n->GetComponent<UiButton>(); b && b->IsActiveAndEnabled()) return b;
        // Checked after the button, so a button on the canvas node itself can still be found.
        if (n->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

bool UiService::HoldsSelection() const { return !presses_.empty(); }

void UiService::HandlePointer() {
    Layout();
    // Fingers that are gone without a lift (cannot happen through the InputService, but a press must
    // never stay stuck) let go of their buttons.
    std::erase_if(presses_, [this](const Press& p) {
        for (int i = 0; i < input_.TouchCount(); ++i)
            if (input_.GetTouch(i).fingerId == p.fingerId) return false;
        p.button->held_ = p.button->pointerOver_ = false;
        return true;
    });
    for (int i = 0; i < input_.TouchCount(); ++i) {
        const Touch t = input_.GetTouch(i);
        auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
        switch (t.phase) {
            case TouchPhase::Began:
                if (it != presses_.end()) presses_.erase(it);
                // ButtonAt also returns buttons that are not interactable. Such a press is
                // recorded and holds the selection like the others; interactable is only looked at
                // on the lift.
                if (UiButton* b = ButtonAt(t.position)) {
                    presses_.push_back({t.fingerId, b});
                    b->held_ = b->pointerOver_ = true;
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // Sliding off does not end the press: the finger can come back and still fire the
                // button on lifting.
                if (it != presses_.end()) it->button->pointerOver_ = ButtonAt(t.position) == it->button;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled: {
                if (it == presses_.end()) break;
                UiButton* b = it->button;
                // The button pointer is copied out first, since erasing invalidates the iterator.
                presses_.erase(it);
                const bool inside = ButtonAt(t.position) == b;
                b->held_ = b->pointerOver_ = false;
                for (const Press& p : presses_)
                    if (p.button == b) b->held_ = true;  // another finger still holds it
                // The press is erased and the flags are settled before the handler runs. If the
                // handler removes buttons and so shrinks presses_, the next touch searches the
                // list afresh.
                if (t.phase == TouchPhase::Ended && inside && b->interactable && b->IsActiveAndEnabled()) b->Fire();
                break;
            }
        }
    }
    for (UiButton* b : buttons_) b->ApplyLook();
    const Vec2 pointer = input_.TouchCount() > 0 ? input_.GetTouch(0).position : input_.MousePosition();
    input_.SetUiState(HitTest(pointer) != nullptr, HoldsSelection());
}

void UiService::Draw(Renderer& renderer) {
    // Laid out again because nodes may have moved or been switched off since the pointer stage.
    Layout();
    for (UiButton* b : buttons_) b->ApplyLook();
    for (size_t i = 0; i < drawList_.size(); ++i) drawList_[i]->Draw(renderer, *this);
}

void UiService::Add(Canvas* c) {
    if (c->listed_) return;
    c->listed_ = true;
    // A canvas enlisted again after a removal gets a new number, so it goes above others of equal
    // sortingOrder.
    c->enableSequence_ = ++lastEnableSequence_;
    canvases_.push_back(c);
}

void UiService::Remove(Canvas* c) {
    if (!c->listed_) return;
    c->listed_ = false;
    std::erase(canvases_, c);
}

// Leaving at once keeps HitTest and Draw from following this pointer before the next Layout
// rebuilds the list.
void UiService::Remove(UiGraphic* g) { std::erase(drawList_, g); }

void UiService::Add(UiButton* b) {
    if (b->listed_) return;
    b->listed_ = true;
    buttons_.push_back(b);
}

void UiService::Remove(UiButton* b) {
    if (!b->listed_) return;
    b->listed_ = false;
    std::erase(buttons_, b);
    // A press left behind would make HandlePointer write through this pointer at a later touch.
    ForgetPressesOf(b);
}

void UiService::ForgetPressesOf(const UiButton* b) {
    std::erase_if(presses_, [b](const Press& p) { return p.button == b; });
}

void UiService::Add(SafeAreaFitter* f) {
    // A second entry would apply the fitter twice in each layout.
    if (std::find(fitters_.begin(), fitters_.end(), f) == fitters_.end()) fitters_.push_back(f);
}

void UiService::Remove(SafeAreaFitter* f) { std::erase(fitters_, f); }

}  // namespace rt
