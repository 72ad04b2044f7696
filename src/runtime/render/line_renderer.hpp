#pragma once
// LineRenderer: a polyline through `points`, with a width and a colour that run from the start values
// at the first point to the end values at the last (by length along the line). The colour comes from
// `colorGradient` when it has keys (a string's colour set from code), else from startColor to endColor.
// Joins and caps are round: every point gets a disc as wide as the line there, so corners never show a
// notch. The points are world positions, or local to the node when useWorldSpace is off. Drawn as
// triangles through the Renderer's batch: plain colour, or, with a `picture` (the line's material, a
// twisted cord or a ribbon), that picture laid along each segment and stretched across the line's
// width, tinted by the colour; a textured line has flat ends, since a disc of the picture would show.
#include <memory>
#include <vector>

#include "runtime/render/color_gradient.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/texture_slot.hpp"

namespace rt {

class LineRenderer : public Drawable {
    RT_COMPONENT(LineRenderer)

public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    std::vector<Vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// When it has keys, the colour along the line instead of startColor..endColor. Set from code.
    ColorGradient colorGradient;
    /// The line's material: a picture laid along each segment; null draws plain colour.
    std::shared_ptr<Picture> picture;
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    /// Triangles per half-turn of a round join or cap.
    int roundSegments = 8;

    void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
    /// Gives the line `n` points, keeping the first ones; new ones start at the origin.
    void SetPositionCount(size_t n) { points.resize(n); }
    void SetColorGradient(ColorGradient g) { colorGradient = std::move(g); }
    /// The colour drawn at `t` along the line (0 at the first point, 1 at the last).
    Color ColorAt(float t) const;
    void SetPosition(size_t i, Vec3 p) { if (i < points.size()) points[i] = p; }
    size_t PositionCount() const { return points.size(); }
    /// The i-th point in world space.
    Vec3 WorldPoint(size_t i) const;

    rt::Bounds Bounds() const override;
    void Draw(Renderer& renderer, const CameraView& view) override;

    static void Describe(KindBuilder<LineRenderer>& k);

private:
    std::vector<float> lengths_;  // reused per draw: distance along the line at each point
    TextureSlot slot_;
};

}  // namespace rt
