#pragma once
// Drawable: the base of everything the Renderer draws in the world (sprites, lines, particles). It
// carries the sorting keys of the drawing order: sorting layer, order in layer, then z (nearer the
// camera in front: smaller z is nearer), then creation. While enabled and active it is listed in the
// world's DrawList; each frame the Renderer culls by Bounds(), sorts, and calls Draw back to front.
#include <compare>
#include <cstdint>
#include <string>

#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class Renderer;
class CameraView;
class Drawable;

/// Where a drawable stands in the drawing order. Compared member by member, smaller is drawn first
/// (further back): sorting layer rank, order in layer, then depth (the node's z negated, so that the
/// nearer drawable, with the smaller z, comes later and ends up in front), then creation sequence.
/// The Renderer sorts by it and whatever picks "the thing on top" (a finger's press) compares it too,
/// so the two can never disagree about which of two pictures is in front.
struct DrawOrder {
    int layerRank = 0;
    int order = 0;
    float depth = 0;
    uint64_t sequence = 0;
    auto operator<=>(const DrawOrder&) const = default;
};

/// The one definition of the drawing order: the key of `d` as the Renderer sorts it this frame.
DrawOrder DrawOrderOf(const Drawable& d);

class Drawable : public Component {
public:
    static constexpr const char* kKindName = "Drawable";

    Drawable();
    Drawable(const Drawable& other);
    ~Drawable() override;

    /// One of the names in SortingLayers; unknown names draw as "Default" (logged once).
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    /// The rank of sortingLayerName (0 = back).
    int SortingLayerRank() const;
    /// Increases with every drawable made in this process; the last tie-break of the drawing order.
    uint64_t CreationSequence() const { return sequence_; }
    /// The sequence of the drawable made (or brought to the front) last: every drawable there is now
    /// has this one's or an earlier one.
    static uint64_t LastCreationSequence() { return lastSequence_.Get(); }
    /// Takes a fresh sequence, as if made now: among drawables of equal layer, order and depth this
    /// one now draws in front (the thing put down last lies on top, as it would on a real table).
    void BringToFrontOfTies() { sequence_ = ++lastSequence_.Get(); }
    /// The z the drawing order compares (world z of the node).
    float SortDepth() const;

    /// World-space axis-aligned box of what is drawn; empty when disabled, inactive or drawing nothing.
    virtual rt::Bounds Bounds() const = 0;
    /// Draws through the renderer's batch. Called only when Bounds() meets the view.
    virtual void Draw(Renderer& renderer, const CameraView& view) = 0;
    /// Asks the renderer for the textures Draw will need, without drawing (and without waiting): called
    /// before drawing and for drawables just out of view, when pictures are made in the background.
    virtual void Prefetch(Renderer& renderer, const CameraView& view) {
        (void)renderer;
        (void)view;
    }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(KindBuilder<Drawable>& k);

    /// Slot in the DrawList (maintained by it).
    int32_t drawListIndex_ = -1;

private:
    static ClassStatic<uint64_t> lastSequence_;
    uint64_t sequence_ = 0;
};

/// Strict drawing order, back to front: DrawOrderOf(a) < DrawOrderOf(b).
bool DrawsBefore(const Drawable& a, const Drawable& b);

}  // namespace rt
