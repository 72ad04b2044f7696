/*
 * Holds a component's enabled flag and passes changes to the World only while the component is
 * live on an active node.
 */
#include "runtime/scene/component.hpp"

#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

// Only the enabled flag is carried over; the node, awake and started state keep their defaults, so
// the copy begins unattached.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

World& Component::GetWorld() const { return node_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Otherwise only the flag changes, without notifications.
    if (!node_ || !awake_ || destroying_ || !node_->ActiveInHierarchy()) return;
    if (enabled) node_->GetWorld().EnableComponent(this);
    else node_->GetWorld().DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return node_ && enabled_ && awake_ && !destroying_ && node_->ActiveInHierarchy();
}

std::string Component::Describe() const {
    return std::string(KindName()) + " on '" + (node_ ? node_->Path() : std::string("?")) + "'";
}

}  // namespace rt
