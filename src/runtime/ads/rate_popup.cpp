/*
 * Stores the popup under the slot type for the RatePopup interface, so Find needs no knowledge of
 * the concrete class.
 */
#include "runtime/ads/rate_popup.hpp"

#include "runtime/ads/service_slot.hpp"

namespace rt {

RatePopup& RatePopup::Install(World& world, std::unique_ptr<RatePopup> popup) {
    // Taken before the move, which leaves the pointer empty.
    RatePopup& ref = *popup;
    world.AddService<ServiceSlot<RatePopup>>(std::move(popup));
    return ref;
}

RatePopup* RatePopup::Find(World& world) {
    auto* slot = world.FindService<ServiceSlot<RatePopup>>();
    return slot ? slot->Get() : nullptr;
}

}  // namespace rt
