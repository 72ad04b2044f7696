#pragma once
// ServiceSlot: holds an implementation of an interface as a World service, so game code finds
// "the" advertising provider or rate popup by its interface while the app decides which one serves.
// World services are keyed by their exact type; the slot is the fixed key in front of the choice.
#include <memory>
#include <utility>

#include "runtime/scene/world.hpp"

namespace rt {

template <class Interface>
class ServiceSlot : public Service {
  public:
    explicit ServiceSlot(std::unique_ptr<Interface> impl) : impl_(std::move(impl)) {}
    Interface* Get() const { return impl_.get(); }

  private:
    std::unique_ptr<Interface> impl_;
};

}  // namespace rt
