#pragma once
// Drawable: the base of everything the Renderer draws in the world (sprites, lines, particles). It
// carries the sorting keys of the drawing order: sorting layer, order in layer, then z (nearer the
// camera in front: smaller z is nearer), then creation. While enabled and active it is listed in the
// world's DrawList; each frame the Renderer culls by Bounds(), sorts, and calls Draw back to front.
#include <cstdint>
#include <string>

#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class Renderer;
class CameraView;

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
    /// The z the drawing order compares (world z of the node).
    float SortDepth() const;

    /// World-space axis-aligned box of what is drawn; empty when disabled, inactive or drawing nothing.
    virtual rt::Bounds Bounds() const = 0;
    /// Draws through the renderer's batch. Called only when Bounds() meets the view.
    virtual void Draw(Renderer& renderer, const CameraView& view) = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(KindBuilder<Drawable>& k);

    /// Slot in the DrawList (maintained by it).
    int32_t drawListIndex_ = -1;

private:
    static ClassStatic<uint64_t> lastSequence_;
    uint64_t sequence_ = 0;
};

/// Strict drawing order, back to front: layer rank, order, farther z first, earlier creation first.
bool DrawsBefore(const Drawable& a, const Drawable& b);

}  // namespace rt
