#pragma once
// RatePopup: the "would you rate this game?" prompt. The game only asks it to show itself (it keeps
// its own rules on whether and when) and tells it of custom events; the provider keeps its counters
// in the game's key-value store under keys of its own.
//
// Its "rate" answer leads out of the game to the store, so it goes through the link gate the game
// installs (a parental gate a small child cannot pass). Without a gate no link is ever opened.
#include <functional>
#include <memory>
#include <string>

#include "runtime/scene/world.hpp"

namespace rt {

class RatePopup {
  public:
    enum class Choice { Rate, Later, Never };
    /// A gate in front of a link out: calls `passed` only once an adult has passed it.
    using LinkGate = std::function<void(std::function<void()> passed)>;

    virtual ~RatePopup() = default;

    /// Makes `popup` the world's rate popup (add it after the Renderer and the InputService).
    static RatePopup& Install(World& world, std::unique_ptr<RatePopup> popup);
    /// The world's rate popup, or null.
    static RatePopup* Find(World& world);

    /// Shows the prompt if its rules allow it now. Returns whether it is showing.
    virtual bool RequestShow() = 0;
    /// Counts one custom event (the game counts visits of the level selection).
    virtual void CountCustomEvent() = 0;
    virtual bool IsShowing() const = 0;
    /// Answers the showing prompt (the prompt's buttons do this too).
    virtual void Choose(Choice choice) = 0;

    void SetLinkGate(LinkGate gate) { gate_ = std::move(gate); }
    bool HasLinkGate() const { return static_cast<bool>(gate_); }
    /// Where "rate" leads, e.g. "market://details?id=" + the package name.
    void SetStoreLink(std::string link) { storeLink_ = std::move(link); }
    const std::string& StoreLink() const { return storeLink_; }

  protected:
    LinkGate gate_;
    std::string storeLink_;
};

}  // namespace rt
